#pragma once
// The level map: five planets of ten level buttons, one scroll view each, the planet buttons
// that switch between them and the moving background behind; a progress bar follows the
// shown planet's scroll. Lives in the main menu (a screen) and in the gameplay scene (an
// overlay opened from the result and pause screens).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture.h"

namespace engine {
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace nebula {

class DirectMoving;

class LevelSelectionHandler : public engine::Component {
public:
    // The map of the current scene; the newest map created replaces an older one.
    static engine::Ref<LevelSelectionHandler> instance;

    engine::Ref<engine::ScrollRect> scrollView;  // drives fillImage; may be empty
    engine::Ref<engine::Image> fillImage;
    std::vector<engine::SpritePtr> planetSprite;  // scene data only
    engine::Ref<DirectMoving> directMoving;
    bool isGamePlay = false;
    std::vector<engine::Ref<engine::SceneObject>> planetScrollView;  // by planet number
    // Our additions: the balances at the top, and the ring on the shown planet's button.
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> gems;
    std::vector<engine::Ref<engine::SceneObject>> planetHighlights;  // by planet number; may be empty

    void onCreate() override;
    void onEnable() override;
    void onStart() override;

    void OnClickPlanet(int ID);
    void OnClickBack();
    // The scroll view's value-changed listener: the bar shows the vertical position.
    void OnScrollViewValueChanged(engine::Vec2 position);

private:
    // Moves the progress bar's listener to this scroll view and shows where it stands.
    void FollowScrollView(engine::ScrollRect* view);

    int scrollListener_ = -1;
};

}  // namespace nebula
