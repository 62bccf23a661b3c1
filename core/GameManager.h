#pragma once
// The one object that outlives scene changes: it carries the chosen drone, the boosts and
// the wave templates from the menus into a level, and holds the level's score.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/render/Texture.h"

namespace nebula {

class AudioManager;
class DronesData;

struct LevelReward {
    int coins = 0;
    int gems = 0;
};
// What the first win of level n (0 to 49) pays; nothing for any other number.
LevelReward rewardFor(int n);

class GameManager : public engine::Component {
public:
    static engine::Ref<GameManager> instance;

    bool isShield = false;
    bool isElectricutuion = false;
    bool isDoubleBullets = false;
    bool levelWin = false;
    int noOfStars = 0;  // the stars the last finished level earned; the result screen sets and lights them
    int scoreLevel = 0;
    float timeLevel = 0;
    int bestScoreLevel = 0;
    engine::Ref<DronesData> selectedDroneData;
    engine::Ref<engine::SceneObject> selectedDroneObject;
    bool spawnNextWave = false;
    std::vector<engine::Template> enemyWaves;
    engine::Template enemyBoss;
    std::vector<engine::SpritePtr> enemiesSet1;
    std::vector<engine::SpritePtr> enemiesSet2;
    std::vector<engine::SpritePtr> enemiesSet3;
    std::vector<engine::SpritePtr> enemiesSet4;
    std::vector<engine::SpritePtr> enemiesSet5;
    std::vector<engine::SpritePtr> bossSet;
    engine::Ref<AudioManager> audioManager;

    void onCreate() override;
    void onStart() override;

    void MainMenuBGMPlay(bool isPlay);
    void GamePlayBGMPlay(bool isPlay);
    // Once per level run, from the level flow's start.
    void LevelStarted();
    void GetLevelData(int levelNo);
    // Keeps a copy of the chosen hangar entry under this object, so it survives the load;
    // the copy replaces the one an earlier play left.
    void GetSelectedDroneDataFromMainMenu();
    // Takes the newest copy handed over from the menu.
    void GetSelectedDroneDataFromGamePlay();
    void ResetScore();
    void ResetLevelWin();

    // The stars a finished level earns, a rule a player can check on the result screen:
    // none for a loss; for a win one star, one more when the drone was never lost (so no
    // revive was needed), and one more when the play time shown is within the level's par.
    static int StarsEarned(bool won, bool droneLost, double playSeconds, int levelNo);
    // The par of a level in seconds: 20 for each of its waves, plus 120 on a boss level.
    static int ParSeconds(int levelNo);

private:
    void GetBestScore();
    void CheckBoosts();
    void GetLevelRewards(int levelNo);

    engine::Ref<engine::SceneObject> handedOverDrone_;  // the copy the last play left
};

}  // namespace nebula
