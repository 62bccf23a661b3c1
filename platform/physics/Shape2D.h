#pragma once
// A collider's shape placed in the world, and the exact overlap tests between two of them.
#include "platform/engine/Math.h"
#include "platform/physics/Collider2D.h"

namespace engine {

struct Shape2D {
    ShapeKind kind = ShapeKind::Box;
    Vec2 center;
    Vec2 axis{1, 0};  // the box's own x axis (unit length); its y axis is this turned by 90 degrees
    Vec2 half;        // box: half width and height; circle: radius in x

    static Shape2D box(Vec2 center, Vec2 half, float degrees = 0);
    static Shape2D circle(Vec2 center, float radius);

    Bounds2D bounds() const;
    float radius() const { return half.x; }
    // The smallest distance across the shape (what a move must exceed to risk tunnelling).
    float thickness() const;
};

// A collider's shape put in the world: local offset and half size (radius in x for a circle)
// taken through an object's world position, rotation and scale. A circle grows with the larger
// of the x and y scale.
Shape2D placeShape(ShapeKind kind, Vec2 offset, Vec2 localHalf, Vec3 position, float degrees, Vec3 scale);

// True when the shapes touch or overlap (edges touching count).
bool shapesOverlap(const Shape2D& a, const Shape2D& b);
// True when a, moving in a straight line from (its centre - motion) to its centre, touches b
// (held still) anywhere along the way. Motion is a's movement relative to b.
bool shapesOverlapSwept(const Shape2D& a, Vec2 motion, const Shape2D& b);
bool shapeContainsPoint(const Shape2D& s, Vec2 point);

}  // namespace engine
