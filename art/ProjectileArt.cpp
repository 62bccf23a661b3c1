/*
 * Draws shots, bombs and a ring marker, each on its own small canvas that is then turned into a
 * Picture. Bolts and orbs come from two shared helpers, while bombs hand the drawing to the food
 * painters. The generator each maker receives is left unused, so the seed has no effect here.
 * Pixels per unit set the world size.
 */
#include "art/ProjectileArt.h"

#include "art/Canvas.h"
#include "art/Effects.h"
#include "art/FoodArt.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

// Canvas size therefore sets world size: 16 by 40 pixels gives 0.2 by 0.5 units.
constexpr float kBulletPixelsPerUnit = 80.0f;

// A glowing bolt with a white-hot core.
Canvas bolt(int w, int h, Color color) {
    Canvas c(w, h);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    glowEllipse(c, {fw * 0.5f, fh * 0.5f}, fw * 0.5f, fh * 0.5f, color, 0.9f);
    strokeLine(c, {fw * 0.5f, fh * 0.2f}, {fw * 0.5f, fh * 0.8f}, fw * 0.42f, Paint::solid(color));
    // Painted last and stopped short at 0.72 against 0.8, so more colour shows at the lower end.
    strokeLine(c, {fw * 0.5f, fh * 0.22f}, {fw * 0.5f, fh * 0.72f}, fw * 0.2f, Paint::solid(palette::white));
    return c;
}

Canvas orb(int size, Color color, int spikes) {
    Canvas c(size, size);
    const float s = static_cast<float>(size);
    const Vec2 m{s * 0.5f, s * 0.5f};
    glow(c, m, s * 0.5f, color, 1.0f);
    // The notches, at 0.24, lie just under the 0.25 disc drawn next, so only the tips stick out.
    if (spikes > 0) fillPolygon(c, starPolygon(m, s * 0.42f, s * 0.24f, spikes), Paint::solid(shade(color, -0.1f)));
    fillCircle(c, m, s * 0.25f, Paint::radial(m, s * 0.25f, palette::white, color));
    return c;
}

} // namespace

Picture makePlayerBullet(Rng&) { return bolt(16, 40, palette::cyan).toPicture(kBulletPixelsPerUnit); }

Picture makePlayerPowerBullet(Rng&) {
    // The arrow head below uses fixed pixels, so it must change along with this size.
    Canvas c = bolt(20, 48, palette::magenta);
    // An arrow head so power shots read apart from plain ones.
    fillPolygon(c, {{10, 4}, {17, 16}, {10, 13}, {3, 16}}, Paint::solid(palette::pink));
    return c.toPicture(kBulletPixelsPerUnit);
}

Picture makeEnemyBullet(Rng&) { return orb(20, palette::orange, 0).toPicture(kBulletPixelsPerUnit); }

Picture makeBossBullet(Rng&) { return orb(32, palette::magenta, 8).toPicture(kBulletPixelsPerUnit); }

Picture makeShotOutline(Rng&) {
    constexpr int size = 64;
    Canvas c(size, size);
    const Vec2 m{32.0f, 32.0f};
    // A dark band outside and inside a white ring: the white reads on dark skies, the dark
    // edges on bright ones.
    fillRing(c, m, 24.0f, 13.0f, Paint::solid(Color{0.0f, 0.0f, 0.0f, 0.85f}));
    fillRing(c, m, 24.0f, 7.0f, Paint::solid(palette::white));
    return c.toPicture(static_cast<float>(size));
}

Picture makeBomb(Bomb kind, Rng&) {
    constexpr int size = 64;
    Canvas c(size, size);
    const Vec2 m{32.0f, 34.0f};
    switch (kind) {
    case Bomb::Patty: paintPatty(c, m, 56.0f); break;
    case Bomb::Mayyo: paintMayyo(c, m, 56.0f); break;
    case Bomb::Burger: paintBurger(c, m, 56.0f); break;
    }
    // 64 pixels at 100 per unit makes a bomb 0.64 units across.
    return c.toPicture(static_cast<float>(size) / 0.64f);
}

} // namespace art
