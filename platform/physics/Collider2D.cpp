/*
 * Ties a collider to its physics world and answers geometry questions about it. Enabling adds it
 * to the runtime's world; later changes and teardown reach that world through world_ and do
 * nothing while it is null. Bounds, overlap and point tests each place the shape afresh from the
 * current transform, so no result here can go stale.
 */
#include "platform/physics/Collider2D.h"


#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/Shape2D.h"

namespace engine {

// Copies the settings only: world_, proxy_, sequence_ and the contact fields keep their defaults,
// so the copy starts unregistered.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other), kind_(other.kind_), offset_(other.offset_), isTrigger_(other.isTrigger_),
      category_(other.category_), mask_(other.mask_) {}

Collider2D::~Collider2D() {
    // Normally onDisable and onDestroy have already let go; this covers odd teardowns quietly.
    if (world_) world_->dropCollider(*this, true);
}

void Collider2D::setOffset(Vec2 offset) {
    offset_ = offset;
    shapeChanged();
}

void Collider2D::setCollisionFilter(std::uint16_t category, std::uint16_t mask) {
    category_ = category;
    mask_ = mask;
    shapeChanged();
}

// The box and circle constructors also get here, through setOffset, with world_ still null.
void Collider2D::shapeChanged() {
    if (world_) world_->markDirty(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return object().getComponentInParent<Rigidbody2D>(); }

// The casts are unchecked, so kind_ must match the real class. A box of size 2 by 1 gives {1,
// 0.5}.
Vec2 Collider2D::localHalf() const {
    if (kind_ == ShapeKind::Circle) {
        const float r = static_cast<const CircleCollider2D*>(this)->radius();
        return {r, r};
    }
    return static_cast<const BoxCollider2D*>(this)->size() * 0.5f;
}

Shape2D Collider2D::worldShape() const {
    const Transform& t = transform();
    return placeShape(kind_, offset_, localHalf(), t.position(), t.rotation(), t.lossyScale());
}

Bounds2D Collider2D::bounds() const { return worldShape().bounds(); }

bool Collider2D::overlaps(const Collider2D& other) const { return shapesOverlap(worldShape(), other.worldShape()); }

bool Collider2D::overlapsPoint(Vec2 point) const { return shapeContainsPoint(worldShape(), point); }

void Collider2D::onEnable() { PhysicsWorld::of(runtime()).addCollider(*this); }

void Collider2D::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider2D::onDestroy() {
    if (world_) world_->forgetCollider(*this);
}

}  // namespace engine
