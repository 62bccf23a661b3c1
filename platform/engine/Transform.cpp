/*
 * Turns local position, rotation and scale into world values by walking up the parent chain, and
 * turns world values back into local ones for the setters. World values are not stored, so reading
 * one costs a walk as long as the object is deep in the tree. The setters and setParent raise
 * version_, which worldVersion() sums along the chain so that a cache can notice a move.
 */
#include "platform/engine/Transform.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"

namespace engine {

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++version_;
}
void Transform::setLocalRotation(float degrees) {
    localRotation_ = degrees;
    ++version_;
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    ++version_;
}

// Scales, then rotates, then moves. At position (10, 0) with scale 2 and rotation 180, local (1,
// 0) becomes (2, 0), then (-2, 0), then (8, 0).
Vec3 Transform::transformPoint(Vec3 local) const {
    const Vec3 s = lossyScale();
    const Vec2 r = rotate({local.x * s.x, local.y * s.y}, rotation());
    const Vec3 p = position();
    return {p.x + r.x, p.y + r.y, p.z + local.z * s.z};
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Vec3 p = position();
    const Vec3 s = lossyScale();
    const Vec2 r = rotate({world.x - p.x, world.y - p.y}, -rotation());
    // An axis scaled to 0 cannot be undone; it gives 0 here, not an infinity that would end up in
    // a stored position.
    auto safeDiv = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {safeDiv(r.x, s.x), safeDiv(r.y, s.y), safeDiv(world.z - p.z, s.z)};
}

Vec3 Transform::position() const { return parent_ ? parent_->transformPoint(localPosition_) : localPosition_; }

// Angles add up without wrapping: 350 under a parent at 20 reads 370.
float Transform::rotation() const { return parent_ ? parent_->rotation() + localRotation_ : localRotation_; }

Vec3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    const Vec3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::setPosition(Vec3 world) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(world) : world);
}

void Transform::setRotation(float worldDegrees) {
    setLocalRotation(parent_ ? worldDegrees - parent_->rotation() : worldDegrees);
}

Vec3 Transform::up() const {
    const Vec2 u = rotate({0, 1}, rotation());
    return {u.x, u.y, 0};
}

Vec3 Transform::right() const {
    const Vec2 r = rotate({1, 0}, rotation());
    return {r.x, r.y, 0};
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) return;
    for (Transform* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a loop
    // Read before the link changes, because these walk the old parent chain.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) parent_->detachChild(this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    owner_->refreshActiveInHierarchy();
    if (keepWorld) {
        // Both setters convert through parent_, so the new link must already be in place.
        setPosition(worldPos);
        setRotation(worldRot);
        if (parent_) {
            const Vec3 ps = parent_->lossyScale();
            // Under a parent axis scaled to 0 the world scale becomes the local one; otherwise
            // world 2 under parent 4 gives local 0.5.
            auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
            localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y), safeDiv(worldScale.z, ps.z)};
        } else {
            localScale_ = worldScale;
        }
    }
    // A jump large enough that a sum over the new chain never equals an old sum.
    version_ += 1u << 20;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& c = parent_->children_;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

std::uint64_t Transform::worldVersion() const {
    std::uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent_) v += t->version_;
    return v;
}

// Keeps the order of the other children, so those after it move down one sibling index.
void Transform::detachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

}  // namespace engine
