/*
 * Spawns one scaled effect at the bomb's position on its first contact with an enemy.
 */
#include "level/BombBlast.h"

#include "level/Tags.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider2D.h"

namespace nebula {

void BombBlast::onTriggerEnter(engine::Collider2D& other) {
    if (shown_ || other.object().tag != tags::kEnemy) return;
    shown_ = true;  // several enemies in one frame: one blast
    if (!blastEffect) return;
    engine::SceneObject* fx = runtime().instantiate(blastEffect, transform().position(), 0);
    if (fx) {
        // The prefab's own x scale counts too: 0.5 with radius 3 gives 1.5 on both axes.
        const float s = fx->transform().localScale().x * radius;
        fx->transform().setLocalScale({s, s, 1});
    }
}

}  // namespace nebula
