#pragma once
// The level briefing: the chosen level's title and objective, and the three boosts (double
// bullets, shield, electrocution) the player may take along from the saved stock. A boost
// taken leaves the stock at once and waits in the game manager for the level's start.
#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace nebula {

class LevelStartHandler : public engine::Component {
public:
    static constexpr int kBoosts = 3;  // 0 double bullets, 1 shield, 2 electrocution

    std::array<engine::Ref<engine::Text>, kBoosts> powerUps;  // stock counts
    engine::Ref<engine::Text> levelNo;
    engine::Ref<engine::Text> objectiveText;
    std::array<engine::Ref<engine::SceneObject>, kBoosts> plusSigns;     // shown while a stock is empty
    std::array<engine::Ref<engine::SceneObject>, kBoosts> tickSigns;     // shown while a boost is taken
    std::array<engine::Ref<engine::SceneObject>, kBoosts> noOfPowerups;  // the count labels' objects
    std::vector<engine::Ref<engine::Image>> powerUpButtonImage;          // scene data only
    bool tempTick = false;  // the last press took a boost (true) or gave it back (false)
    // Our additions, both optional: a picture of what the level is about (its boss, or its
    // planet) and the backdrop behind the panel in the level's planet colours.
    engine::Ref<engine::Image> objectiveImage;
    std::vector<engine::SpritePtr> planetPictures;  // by planet number
    engine::Ref<engine::Image> backdrop;
    std::vector<engine::SpritePtr> backdropSprites;  // by planet number

    void onCreate() override;
    void onEnable() override;

    void OnPressPowerup(int powerUpNo);
    void OnClickPlay();

private:
    void SetValuesForPowerUps();
    void SetUI(int n);
    void ShowLevelPictures(int level);
    // The game manager's flag for boost n.
    bool* BoostFlag(int n);
};

}  // namespace nebula
