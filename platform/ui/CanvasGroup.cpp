/*
 * Folds the enabled groups on an object and all its ancestors into one value by a fresh walk up
 * the parent chain, starting from 1 or true, which is also the answer when no group is found.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/engine/SceneObject.h"

namespace engine {

namespace {
template <class F>
void eachGroup(const SceneObject& object, F&& f) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* g = detail::componentCast<const CanvasGroup>(c.get()); g && g->enabled()) f(*g);
}
}  // namespace

float CanvasGroup::effectiveAlpha(const SceneObject& object) {
    float a = 1;
    // A group of 0.5 on the object and one of 0.5 on its parent give 0.25.
    eachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::effectiveInteractable(const SceneObject& object) {
    bool on = true;
    eachGroup(object, [&](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::effectiveBlocksRaycasts(const SceneObject& object) {
    bool on = true;
    eachGroup(object, [&](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
