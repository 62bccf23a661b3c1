/*
 * Tracks whether an element is held down and shows it as a tint on its graphic. Pointer and
 * lifecycle callbacks set the pressed state, and applyTint turns it and the current
 * interactability into one colour.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::effectiveInteractable(object());
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return getComponent<Graphic>();
}

void Selectable::applyTint() {
    Graphic* g = graphic();
    if (!g) return;
    if (!tintOnPress) {
        g->setTint(Color::white());
        return;
    }
    // Disabled wins over pressed, so an element switched off while held shows disabledColor at
    // once.
    g->setTint(!isInteractable() ? disabledColor : (pressed_ ? pressedColor : normalColor));
}

void Selectable::setPressed(bool on) {
    pressed_ = on;
    applyTint();
}

void Selectable::onPointerDown(const PointerEvent&) {
    if (isInteractable()) setPressed(true);
}

// Release is not gated on isInteractable, so an element switched off mid-press still lets go.
void Selectable::onPointerUp(const PointerEvent&) { setPressed(false); }

void Selectable::onStart() { applyTint(); }

// The interactable flag and canvas groups may change at any time; follow them.
void Selectable::onFrame() { applyTint(); }

void Selectable::onDisable() {
    pressed_ = false;
    if (Graphic* g = graphic()) g->setTint(Color::white());
}

}  // namespace engine
