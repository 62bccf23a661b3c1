/*
 * Draws the short-lived effects, each on its own Canvas in layers from back to front, then
 * converts it at 100 pixels per unit. The caller's Rng is not used by any of them, so the same
 * call gives the same picture. The explosion depends on that: its frames are made in separate
 * calls, and fixed seeds keep cloud and sparks in step from one to the next.
 */
#include "art/EffectArt.h"

#include <algorithm>
#include <cmath>

#include "art/Canvas.h"
#include "art/Effects.h"
#include "art/Noise.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

// Fire cools from white through yellow and orange to red and then smoke.
Color fireColor(float heat) {
    using namespace palette;
    // Each band rescales heat to 0 to 1 and starts with the colour the band below ends on, so
    // there is no visible step. Heat 0.65 gives 0.15 / 0.3, halfway from orange to yellow. Heat is
    // expected within 0 to 1.
    if (heat > 0.8f) return mix(yellow, white, (heat - 0.8f) / 0.2f);
    if (heat > 0.5f) return mix(orange, yellow, (heat - 0.5f) / 0.3f);
    if (heat > 0.25f) return mix(hex(0xC02A2A), orange, (heat - 0.25f) / 0.25f);
    return mix(hex(0x2A2238), hex(0xC02A2A), heat / 0.25f);
}

} // namespace

Picture makeShield(Rng&) {
    constexpr int size = 160;
    Canvas c(size, size);
    const Vec2 m{80, 80};
    // A clear centre, a bright rim and a faint honeycomb, so the drone shows through.
    fillCircle(c, m, 74, Paint::radial(m, 74, withAlpha(palette::cyan, 0.0f), withAlpha(palette::cyan, 0.45f)));
    for (int row = -5; row <= 5; ++row) {
        for (int col = -5; col <= 5; ++col) {
            // Odd rows shift by half a column to interlock the cells. A negative odd row gives -1
            // for the remainder, which still counts as odd here.
            const Vec2 at{m.x + static_cast<float>(col) * 15.0f + (row % 2 == 0 ? 0.0f : 7.5f), m.y + static_cast<float>(row) * 13.0f};
            const float d = length(at - m);
            // A cell at distance 64 with radius 8 reaches 72, just inside the rim at 73.
            if (d > 64.0f) continue;
            strokePolygon(c, regularPolygon(at, 8.0f, 6, 0.5236f), 1.0f,
                          Paint::solid(withAlpha(palette::white, 0.05f + 0.25f * (d / 64.0f))));
        }
    }
    fillRing(c, m, 73, 3.0f, Paint::solid(withAlpha(palette::cyan, 0.9f)));
    // The thinner white ring goes over the cyan one, leaving cyan on both sides.
    fillRing(c, m, 73, 1.2f, Paint::solid(palette::white));
    glow(c, {58, 52}, 20, palette::white, 0.35f);
    return c.toPicture(100.0f);
}

Picture makeExplosion(int frame, Rng& rng) {
    constexpr int size = 128;
    // Maps the frame to 0 to 1, so frame 3 of 8 gives 3 / 7. kExplosionFrames must stay above 1 or
    // this divides by zero.
    const float t = static_cast<float>(std::clamp(frame, 0, kExplosionFrames - 1)) / static_cast<float>(kExplosionFrames - 1);
    Canvas c(size, size);
    const Vec2 m{64, 64};
    // Growth is fast at first and then slows: t 0.5 already gives 0.75, a radius of 44 out of the
    // final 54.
    const float ease = 1.0f - (1.0f - t) * (1.0f - t);
    const float radius = 14.0f + 40.0f * ease;
    // One noise for every frame, so the cloud keeps its shape as it grows.
    const ValueNoise n(0xE8910u, 8, 8);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - m.x;
            const float dy = static_cast<float>(y) + 0.5f - m.y;
            const float len = std::sqrt(dx * dx + dy * dy);
            const float d = len / radius;
            if (d > 1.4f) continue;
            // The direction (cosine, sine) seeds the ragged rim; no angles needed.
            const float inv = len > 0.0f ? 1.0f / len : 0.0f;
            const float rag = n.fbm(dx * inv * 2.0f + 4.0f + t * 1.5f, dy * inv * 2.0f + 4.0f + d, 2);
            // Body falls from the centre outward, and the noise moves the point where it reaches
            // zero, which makes the rim ragged.
            const float body = 1.0f - d + (rag - 0.5f) * 0.7f;
            if (body <= 0.0f) continue;
            // With neutral noise the centre starts clamped at 1, white, and ends at 1.6 * 0.15 =
            // 0.24, in the smoke band.
            const float heat = clamp01(body * 1.6f * (1.0f - t * 0.85f) + 0.15f * (1.0f - t));
            // The last frames leave a thin wisp of smoke rather than nothing.
            const float alpha = clamp01(body * 4.0f) * (t < 0.5f ? 1.0f : 1.0f - (t - 0.5f) * 1.2f);
            c.blend(x, y, fireColor(heat), alpha, Blend::Over);
        }
    }
    if (t < 0.3f) glow(c, m, radius * 1.3f, palette::white, 1.0f - t * 3.0f);
    // Shock ring and flying sparks.
    if (t > 0.05f && t < 0.8f)
        fillRing(c, m, radius * 1.15f, 2.5f * (1.0f - t), Paint::solid(withAlpha(palette::yellow, 0.7f * (1.0f - t))));
    // Reseeding on every call gives each spark the same angle and speed in all frames, so it seems
    // to fly outward. Keep the order of the two draws below.
    Rng debris(0x5EED5u);
    for (int i = 0; i < 10; ++i) {
        const float a = debris.range(0.0f, 6.2832f);
        const float speed = debris.range(0.7f, 1.25f);
        const float d = radius * speed * (0.6f + 0.6f * t);
        const Vec2 at{m.x + std::cos(a) * d, m.y + std::sin(a) * d};
        const Vec2 tail{m.x + std::cos(a) * d * 0.8f, m.y + std::sin(a) * d * 0.8f};
        const float fade = 1.0f - t;
        strokeLine(c, tail, at, 2.0f * fade + 0.5f, Paint::solid(withAlpha(palette::yellow, fade)), Blend::Add);
    }
    (void)rng;
    return c.toPicture(100.0f);
}

Picture makeSpark(Rng&) {
    Canvas c(32, 32);
    sparkle(c, {16, 16}, 16, palette::yellow, 4, 0.0f, 1.0f);
    return c.toPicture(100.0f);
}

Picture makeMuzzleFlash(Rng&) {
    Canvas c(32, 48);
    // Bright at the muzzle (bottom), flaring upward along the shot.
    glowEllipse(c, {16, 30}, 14, 20, palette::cyan, 0.9f);
    // The blade fades toward its tip and covers the cyan glow drawn before it; the side flares
    // mirror each other about x 16.
    fillPolygon(c, {{16, 2}, {21, 30}, {16, 44}, {11, 30}}, Paint::linear({16, 2}, withAlpha(palette::white, 0.2f), {16, 40}, palette::white));
    fillPolygon(c, {{4, 22}, {14, 34}, {12, 38}}, Paint::solid(withAlpha(palette::cyan, 0.8f)));
    fillPolygon(c, {{28, 22}, {18, 34}, {20, 38}}, Paint::solid(withAlpha(palette::cyan, 0.8f)));
    glow(c, {16, 38}, 8, palette::white, 1.0f);
    return c.toPicture(100.0f);
}

} // namespace art
