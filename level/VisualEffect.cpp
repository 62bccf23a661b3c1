/*
 * Waits destructionTime seconds after each enabling, one second by default, and then destroys the
 * scene object that carries the effect.
 */
#include "level/VisualEffect.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

void VisualEffect::onEnable() { startRoutine(DestroyAfterTime()); }

engine::Routine VisualEffect::DestroyAfterTime() {
    co_await engine::wait(destructionTime);
    runtime().destroy(&object());
}

}  // namespace nebula
