#pragma once
// A rectangle that turns and scales with its object.
#include "platform/physics/Collider2D.h"

namespace engine {

class BoxCollider2D : public Collider2D {
public:
    BoxCollider2D() : Collider2D(ShapeKind::Box) {}
    explicit BoxCollider2D(Vec2 size, Vec2 offset = {}) : Collider2D(ShapeKind::Box), size_(size) { setOffset(offset); }

    // Full width and height in the object's own units (before its scale).
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

private:
    Vec2 size_{1, 1};
};

}  // namespace engine
