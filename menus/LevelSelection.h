#pragma once
// One level button of the map. Its object's name ("Level-12") says which level it is; its
// first six children are the cleared, locked, current and boss markers, the number label
// and the stars. It shows the level's state from the saved progress, previews the boss on
// boss levels, and a tap chooses the level and opens the briefing.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class AudioSource;
class Button;
class Image;
}  // namespace engine

namespace nebula {

class LevelSelection : public engine::Component {
public:
    // Children 0 to 5 of the button, in this order.
    enum Status { kCleared = 0, kLocked = 1, kCurrent = 2, kBoss = 3, kNumber = 4, kStars = 5, kStatusCount = 6 };
    static constexpr int kNumberFontSize = 160;  // the label's rectangle is scaled to fit the button

    std::vector<engine::Ref<engine::SceneObject>> levelStatus;  // children 0 to 5
    std::vector<engine::Ref<engine::SceneObject>> starsFill;    // children of the stars container
    bool bossLevel = false;
    int levelNo = -1;  // -1 until the name has been read
    engine::Ref<engine::Button> thisLevelButton;
    engine::Ref<engine::AudioSource> clickSound;  // scene data only
    engine::Ref<engine::SceneObject> stars;
    engine::Ref<engine::Image> image;  // optional: shows the selected drone (main menu only)

    // Our additions: the boss preview's placement and bob. The defaults are the original
    // look; a screen whose pictures are large sets its own.
    engine::Vec2 bossPreviewPosition{0, 120};
    float bossPreviewScale = 2;
    engine::Vec2 bossPreviewSize{0, 0};  // 0 x 0: the picture's own size
    float bossBobDistance = 100;
    float bossBobDuration = 1;

    void onCreate() override;
    void onEnable() override;

    // Stars earned on a level as the map shows them (0 to 3). The one place to switch when
    // the saved progress keeps a best-stars row.
    static int StarsEarned(int levelNo);

private:
    bool GetLevelNo();
    bool GetLevelsStatusImages();
    void GetStarts();
    void SetLevelStatus();
    void FillStars();
    void ShowNumber();
    void InstantiateDroneBoss();
    void ShowSelectedDrone();
    void OnClickLevel();
};

}  // namespace nebula
