/*
 * Builds and transforms vertex lists for shapes, returning a new polygon and leaving the input
 * untouched. A design is usually completed by mirroring in design units, where x = 0 is the centre
 * line, and then mapped to pixels; mirroring after mapping would flip about the canvas edge
 * instead.
 */
#include "art/Geometry.h"

#include <numbers>

namespace art {

// The mirrored points are added in reverse so the outline runs down the right and back up the
// left: (0,0), (10,5), (0,10) gains just (-10,5).
Polygon mirrored(const std::vector<Vec2>& rightHalf) {
    Polygon out = rightHalf;
    for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it) {
        // Points on the centre line are shared by both halves.
        if (std::fabs(it->x) < 1e-4f) continue;
        out.push_back({-it->x, it->y});
    }
    return out;
}

Polygon mapped(const Polygon& design, const Frame& frame) {
    Polygon out;
    out.reserve(design.size());
    for (const Vec2& p : design) out.push_back(frame(p));
    return out;
}

// Flipping x reverses the winding, so the points are read backwards to restore it.
Polygon mirroredX(const Polygon& poly) {
    Polygon out;
    out.reserve(poly.size());
    for (auto it = poly.rbegin(); it != poly.rend(); ++it) out.push_back({-it->x, it->y});
    return out;
}

// With y pointing down, sin for x and -cos for y put the first corner at the top and go clockwise.
Polygon regularPolygon(Vec2 centre, float radius, int sides, float rotation) {
    Polygon out;
    for (int i = 0; i < sides; ++i) {
        const float a = rotation + 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(sides);
        out.push_back({centre.x + std::sin(a) * radius, centre.y - std::cos(a) * radius});
    }
    return out;
}

Polygon starPolygon(Vec2 centre, float outer, float inner, int points, float rotation) {
    Polygon out;
    for (int i = 0; i < points * 2; ++i) {
        // Tips and notches alternate at half steps: 5 points give 10 vertices, 36 degrees apart.
        const float a = rotation + std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(points);
        const float r = (i % 2 == 0) ? outer : inner;
        out.push_back({centre.x + std::sin(a) * r, centre.y - std::cos(a) * r});
    }
    return out;
}

Polygon translated(const Polygon& poly, Vec2 by) {
    Polygon out;
    out.reserve(poly.size());
    for (const Vec2& p : poly) out.push_back(p + by);
    return out;
}

} // namespace art
