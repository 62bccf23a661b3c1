/*
 * Adds soft light to a canvas pixel by pixel. Each effect first limits its loop to a box around
 * the light, then blends a strength that fades to zero at the radius. Sparkle layers two round
 * glows under its rays.
 */
#include "art/Effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {

namespace {

struct Span {
    int x0, y0, x1, y1;
};

// The box is clipped to the canvas, and x1 and y1 are exclusive. A light wholly outside gives an
// empty range, so the loops do nothing.
Span spanOf(const Canvas& c, Vec2 centre, float rx, float ry) {
    return Span{std::max(0, static_cast<int>(std::floor(centre.x - rx))), std::max(0, static_cast<int>(std::floor(centre.y - ry))),
                std::min(c.width(), static_cast<int>(std::ceil(centre.x + rx)) + 1),
                std::min(c.height(), static_cast<int>(std::ceil(centre.y + ry)) + 1)};
}

} // namespace

void glowEllipse(Canvas& c, Vec2 centre, float rx, float ry, Color color, float intensity) {
    // Also keeps the divisions below from dividing by zero.
    if (rx <= 0.0f || ry <= 0.0f) return;
    const Span s = spanOf(c, centre, rx, ry);
    const float irx = 1.0f / rx;
    const float iry = 1.0f / ry;
    for (int y = s.y0; y < s.y1; ++y) {
        const float dy = (static_cast<float>(y) + 0.5f - centre.y) * iry;
        for (int x = s.x0; x < s.x1; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - centre.x) * irx;
            const float d2 = dx * dx + dy * dy;
            if (d2 >= 1.0f) continue;
            // Squaring this makes the edge fade out gently and needs no square root: at half the
            // radius d2 is 0.25 and the strength 0.5625.
            const float f = (1.0f - d2);
            c.blend(x, y, color, f * f * intensity, Blend::Add);
        }
    }
}

void glow(Canvas& c, Vec2 centre, float radius, Color color, float intensity) {
    glowEllipse(c, centre, radius, radius, color, intensity);
}

void sparkle(Canvas& c, Vec2 centre, float radius, Color color, int rays, float rotation, float intensity) {
    glow(c, centre, radius * 0.45f, color, intensity);
    glow(c, centre, radius * 0.15f, Color{1, 1, 1, 1}, intensity);
    if (rays <= 0) return;
    const Span s = spanOf(c, centre, radius, radius);
    const float n = static_cast<float>(rays);
    for (int y = s.y0; y < s.y1; ++y) {
        const float dy = static_cast<float>(y) + 0.5f - centre.y;
        for (int x = s.x0; x < s.x1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre.x;
            const float r = std::sqrt(dx * dx + dy * dy) / radius;
            if (r >= 1.0f) continue;
            // The cosine below peaks every full turn / rays, and its absolute value hides the sign
            // flip where atan2 wraps, so odd ray counts work too.
            const float ang = std::atan2(dy, dx) - rotation;
            // Narrow lobes around each ray direction.
            const float lobe = std::pow(std::fabs(std::cos(ang * n * 0.5f)), 24.0f);
            const float f = lobe * (1.0f - r) * (1.0f - r) * intensity;
            if (f > 0.002f) c.blend(x, y, color, f, Blend::Add);
        }
    }
}

} // namespace art
