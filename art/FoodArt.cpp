#include "art/FoodArt.h"

#include <cmath>

#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace palette;

// A short curved fuse from `base` with a hot spark at its end: every bomb has one.
void fuse(Canvas& c, Vec2 base, float u) {
    const Vec2 m{base.x + 0.06f * u, base.y - 0.09f * u};
    const Vec2 tip{base.x + 0.16f * u, base.y - 0.14f * u};
    const Paint cord = Paint::solid(hex(0x3A2A1C));
    strokeLine(c, base, m, 0.05f * u, cord);
    strokeLine(c, m, tip, 0.05f * u, cord);
    sparkle(c, tip, 0.2f * u, orange, 4, 0.4f, 1.0f);
    glow(c, tip, 0.07f * u, yellow, 1.0f);
}

// An ellipse with a lumpy edge: minced meat is never a clean disc.
Polygon lumpy(Vec2 at, float rx, float ry, int bumps) {
    Polygon p;
    const int steps = bumps * 4;
    for (int i = 0; i < steps; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(steps);
        const float k = 1.0f + 0.045f * std::sin(a * static_cast<float>(bumps)) + 0.025f * std::sin(a * 7.0f + 1.3f);
        p.push_back({at.x + std::cos(a) * rx * k, at.y + std::sin(a) * ry * k});
    }
    return p;
}

// A patty seen a little from above: dark side band, seared top, grill marks.
void pattyLayer(Canvas& c, Vec2 at, float rx, float ry, float thick) {
    fillPolygon(c, lumpy({at.x, at.y + thick}, rx, ry, 9), Paint::solid(pattyDark));
    fillRoundRect(c, at.x - rx, at.y, rx * 2.0f, thick, 0.0f, Paint::solid(pattyDark));
    fillPolygon(c, lumpy(at, rx, ry, 9),
                Paint::radial({at.x - rx * 0.3f, at.y - ry * 0.4f}, rx * 1.2f, pattyLight, patty).withRim(0.35f, ry * 0.5f));
    // Crumbly texture: a scatter of dark and light flecks.
    for (int i = 0; i < 14; ++i) {
        const float a = static_cast<float>(i) * 2.39996f;
        const float d = std::sqrt((static_cast<float>(i) + 0.5f) / 14.0f) * 0.8f;
        const Vec2 p{at.x + std::cos(a) * rx * d, at.y + std::sin(a) * ry * d};
        fillCircle(c, p, rx * 0.05f, Paint::solid(withAlpha(i % 2 ? pattyDark : pattyLight, 0.7f)));
    }
    // Grill marks run as diagonal chords of the top ellipse.
    for (int i = -1; i <= 1; ++i) {
        const float ox = static_cast<float>(i) * rx * 0.42f;
        const float half = std::sqrt(std::max(0.0f, 1.0f - (ox / rx) * (ox / rx))) * 0.7f;
        strokeLine(c, {at.x + ox - rx * 0.18f, at.y - ry * half}, {at.x + ox + rx * 0.18f, at.y + ry * half},
                   ry * 0.16f, Paint::solid(withAlpha(pattyDark, 0.85f)));
    }
}

} // namespace

void paintPatty(Canvas& c, Vec2 centre, float u) {
    glow(c, centre, u * 0.56f, orange, 0.7f);
    const Vec2 top{centre.x, centre.y + u * 0.02f};
    pattyLayer(c, top, u * 0.42f, u * 0.26f, u * 0.12f);
    // Sizzle: hot glints on the sear and a warm rim light.
    glow(c, {centre.x - u * 0.16f, centre.y - u * 0.06f}, u * 0.08f, yellow, 0.7f);
    glow(c, {centre.x + u * 0.14f, centre.y + u * 0.08f}, u * 0.06f, orange, 0.8f);
    fuse(c, {centre.x + u * 0.02f, centre.y - u * 0.2f}, u);
}

void paintMayyo(Canvas& c, Vec2 centre, float u) {
    glow(c, centre, u * 0.56f, yellow, 0.55f);
    // A squeeze bottle: creamy body, red cap and nozzle, yellow label.
    const float w = u * 0.46f;
    const float h = u * 0.52f;
    const float x = centre.x - w * 0.5f;
    const float y = centre.y - h * 0.32f;
    fillRoundRect(c, x, y, w, h, w * 0.4f,
                  Paint::linear({x, y}, mayo, {x + w, y}, mayoShadow).withRim(0.25f, w * 0.18f));
    fillRoundRect(c, x, y + h * 0.34f, w, h * 0.34f, 0.0f, Paint::linear({x, 0}, yellow, {x + w, 0}, orange));
    fillCircle(c, {centre.x, y + h * 0.51f}, w * 0.16f, Paint::solid(red));
    fillEllipse(c, {x + w * 0.28f, y + h * 0.2f}, w * 0.08f, h * 0.12f, Paint::solid(withAlpha(white, 0.8f)));
    const float capW = w * 0.62f;
    fillRoundRect(c, centre.x - capW * 0.5f, y - u * 0.1f, capW, u * 0.12f, u * 0.03f,
                  Paint::linear({0, y - u * 0.1f}, shade(red, 0.3f), {0, y}, shade(red, -0.3f)));
    fillPolygon(c, {{centre.x - u * 0.05f, y - u * 0.09f}, {centre.x + u * 0.05f, y - u * 0.09f}, {centre.x + u * 0.015f, y - u * 0.22f},
                    {centre.x - u * 0.015f, y - u * 0.22f}},
                Paint::solid(shade(red, -0.1f)));
    // A curl of mayo squeezed out of the nozzle, and the fuse that lights it.
    fillEllipse(c, {centre.x - u * 0.07f, y - u * 0.22f}, u * 0.075f, u * 0.045f, Paint::solid(mayoShadow));
    fillEllipse(c, {centre.x - u * 0.075f, y - u * 0.255f}, u * 0.05f, u * 0.035f, Paint::solid(mayo));
    fillCircle(c, {centre.x - u * 0.09f, y - u * 0.265f}, u * 0.014f, Paint::solid(white));
    fuse(c, {centre.x + u * 0.01f, y - u * 0.22f}, u * 0.9f);
}

void paintBurger(Canvas& c, Vec2 centre, float u) {
    glow(c, centre, u * 0.58f, orange, 0.6f);
    const float rx = u * 0.42f;
    const Vec2 m{centre.x, centre.y + u * 0.06f};
    // Bottom bun.
    fillRoundRect(c, m.x - rx * 0.92f, m.y + u * 0.12f, rx * 1.84f, u * 0.14f, u * 0.06f,
                  Paint::linear({0, m.y + u * 0.12f}, bun, {0, m.y + u * 0.26f}, bunDark));
    // Patty.
    fillRoundRect(c, m.x - rx, m.y + u * 0.02f, rx * 2.0f, u * 0.13f, u * 0.06f,
                  Paint::linear({0, m.y}, pattyLight, {0, m.y + u * 0.15f}, pattyDark));
    // Cheese corners dripping over the patty.
    fillPolygon(c, {{m.x - rx * 0.95f, m.y - u * 0.01f}, {m.x + rx * 0.95f, m.y - u * 0.01f}, {m.x + rx * 0.55f, m.y + u * 0.1f},
                    {m.x + rx * 0.3f, m.y + u * 0.03f}, {m.x - rx * 0.35f, m.y + u * 0.08f}, {m.x - rx * 0.6f, m.y + u * 0.03f}},
                Paint::solid(cheese));
    // Lettuce: a wavy green band.
    Polygon leaf;
    for (int i = 0; i <= 12; ++i) {
        const float t = static_cast<float>(i) / 12.0f;
        leaf.push_back({m.x - rx * 1.02f + t * rx * 2.04f, m.y - u * 0.03f + ((i % 2) ? u * 0.035f : 0.0f)});
    }
    leaf.push_back({m.x + rx * 0.95f, m.y - u * 0.08f});
    leaf.push_back({m.x - rx * 0.95f, m.y - u * 0.08f});
    fillPolygon(c, leaf, Paint::solid(lettuce));
    // Top bun dome with sesame seeds.
    const Vec2 dome{m.x, m.y - u * 0.07f};
    Polygon top;
    for (int i = 0; i <= 20; ++i) {
        const float a = 3.14159265f * static_cast<float>(i) / 20.0f;
        top.push_back({dome.x - std::cos(a) * rx, dome.y - std::sin(a) * u * 0.3f});
    }
    fillPolygon(c, top, Paint::radial({dome.x - rx * 0.3f, dome.y - u * 0.24f}, rx * 1.3f, shade(bun, 0.25f), bunDark).withRim(0.2f, u * 0.05f));
    const float seeds[5][2] = {{-0.5f, 0.14f}, {-0.15f, 0.22f}, {0.2f, 0.19f}, {0.5f, 0.11f}, {0.02f, 0.1f}};
    for (const auto& s : seeds)
        fillEllipse(c, {dome.x + s[0] * rx, dome.y - s[1] * u}, u * 0.025f, u * 0.015f, Paint::solid(sesame));
    fillEllipse(c, {dome.x - rx * 0.35f, dome.y - u * 0.2f}, rx * 0.18f, u * 0.04f, Paint::solid(withAlpha(white, 0.45f)));
    fuse(c, {dome.x + rx * 0.1f, dome.y - u * 0.29f}, u);
}

} // namespace art
