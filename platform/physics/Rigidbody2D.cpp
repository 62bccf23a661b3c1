/*
 * Holds a body's settings and pending force, and enters or leaves the world's body list as the
 * component is enabled or disabled; the movement itself is done by PhysicsWorld::integrateBodies.
 */
#include "platform/physics/Rigidbody2D.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace engine {

// The pending force, world and slot are not copied, so a copy starts unregistered and with no
// force waiting.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other), velocity_(other.velocity_), mass_(other.mass_), kinematic_(other.kinematic_) {}

Rigidbody2D::~Rigidbody2D() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody2D::setMass(float mass) {
    // Written this way round so that NaN is refused too; integrateBodies divides by the mass.
    if (!(mass > 0)) {
        logWarning("A rigid body's mass must be above zero; it stays " + std::to_string(mass_) + ".");
        return;
    }
    mass_ = mass;
}

void Rigidbody2D::setKinematic(bool kinematic) {
    kinematic_ = kinematic;
    if (kinematic_) force_ = {};
}

void Rigidbody2D::addForce(Vec2 force) {
    if (!kinematic_) force_ += force;
}

void Rigidbody2D::onEnable() { PhysicsWorld::of(runtime()).addBody(*this); }

void Rigidbody2D::onDisable() {
    if (world_) world_->removeBody(*this);
}

}  // namespace engine
