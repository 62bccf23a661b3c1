/*
 * Stores a new radius, then reports it through shapeChanged().
 */
#include "platform/physics/CircleCollider2D.h"

namespace engine {

void CircleCollider2D::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

}  // namespace engine
