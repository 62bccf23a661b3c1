#pragma once
// How a filled shape is coloured: flat, a linear or radial gradient, with an optional rim.
#include "art/Color.h"
#include "art/Geometry.h"

namespace art {

// Evaluated per covered pixel; `inside` is the distance in pixels from the shape's edge.
struct Paint {
    enum class Kind { Solid, Linear, Radial };

    Kind kind = Kind::Solid;
    Color c0{};
    Color c1{};
    Vec2 p0{};
    Vec2 p1{};
    float radius = 1.0f;
    // Darkens (rim > 0) or lightens (rim < 0) towards the edge over rimWidth pixels: cheap bevel.
    float rim = 0.0f;
    float rimWidth = 1.0f;

    static Paint solid(Color c) { Paint p; p.c0 = p.c1 = c; return p; }
    static Paint linear(Vec2 from, Color a, Vec2 to, Color b) {
        Paint p;
        p.kind = Kind::Linear;
        p.p0 = from;
        p.p1 = to;
        p.c0 = a;
        p.c1 = b;
        return p;
    }
    static Paint radial(Vec2 centre, float r, Color inner, Color outer) {
        Paint p;
        p.kind = Kind::Radial;
        p.p0 = centre;
        p.radius = r;
        p.c0 = inner;
        p.c1 = outer;
        return p;
    }
    Paint withRim(float amount, float width) const {
        Paint p = *this;
        p.rim = amount;
        p.rimWidth = width;
        return p;
    }

    Color at(float x, float y, float inside) const {
        Color c = c0;
        if (kind == Kind::Linear) {
            const Vec2 d = p1 - p0;
            const float len2 = dot(d, d);
            const float t = len2 > 0.0f ? clamp01(dot(Vec2{x, y} - p0, d) / len2) : 0.0f;
            c = mix(c0, c1, t);
        } else if (kind == Kind::Radial) {
            const float t = clamp01(length(Vec2{x, y} - p0) / radius);
            c = mix(c0, c1, t);
        }
        if (rim != 0.0f) {
            const float e = 1.0f - clamp01(inside / rimWidth);
            c = shade(c, -rim * e * e);
        }
        return c;
    }
};

} // namespace art
