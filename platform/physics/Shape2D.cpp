/*
 * Places shapes in the world and tests them against each other. Tests with a circle and a box move
 * the circle into the box's own axes and compare a squared distance with the squared radius; two
 * boxes use separating axes. The still test is the swept one with zero motion, so both share one
 * set of rules and touching edges count in each.
 */
#include "platform/physics/Shape2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vec2 perp(Vec2 v) { return {-v.y, v.x}; }

// Each axis adds only what sticks out past the box, so a point inside gives 0. For p (3, 1) and
// half (1, 2) the excess is 2 and 0, giving 4.
float distSqPointAabb(Vec2 p, Vec2 half) {
    const float dx = std::max(std::fabs(p.x) - half.x, 0.0f);
    const float dy = std::max(std::fabs(p.y) - half.y, 0.0f);
    return dx * dx + dy * dy;
}

float distSqPointSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len = ab.lengthSquared();
    // A segment of zero length, as from a circle that did not move, falls back to its start point
    // instead of dividing by zero.
    float t = len > 0 ? (p - a).dot(ab) / len : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    return (a + ab * t - p).lengthSquared();
}

// Slab test: does the segment p0->p1 cross the box centred at the origin?
bool segmentHitsAabb(Vec2 p0, Vec2 p1, Vec2 half) {
    float t0 = 0, t1 = 1;
    const Vec2 d = p1 - p0;
    const float pos[2] = {p0.x, p0.y}, dir[2] = {d.x, d.y}, h[2] = {half.x, half.y};
    for (int k = 0; k < 2; ++k) {
        if (dir[k] == 0) {
            if (std::fabs(pos[k]) > h[k]) return false;
            continue;
        }
        // The part of the segment inside both slabs is kept as t0 to t1. From (-3, 0) to (3, 0)
        // with half (1, 1), x gives 1/3 to 2/3 and y does not narrow it, so they cross.
        float ta = (-h[k] - pos[k]) / dir[k];
        float tb = (h[k] - pos[k]) / dir[k];
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1) return false;
    }
    return true;
}

// Smallest squared distance between a segment and a box centred at the origin (zero if they cross).
float distSqSegmentAabb(Vec2 p0, Vec2 p1, Vec2 half) {
    if (segmentHitsAabb(p0, p1, half)) return 0;
    // If they do not cross, the nearest points include an end of the segment or a corner of the
    // box, so these six distances are enough.
    float best = std::min(distSqPointAabb(p0, half), distSqPointAabb(p1, half));
    const Vec2 corners[4] = {{half.x, half.y}, {-half.x, half.y}, {-half.x, -half.y}, {half.x, -half.y}};
    for (const Vec2& c : corners) best = std::min(best, distSqPointSegment(c, p0, p1));
    return best;
}

Vec2 toLocal(const Shape2D& box, Vec2 world) {
    const Vec2 d = world - box.center;
    return {d.dot(box.axis), d.dot(perp(box.axis))};
}

// Box a, swept by motion, against box b: separating axes of both boxes and of the sweep.
bool boxBox(const Shape2D& a, Vec2 motion, const Shape2D& b) {
    const Vec2 au = a.axis, av = perp(a.axis), bu = b.axis, bv = perp(b.axis);
    const Vec2 delta = a.center - b.center;
    auto separated = [&](Vec2 n) {
        const float ra = a.half.x * std::fabs(n.dot(au)) + a.half.y * std::fabs(n.dot(av));
        const float rb = b.half.x * std::fabs(n.dot(bu)) + b.half.y * std::fabs(n.dot(bv));
        // Along n, a covers everything between its start and end. With half sizes of 1, an end of
        // 5 and a motion of 8, the start is -3 and the range -5 to 7 holds zero, so n does not
        // separate them; with no motion it is 3 to 7 and does.
        const float end = n.dot(delta);
        const float start = end - n.dot(motion);
        const float lo = std::min(start, end) - ra - rb;
        const float hi = std::max(start, end) + ra + rb;
        return lo > 0 || hi < 0;
    };
    if (separated(au) || separated(av) || separated(bu) || separated(bv)) return false;
    if (motion.x != 0 || motion.y != 0) {
        // The sweep adds edges along the motion, and this is the axis across them. It need not be
        // unit length, as both sides of the comparison scale alike.
        if (separated(perp(motion))) return false;
    }
    return true;
}

// Circle moving from start to end (world) against a box held still.
bool circleBox(Vec2 start, Vec2 end, float radius, const Shape2D& box) {
    return distSqSegmentAabb(toLocal(box, start), toLocal(box, end), box.half) <= radius * radius;
}

}  // namespace

Shape2D Shape2D::box(Vec2 center, Vec2 half, float degrees) {
    Shape2D s;
    s.kind = ShapeKind::Box;
    s.center = center;
    // A mirrored object brings a negative scale through placeShape; the tests need half sizes that
    // are not negative.
    s.half = {std::fabs(half.x), std::fabs(half.y)};
    if (degrees != 0) s.axis = rotate({1, 0}, degrees);
    return s;
}

Shape2D Shape2D::circle(Vec2 center, float radius) {
    Shape2D s;
    s.kind = ShapeKind::Circle;
    s.center = center;
    s.half = {std::fabs(radius), std::fabs(radius)};
    return s;
}

Shape2D placeShape(ShapeKind kind, Vec2 offset, Vec2 localHalf, Vec3 position, float degrees, Vec3 scale) {
    // Most shapes never turn: skip the trigonometry for them.
    Vec2 axis{1, 0};
    if (degrees != 0) {
        const float r = degrees * kDegToRad;
        axis = {std::cos(r), std::sin(r)};
    }
    // The offset is scaled first and turned afterwards: offset (1, 0) with scale (2, 1) at 90
    // degrees puts the centre 2 above the position.
    const Vec2 off{offset.x * scale.x, offset.y * scale.y};
    const Vec2 center{position.x + off.x * axis.x - off.y * axis.y, position.y + off.x * axis.y + off.y * axis.x};
    if (kind == ShapeKind::Circle)
        return Shape2D::circle(center, localHalf.x * std::max(std::fabs(scale.x), std::fabs(scale.y)));
    Shape2D s = Shape2D::box(center, {localHalf.x * scale.x, localHalf.y * scale.y});
    s.axis = axis;
    return s;
}

Bounds2D Shape2D::bounds() const {
    if (kind == ShapeKind::Circle) return {center - half, center + half};
    // Half sizes projected on the world axes: half (2, 1) turned by 90 degrees gives 1 across and
    // 2 up.
    const float ex = std::fabs(axis.x) * half.x + std::fabs(axis.y) * half.y;
    const float ey = std::fabs(axis.y) * half.x + std::fabs(axis.x) * half.y;
    return {{center.x - ex, center.y - ey}, {center.x + ex, center.y + ey}};
}

float Shape2D::thickness() const { return 2 * std::min(half.x, half.y); }

bool shapesOverlap(const Shape2D& a, const Shape2D& b) { return shapesOverlapSwept(a, {0, 0}, b); }

bool shapesOverlapSwept(const Shape2D& a, Vec2 motion, const Shape2D& b) {
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return boxBox(a, motion, b);
    if (a.kind == ShapeKind::Circle && b.kind == ShapeKind::Box)
        return circleBox(a.center - motion, a.center, a.radius(), b);
    // The box moves but the test needs it still, so the circle takes the opposite path. If a moved
    // by 4 to x = 0 and b is at -2, b runs from 2 to -2 and crosses it.
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Circle)
        return circleBox(b.center + motion, b.center, b.radius(), a);  // b seen from a
    // One circle shrinks to its centre's path while the other grows by its radius.
    const float r = a.radius() + b.radius();
    return distSqPointSegment(b.center, a.center - motion, a.center) <= r * r;
}

bool shapeContainsPoint(const Shape2D& s, Vec2 point) {
    if (s.kind == ShapeKind::Circle) return (point - s.center).lengthSquared() <= s.radius() * s.radius();
    const Vec2 p = toLocal(s, point);
    return std::fabs(p.x) <= s.half.x && std::fabs(p.y) <= s.half.y;
}

}  // namespace engine
