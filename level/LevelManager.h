#pragma once
// Runs one level of the gameplay scene: set-up, the schedule of waves and boss, the end
// (win or loss, with one revive offer), the small displays and the power-ups.
#include <array>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace engine {
class Text;
class AudioSource;
class AudioClip;
}  // namespace engine

namespace nebula {

class GameManager;
class PlayerShooting;
class Player;

class LevelManager : public engine::Component {
public:
    static engine::Ref<LevelManager> instance;

    bool isShield = false;
    bool isElectricutuion = false;
    bool isDoubleBullets = false;
    int timeForShield = 5;
    int timeForElectricution = 5;
    int timeForDoubleBullets = 5;
    int levelRewardsCoins = 0;
    int levelRewardsGems = 0;
    std::vector<engine::Template> dronesPrefabs;
    engine::Ref<engine::SceneObject> selectedDrone;
    engine::Ref<PlayerShooting> playerShooting;
    engine::Ref<Player> player;
    std::vector<engine::Template> enemyWavesArray;
    engine::Ref<engine::SceneObject> wavePanel;
    engine::Ref<engine::Text> waveCountText;
    engine::Ref<engine::Text> waveTotalText;
    engine::Ref<engine::SceneObject> winlosePanel;
    engine::Ref<engine::SceneObject> revivePanel;
    engine::Ref<engine::SceneObject> pausePanel;
    engine::Ref<engine::SceneObject> offerPanel;
    engine::Ref<engine::SceneObject> timeCounter;
    int reviveCount = 1;
    int noOfWaves = 0;
    int threeWaveCounter = -1;
    int currentWaveNo = 1;
    engine::Ref<engine::Text> ASText;
    engine::Ref<engine::SceneObject> bulletCount;
    bool isPaused = false;
    float startTime = 0;
    engine::Ref<engine::Text> levelCompleteTime;
    engine::Ref<engine::SceneObject> waveImage;
    engine::Ref<engine::SceneObject> bossImage;
    engine::Ref<engine::AudioSource> BossAudioSource;
    std::shared_ptr<const engine::AudioClip> BossAudioClip;
    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> levelStartPanel;
    engine::Ref<engine::SceneObject> PowersPanel;
    int weaponPower = 0;
    int TutorialEnemies = 0;
    engine::Ref<engine::SceneObject> TutorialPanel;
    engine::Template TutorialWave;
    engine::Ref<engine::SceneObject> LetsPlayPanel;
    std::array<int, 3> PattyBurgersValues{0, 0, 0};
    std::array<engine::Ref<engine::SceneObject>, 3> PattyBurgerButtons;
    std::array<engine::Ref<engine::Text>, 3> PattyBurgerValuesText;
    std::array<engine::Template, 3> GrenadesPrefab;
    engine::Ref<engine::Text> LevelNumber;
    // Our additions for electrocution in play: the spark shown at each enemy an arc reaches
    // (may be empty) and the buzz played once per arc (may be empty).
    engine::Template electricSparkEffect;
    std::shared_ptr<const engine::AudioClip> electricBuzzClip;

    void onCreate() override;
    void onEnable() override;
    void onStart() override;

    // The level's end and the drone's life.
    void ReviveCheck();
    void LevelFailDelay();
    void RespawnDrone();
    void ReviveCancelled();
    void OnLevelComplete();
    void LevelWinDelay();
    void LevelWin_Failed(bool isWon);

    // The win is decided or the result screen is up: no revive can be taken any more.
    bool LevelEnded() const { return completing_ || levelOver_; }
    // The run ended in a first win, whose pay was made and whose level was cleared with it.
    bool FirstWinPaid() const { return rewardPaid_; }
    // The drone was destroyed at least once in this run (revived or not).
    bool DroneLost() const { return dronesLost_ > 0; }

    void Pause();
    // Doubles the reward of the ended level once: pays the second half and shows the total.
    void On2XReward();
    void UpdateScoreUI(int score);
    void UpdateBulletCountUI(int count);
    void Vibration();
    void EndTutorial();
    void SpawnTutorialEnemyWave();
    void ActivatePlayer();
    void SetWaveUIOff();

    // Power-ups (virtual so tests can watch the order the game manager applies them in).
    virtual void ShieldPowerup();
    virtual void ElectricutuionPowerup();
    virtual void DoubleTheBullets();
    void PattyPowerUp();
    void MayyoPowerUp();
    void burgerPowerUp();
    void PerformPattyPower();
    void PerformMayyoPower();
    void PerformBurgerPower();

    // Tables of the level flow.
    static int GetNoOfWaves(int levelNo);
    static int DifficultyFor(int levelNo);
    static int LitPipsFor(int weaponPower);

private:
    void StartTimer();
    engine::Routine StartLevel();
    void GetActivatedDrone();
    void InitiateDrone();
    void GetDronesPlayerPreference();
    int GetDifficulty() const;
    engine::Routine CreateEnemyWaves(float delay, std::vector<engine::Template> waves);
    engine::Routine StartWaveMovementWithDelay(engine::Ref<engine::SceneObject> wave, float delay);
    engine::Routine MoveTransform(engine::Ref<engine::Transform> target, engine::Vec3 targetPosition, float duration);
    void SetWaveUI();
    void SetBossUI();
    engine::Routine CreateBoss(float second);
    void SpawnBoss(int index);
    engine::Routine ActivateStoot(float seconds);
    // The tutorial's drone is still to come (it arrives 8 s after it is asked for).
    bool DroneOnItsWay() const;
    void ShieldPowerDown();
    void ElectricutuionPowerDown();
    void StockedPowerUp(int index);
    void PerformStockedPower(int index);

    bool TutorialDone() const;
    void StartDroneFiring();
    engine::Routine ElectricArcs();
    void ElectricArc();

    engine::RoutineHandle electricArcs_;
    bool completing_ = false;  // OnLevelComplete has run: the win is on its way
    bool levelOver_ = false;   // the result screen is up; the run is settled once
    bool rewardPaid_ = false;  // the end was a first win, so the reward reached the balances
    bool rewardDoubled_ = false;
    int dronesLost_ = 0;
};

}  // namespace nebula
