/*
 * Sizes a trigger box from the main camera's view at the start, then destroys tagged objects as
 * they leave it.
 */
#include "level/Boundary.h"

#include "level/Tags.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"

namespace nebula {

namespace {
constexpr float kMargin = 1.5f;  // the box reaches half a view beyond each edge
}

void Boundary::onStart() {
    // A box assigned beforehand is kept when the lookup finds none.
    if (auto* box = getComponent<engine::BoxCollider2D>()) boundareCollider = box;
    ResizeCollider();
}

void Boundary::onTriggerExit(engine::Collider2D& other) {
    const std::string& tag = other.object().tag;
    // Objects with other tags, such as enemies, may leave the box and live on.
    if (tag == tags::kProjectile || tag == tags::kBonus) runtime().destroy(&other.object());
}

void Boundary::ResizeCollider() {
    if (!boundareCollider) {
        engine::logError("Boundary has no box collider.");
        return;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        engine::logError("Boundary needs a main camera.");
        return;
    }
    const engine::Vec3 corner = camera->viewportToWorldPoint({1, 1, 0});
    // Doubling the top right corner gives the whole view when the camera is centred on the origin:
    // a corner at (3, 5) makes a box of 9 by 15.
    boundareCollider->setSize({2 * corner.x * kMargin, 2 * corner.y * kMargin});
}

}  // namespace nebula
