/*
 * Turns a ship design into pixels by painting in layers from back to front: exhaust, filled parts,
 * panel seams, engine rings, canopy, running lights. Each part first becomes one or two pixel
 * polygons according to its symmetry, and its role then picks a gradient from the fleet colours.
 * Design lengths go through the frame, so one design works at different scales. The random source
 * affects just the seams.
 */
#include "art/HullPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

// Mirroring happens in design units before mapping, since the centre line is x = 0 only there.
// Mirror yields one joined outline, Pair two separate ones.
std::vector<Polygon> shapesOf(const HullPart& part, const Frame& f) {
    switch (part.symmetry) {
    case Symmetry::Mirror: return {mapped(mirrored(part.points), f)};
    case Symmetry::Pair: return {mapped(part.points, f), mapped(mirroredX(part.points), f)};
    case Symmetry::Single: break;
    }
    return {mapped(part.points, f)};
}

// Starts from the first point rather than 0, so a polygon lying wholly below y = 0 still gives its
// real top; an empty one gives 0.
float topOf(const Polygon& p) {
    float y = p.empty() ? 0.0f : p[0].y;
    for (const Vec2& v : p) y = std::min(y, v.y);
    return y;
}

float bottomOf(const Polygon& p) {
    float y = p.empty() ? 0.0f : p[0].y;
    for (const Vec2& v : p) y = std::max(y, v.y);
    return y;
}

// The gradient spans the polygon's own height, so a small part gets the same full light-to-dark
// range as a tall one. The 14-unit offsets either side of the centre line tilt the light to come
// from the upper left.
Paint partPaint(PartRole role, const HullColors& k, const Polygon& poly, const Frame& f) {
    const Vec2 top{f.originX - f.len(14.0f), topOf(poly)};
    const Vec2 bottom{f.originX + f.len(14.0f), bottomOf(poly)};
    // The bevel stays a few pixels wide even on big ships; wider only costs time.
    const float rimW = std::min(f.len(4.0f), 6.0f);
    switch (role) {
    case PartRole::Wing:
        return Paint::linear(top, shade(k.wing, 0.25f), bottom, shade(k.wing, -0.35f)).withRim(0.45f, rimW);
    case PartRole::Hull:
        // Hull plates widen the capped bevel: at scale 2, 4 units would be 8 pixels, the cap makes
        // it 6, and this factor gives 8.4.
        return Paint::linear(top, shade(k.hull, 0.35f), bottom, shade(k.hull, -0.3f)).withRim(0.5f, rimW * 1.4f);
    case PartRole::Accent:
        return Paint::linear(top, shade(k.accent, 0.3f), bottom, k.accent).withRim(0.25f, rimW * 0.5f);
    case PartRole::Dark:
        return Paint::linear(top, shade(k.wing, -0.45f), bottom, shade(k.wing, -0.7f)).withRim(-0.25f, rimW * 0.5f);
    case PartRole::Glow: return Paint::solid(shade(k.accent, 0.5f));
    }
    return Paint::solid(k.hull);
}

} // namespace

// The result is a full loop, clockwise from the top, so it suits Single or Pair parts; Mirror
// expects a right half.
std::vector<Vec2> ellipsePoints(Vec2 centre, float rx, float ry, int steps) {
    std::vector<Vec2> out;
    for (int i = 0; i < steps; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(steps);
        out.push_back({centre.x + std::sin(a) * rx, centre.y - std::cos(a) * ry});
    }
    return out;
}

void paintHull(Canvas& c, const Frame& f, const HullDesign& d, const HullColors& k, Rng& rng, float flameLength) {
    // Exhaust first, so the hull sits on top of its own light.
    for (const Engine& e : d.engines) {
        // Only a positive x makes a pair: 20 draws nozzles at 20 and -20, while 0 or a negative x
        // draws one. The rings below use the same test, so change both together.
        const int copies = e.at.x > 0.01f ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            const Vec2 at = f(i == 0 ? e.at.x : -e.at.x, e.at.y);
            const float r = f.len(e.radius);
            // y grows downwards, so adding to it trails the flame behind the nozzle. flameLength
            // stretches the offset and the height but not the width.
            glowEllipse(c, {at.x, at.y + r * 1.6f * flameLength}, r * 1.5f, r * 3.2f * flameLength, k.engine, 0.9f);
            glowEllipse(c, {at.x, at.y + r * 1.0f * flameLength}, r * 0.7f, r * 1.8f * flameLength, palette::white, 0.8f);
        }
    }

    for (const HullPart& part : d.parts) {
        for (const Polygon& poly : shapesOf(part, f)) {
            fillPolygon(c, poly, partPaint(part.role, k, poly, f));
        }
    }

    // Panel seams: an inset copy of each large part, so plates read as plates.
    for (const HullPart& part : d.parts) {
        // This second pass runs after all the fills, so no later part covers a seam. The point
        // check also keeps the averaging below from dividing by zero.
        if ((part.role != PartRole::Wing && part.role != PartRole::Hull) || part.points.size() < 3) continue;
        for (const Polygon& poly : shapesOf(part, f)) {
            Vec2 mid{};
            for (const Vec2& v : poly) mid = mid + v;
            mid = mid * (1.0f / static_cast<float>(poly.size()));
            // One number is drawn per polygon, so a Pair may get slightly different seams on its
            // two sides, and adding or reordering wings and hulls changes what later seams
            // receive. At 0.7, a corner 50 pixels from the middle moves in to 35.
            const float inset = rng.range(0.62f, 0.72f);
            Polygon inner;
            for (const Vec2& v : poly) inner.push_back(mid + (v - mid) * inset);
            const Color base = part.role == PartRole::Wing ? k.wing : k.hull;
            strokePolygon(c, inner, f.len(0.8f), Paint::solid(withAlpha(shade(base, -0.55f), 0.45f)));
        }
    }

    // Hull engine rings.
    for (const Engine& e : d.engines) {
        const int copies = e.at.x > 0.01f ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            const Vec2 at = f(i == 0 ? e.at.x : -e.at.x, e.at.y);
            const float r = f.len(e.radius);
            fillEllipse(c, at, r, r * 0.55f, Paint::solid(shade(k.wing, -0.6f)));
            fillEllipse(c, at, r * 0.7f, r * 0.35f, Paint::solid(shade(k.engine, 0.5f)));
        }
    }

    const Vec2 cp = f(d.canopy);
    const float rx = f.len(d.canopySize.x);
    const float ry = f.len(d.canopySize.y);
    if (d.canopyStyle == CanopyStyle::Glass) {
        fillEllipse(c, cp, rx + f.len(1.0f), ry + f.len(1.0f), Paint::solid(shade(k.hull, -0.6f)));
        fillEllipse(c, cp, rx, ry,
                    Paint::linear({cp.x, cp.y - ry}, shade(k.canopy, 0.3f), {cp.x, cp.y + ry}, shade(k.canopy, -0.6f)));
        fillEllipse(c, {cp.x - rx * 0.3f, cp.y - ry * 0.35f}, rx * 0.35f, ry * 0.4f, Paint::solid(withAlpha(palette::white, 0.75f)));
    } else if (d.canopyStyle == CanopyStyle::Eye) {
        // A menacing slit: dark socket, hot core, light bleeding out.
        fillEllipse(c, cp, rx + f.len(1.5f), ry + f.len(1.5f), Paint::solid(palette::outline));
        fillEllipse(c, cp, rx, ry, Paint::radial(cp, std::max(rx, ry), shade(k.canopy, 0.7f), shade(k.canopy, -0.2f)));
        // Drawn after the socket and core so that the light spills over both and onto the hull
        // around them.
        glowEllipse(c, cp, rx * 2.4f, ry * 2.4f, k.canopy, 0.7f);
    }

    for (const Vec2& l : d.lights) {
        glow(c, f(l), f.len(4.0f), k.accent, 0.9f);
        glow(c, f(-l.x, l.y), f.len(4.0f), k.accent, 0.9f);
        fillCircle(c, f(l), f.len(1.2f), Paint::solid(palette::white));
        fillCircle(c, f(-l.x, l.y), f.len(1.2f), Paint::solid(palette::white));
    }
}

} // namespace art
