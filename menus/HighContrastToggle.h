#pragma once
// The pause screen's high-contrast switch: enemy shots drawn with a bright ring and the sky
// darker, so shots read against every planet. It sits on the screens' canvas, active from the
// level's start, so a stored choice is drawn from the first frame and not only once the pause
// panel has opened. Drawing only: nothing in the level reads it.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Button;
class Image;
class Runtime;
class Text;
}  // namespace engine

namespace nebula {

class HighContrastToggle : public engine::Component {
public:
    engine::Ref<engine::SceneObject> toggle;  // the switch's button
    engine::Ref<engine::Text> stateText;      // "ON" or "OFF"
    // Shown while on and while off. Pictures switched, not objects, so the state hash of a
    // run (which walks the objects) is the same whichever way the switch stands.
    engine::Ref<engine::Image> onMark;
    engine::Ref<engine::Image> offMark;
    bool highContrast = false;

    void onCreate() override;
    // The plain look again for whatever scene comes next (the menu has no shots to outline).
    void onDestroy() override;

    // Flips the choice, shows it, stores it under "highContrastBullets" and draws with it.
    void OnPressHighContrast();
    // The runtime's drawing style on or off.
    static void Apply(engine::Runtime& runtime, bool on);

private:
    void SetValues();
};

}  // namespace nebula
