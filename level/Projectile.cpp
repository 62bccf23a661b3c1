#include "level/Projectile.h"

#include <utility>
#include <vector>

#include "level/Enemy.h"
#include "level/Player.h"
#include "level/Tags.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace nebula {

namespace {
// Kept between blasts so a blast allocates only the first time; swapped out while in use
// so a blast set off from inside another one gets a list of its own.
std::vector<engine::Collider2D*>& blastScratch() {
    static std::vector<engine::Collider2D*> scratch;
    return scratch;
}
}  // namespace

void Projectile::onTriggerEnter(engine::Collider2D& other) {
    const std::string& tag = other.object().tag;
    const bool hitEnemy = tag == tags::kEnemy;

    if (enemyBullet) {
        if (tag == tags::kPlayer) {
            if (Player::instance) {
                Player::instance->GetDamage(damage);
            } else {
                engine::logError("Player is not assigned: the enemy bullet hurts nobody.");
            }
            if (destroyedByCollision) Destruction();
        } else if (tag == tags::kHelperDrone) {
            // Helpers go down at once; the bullet flies on.
            runtime().destroy(&other.object());
        }
    } else if (hitEnemy) {
        if (auto* enemy = other.object().getComponent<Enemy>()) {
            enemy->GetDamage(damage);
        } else {
            engine::logError("Object tagged Enemy has no Enemy component: the hit does nothing.");
        }
        if (destroyedByCollision) Destruction();
    }

    if (!hitEnemy) return;
    if (Patty) {
        Blast(2 * PattyGranaderadius);
        if (destroyedByCollision) Destruction();
    }
    if (Mayyo) {
        Blast(PattyGranaderadius);
        if (destroyedByCollision) Destruction();
    }
    if (Burger) {
        Blast(3 * PattyGranaderadius);
        if (destroyedByCollision) Destruction();
    }
}

void Projectile::Destruction() { runtime().destroy(&object()); }

void Projectile::Blast(float radius) {
    std::vector<engine::Collider2D*> caught;
    caught.swap(blastScratch());
    const engine::Vec3 centre = transform().position();
    engine::PhysicsWorld::of(runtime()).overlapCircleAll(centre.xy(), radius, caught);
    // Every collider counts: an enemy with two colliders in the circle is hit twice.
    for (engine::Collider2D* c : caught) {
        engine::SceneObject& hit = c->object();
        if (auto* body = hit.getComponent<engine::Rigidbody2D>()) body->addForce(force);
        if (auto* enemy = hit.getComponent<Enemy>()) enemy->GetDamage(damage);
    }
    caught.clear();
    caught.swap(blastScratch());
}

}  // namespace nebula
