#pragma once
// Points and polygons in pixel space, with the few builders the hull designs use.
#include <cmath>
#include <vector>

namespace art {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
constexpr Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float length(Vec2 a) { return std::sqrt(dot(a, a)); }

using Polygon = std::vector<Vec2>;

// Maps a design space (x from -50 to 50 around the centre line, y from 0 down) to pixels.
struct Frame {
    float originX = 0.0f;
    float originY = 0.0f;
    float scale = 1.0f;

    Vec2 operator()(float x, float y) const { return {originX + x * scale, originY + y * scale}; }
    Vec2 operator()(Vec2 p) const { return (*this)(p.x, p.y); }
    float len(float v) const { return v * scale; }
};

// A right half drawn from the top of the centre line down; the left half is its mirror.
Polygon mirrored(const std::vector<Vec2>& rightHalf);
Polygon mapped(const Polygon& design, const Frame& frame);
Polygon mirroredX(const Polygon& poly); // every point flipped to the other side of x = 0
Polygon regularPolygon(Vec2 centre, float radius, int sides, float rotation = 0.0f);
Polygon starPolygon(Vec2 centre, float outer, float inner, int points, float rotation = 0.0f);
Polygon translated(const Polygon& poly, Vec2 by);

} // namespace art
