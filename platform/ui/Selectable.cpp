/*
 * Shows a control's state by tinting its graphic. Pointer callbacks keep pressed_, and applyTint
 * picks the colour from the current state, both after they change it and on every frame. The
 * ancestors and their groups are remembered between calls, so the frequent check need not search
 * components again.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace engine {

bool Selectable::groupsLetIt() const {
    bool same = census_ == CanvasGroup::census();
    std::size_t depth = 0;
    for (const SceneObject* o = &object(); o && same; o = o->parent(), ++depth)
        same = depth < parents_.size() && parents_[depth] == o;
    // The census reveals groups made or destroyed, the parent comparison a moved object. The depth
    // test catches a chain that became shorter, such as two objects where three were remembered.
    if (!same || depth != parents_.size()) {
        parents_.clear();
        groups_.clear();
        for (const SceneObject* o = &object(); o; o = o->parent()) {
            parents_.push_back(o);
            for (const auto& c : o->components())
                if (auto* g = detail::componentCast<const CanvasGroup>(c.get())) groups_.push_back(g);
        }
        census_ = CanvasGroup::census();
    }
    // Flags are read live, since changing them does not alter the census.
    for (const CanvasGroup* g : groups_)
        if (g->enabled() && !g->interactable) return false;
    return true;
}

bool Selectable::isInteractable() const { return interactable && isActiveAndEnabled() && groupsLetIt(); }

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
    // Disabled wins over pressed.
    g->setTint(!isInteractable() ? disabledColor : (pressed_ ? pressedColor : normalColor));
}

void Selectable::setPressed(bool on) {
    pressed_ = on;
    applyTint();
}

void Selectable::onPointerDown(const PointerEvent&) {
    if (isInteractable()) setPressed(true);
}

void Selectable::onPointerUp(const PointerEvent&) { setPressed(false); }

void Selectable::onStart() { applyTint(); }

// The interactable flag and canvas groups may change at any time; follow them.
void Selectable::onFrame() { applyTint(); }

void Selectable::onDisable() {
    pressed_ = false;
    // White multiplies to no change, leaving the graphic's own colour.
    if (Graphic* g = graphic()) g->setTint(Color::white());
}

}  // namespace engine
