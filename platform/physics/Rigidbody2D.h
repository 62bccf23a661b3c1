#pragma once
// A body that moves its object by its velocity each physics step; forces change the velocity
// unless the body is kinematic. There is no gravity and no collision response.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace engine {

class PhysicsWorld;

class Rigidbody2D : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    // World units per second.
    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }

    float mass() const { return mass_; }
    // Values at or below zero are refused (the mass stays as it was).
    void setMass(float mass);

    // Kinematic bodies still move by their velocity but forces no longer act on them.
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    // A continuous force (world axes) that acts over the next step: velocity += force / mass * dt.
    // Forces add up until the step uses them; a kinematic body drops them.
    void addForce(Vec2 force);
    Vec2 pendingForce() const { return force_; }

    void onEnable() final;
    void onDisable() final;

private:
    friend class PhysicsWorld;

    Vec2 velocity_{};
    Vec2 force_{};
    float mass_ = 1;
    bool kinematic_ = false;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
