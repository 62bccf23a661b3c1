#pragma once
// A circle that follows its object; its radius grows with the larger of the object's x and y scale.
#include "platform/physics/Collider2D.h"

namespace engine {

class CircleCollider2D : public Collider2D {
public:
    CircleCollider2D() : Collider2D(ShapeKind::Circle) {}
    explicit CircleCollider2D(float radius, Vec2 offset = {}) : Collider2D(ShapeKind::Circle), radius_(radius) {
        setOffset(offset);
    }

    float radius() const { return radius_; }
    void setRadius(float radius);

private:
    float radius_ = 0.5f;
};

}  // namespace engine
