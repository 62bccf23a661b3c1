#include "art/AppIconArt.h"

#include <algorithm>
#include <cmath>

#include "art/Canvas.h"
#include "art/DroneArt.h"
#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Rng.h"
#include "art/Shapes.h"

namespace art {

namespace {

// Keeps only what lies inside the circle, with a one-pixel soft edge.
void clipToCircle(Canvas& c, Vec2 centre, float radius) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const float dx = static_cast<float>(x) + 0.5f - centre.x;
            const float dy = static_cast<float>(y) + 0.5f - centre.y;
            const float k = clamp01(radius - std::sqrt(dx * dx + dy * dy) + 0.5f);
            Pixel& p = c.at(x, y);
            p = Pixel{p.r * k, p.g * k, p.b * k, p.a * k};
        }
}

}  // namespace

Image makeAppIcon(int size) {
    if (size < kAppIconMinSize || size > kAppIconMaxSize) return Image{};
    const float s = static_cast<float>(size);
    const Vec2 centre{s * 0.5f, s * 0.5f};
    const float radius = s * 0.47f;
    // Its own stream: the icon never changes when the game's pictures do.
    Rng rng(seedFor(1, "app_icon"));

    // The badge: deep space lit from the top left, a nebula and a few stars.
    Canvas badge(size, size);
    fillCircle(badge, centre, radius + 1.0f,
               Paint::radial(Vec2{s * 0.35f, s * 0.3f}, radius * 1.5f, palette::indigo, palette::void_));
    glow(badge, Vec2{s * 0.68f, s * 0.7f}, radius * 0.8f, palette::plum, 0.7f);
    glow(badge, Vec2{s * 0.3f, s * 0.35f}, radius * 0.6f, palette::sky, 0.25f);
    const int stars = size >= 48 ? 9 : 4;
    for (int i = 0; i < stars; ++i) {
        const float angle = rng.range(0.0f, 6.2832f);
        const float distance = radius * rng.range(0.55f, 0.85f);
        const Vec2 at{centre.x + std::cos(angle) * distance, centre.y + std::sin(angle) * distance};
        sparkle(badge, at, std::max(1.5f, s * rng.range(0.02f, 0.045f)), palette::cyan, 4, 0.0f, 0.9f);
    }
    // A neon rim keeps the round shape on dark and light panels alike.
    const float rim = std::max(1.0f, s * 0.036f);
    fillRing(badge, centre, radius - rim * 0.5f, rim,
             Paint::linear(Vec2{0, 0}, palette::cyan, Vec2{s, s}, palette::violet));

    // The drone, nose up, about three quarters of the badge tall.
    Canvas drone(size, size);
    const float scale = s * 0.0068f;
    paintDrone(drone, Frame{centre.x, centre.y - 50.0f * scale, scale}, 0, rng);
    drone.outline(std::max(0.6f, s / 110.0f), palette::outline);
    drone.glowBehind(std::max(1.0f, s / 24.0f), withAlpha(palette::cyan, 0.55f), 1.2f);
    badge.draw(drone, 0.0f, 0.0f);
    // Glows and soft edges never leak past the square's inscribed circle.
    clipToCircle(badge, centre, std::min(radius, s * 0.5f - 0.5f));
    return badge.toImage();
}

}  // namespace art
