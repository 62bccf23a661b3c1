/*
 * Stores a new box size, then reports it through shapeChanged().
 */
#include "platform/physics/BoxCollider2D.h"

namespace engine {

void BoxCollider2D::setSize(Vec2 size) {
    size_ = size;
    shapeChanged();
}

}  // namespace engine
