#pragma once
// Base of the elements a touch can operate (buttons, sliders): interactable flag and an
// optional colour tint on the target graphic while pressed or disabled.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace engine {

class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    // The arrow keys (a pad's d-pad and stick) may move the focus to it. Off for controls that
    // have keys of their own, such as the HUD's buttons during play.
    bool navigable = true;
    bool tintOnPress = true;
    Ref<Graphic> targetGraphic;  // empty: the first graphic on the same object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // Own flag, enabled, active, and every canvas group above lets it.
    bool isInteractable() const;
    bool pressed() const { return pressed_; }

    bool handlesPress() const override { return true; }
    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;

    void onStart() override;
    void onFrame() override;
    void onDisable() override;

protected:
    void setPressed(bool on);
    void applyTint();
    Graphic* graphic() const;

private:
    // Every group's own flags are read each time; which groups lie above, and on which
    // parents, is remembered until a group is made or goes or a parent changes.
    bool groupsLetIt() const;
    bool pressed_ = false;
    mutable std::vector<const SceneObject*> parents_;  // the object, then each parent up to the root
    mutable std::vector<const class CanvasGroup*> groups_;
    mutable std::uint64_t census_ = 0;
};

}  // namespace engine
