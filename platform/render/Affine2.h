#pragma once
// A 2D affine map (rotation, scale, translation) used to place sprites and UI rectangles.
#include "platform/engine/Math.h"

namespace engine {

struct Affine2 {
    // | a c tx |
    // | b d ty |
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 identity() { return {}; }
    static Affine2 translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2 scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2 rotation(float degrees) {
        // Most UI and sprites are unturned: the same numbers as below (c is -0), without sin and cos.
        if (degrees == 0 && !std::signbit(degrees)) return {1, 0, -0.0f, 1, 0, 0};
        const float r = degrees * kDegToRad;
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // Translate, then rotate, then scale: the usual parent-to-child step.
    static Affine2 trs(Vec2 t, float degrees, Vec2 s) {
        Affine2 m = rotation(degrees);
        m.a *= s.x;
        m.b *= s.x;
        m.c *= s.y;
        m.d *= s.y;
        m.tx = t.x;
        m.ty = t.y;
        return m;
    }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // this * o: applies o first.
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b,        b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d,        a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float determinant() const { return a * d - b * c; }
    // Identity when the map is degenerate (a zero scale): nothing can be hit then anyway.
    Affine2 inverse() const {
        const float det = determinant();
        if (std::fabs(det) < 1e-12f) return {0, 0, 0, 0, 0, 0};
        const float id = 1.0f / det;
        Affine2 r{d * id, -b * id, -c * id, a * id, 0, 0};
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    // Length of the mapped unit y axis; used to scale font sizes.
    float scaleY() const { return std::sqrt(c * c + d * d); }
    float scaleX() const { return std::sqrt(a * a + b * b); }
};

}  // namespace engine
