/*
 * Paints the small pieces of a daily reward panel. Helpers draw one coin, stack or gem at a given
 * place and size; scene functions combine them on a fresh canvas, and makeDailyPiece picks the
 * scene and has it converted to a picture. Nothing is shared between calls and the random
 * generator is not used, so a piece looks the same for every seed. Within a scene, later shapes
 * cover earlier ones, so the calls run from back to front.
 */
#include "art/DailyArt.h"

#include <cmath>

#include "art/Canvas.h"
#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace palette;

constexpr int kSize = 96;
constexpr float kPi = 3.14159265f;

// One scale for all pieces: 96 pixels come out as 0.96 units, and the 48 pixel burst as 0.48.
Picture finish(const Canvas& c) { return c.toPicture(100.0f); }

// A coin seen face on, as the kit's coin draws it, at any size.
void coinFace(Canvas& c, Vec2 m, float r) {
    // The dark rim is 2 pixels wide at any coin size, as it is added to the radius and not scaled
    // with it.
    fillCircle(c, m, r + 2, Paint::solid(outline));
    fillCircle(c, m, r,
               Paint::linear({m.x - r * 0.7f, m.y - r * 0.9f}, shade(gold, 0.4f), {m.x + r * 0.7f, m.y + r}, goldDark));
    // The groove follows the radius but stays at least 1.5 pixels wide: a radius of 20 gives 1.8,
    // while 10 would give 0.9 and is raised to 1.5.
    fillRing(c, m, r * 0.78f, std::max(1.5f, r * 0.09f), Paint::solid(withAlpha(goldDark, 0.8f)));
    fillPolygon(
        c, starPolygon({m.x, m.y + r * 0.04f}, r * 0.52f, r * 0.22f, 5),
        Paint::linear({0, m.y - r * 0.5f}, shade(gold, 0.5f), {0, m.y + r * 0.5f}, goldDark).withRim(0.3f, 1.5f));
    fillEllipse(c, {m.x - r * 0.33f, m.y - r * 0.52f}, r * 0.3f, r * 0.15f, Paint::solid(withAlpha(white, 0.6f)));
}

// A coin lying flat: its edge, then its face, foreshortened.
void coinFlat(Canvas& c, Vec2 m, float rx, float ry) {
    // The edge is the same ellipse moved 3 pixels down and painted first, so the face hides all
    // but a thin strip of it.
    fillEllipse(c, {m.x, m.y + 4}, rx + 2, ry + 2, Paint::solid(outline));
    fillEllipse(c, {m.x, m.y + 3}, rx, ry, Paint::solid(goldDark));
    fillEllipse(c, m, rx + 2, ry + 2, Paint::solid(outline));
    fillEllipse(c, m, rx, ry, Paint::linear({m.x - rx, m.y - ry}, shade(gold, 0.35f), {m.x + rx, m.y + ry}, gold));
    fillEllipse(c, m, rx * 0.66f, ry * 0.6f, Paint::solid(withAlpha(goldDark, 0.35f)));
}

// A stack of flat coins whose bottom coin sits at `base`.
void coinStack(Canvas& c, Vec2 base, int count, float rx) {
    // Goes from the bottom up so that each coin covers part of the one below. Four coins on y = 74
    // put the top one at 74 - 18 = 56.
    for (int i = 0; i < count; ++i) coinFlat(c, {base.x, base.y - 6.0f * static_cast<float>(i)}, rx, rx * 0.36f);
}

// A cut gem like the kit's, centred on `m`, `s` pixels across.
void gemAt(Canvas& c, Vec2 m, float s) {
    const float k = s / 52.0f;  // the kit's gem is 52 pixels across
    // Corner points are written on a grid centred on (32, 32), which lands on m. At full size,
    // p(6, 26) is 26 pixels left of m and 6 above it.
    auto p = [&](float x, float y) { return Vec2{m.x + (x - 32) * k, m.y + (y - 32) * k}; };
    glow(c, m, 26 * k, magenta, 0.35f);
    fillPolygon(c, {p(18, 12), p(46, 12), p(58, 26), p(32, 56), p(6, 26)}, Paint::solid(outline));
    fillPolygon(c, {p(19, 14), p(45, 14), p(55, 26), p(32, 53), p(9, 26)},
                Paint::linear(p(0, 14), pink, p(0, 53), hex(0x9A1A7A)));
    // Four flat facets go over the body. The two on the right are not painted, so the body's
    // gradient shows there as the gem's other side.
    fillPolygon(c, {p(19, 14), p(45, 14), p(40, 26), p(24, 26)}, Paint::solid(shade(pink, 0.45f)));
    fillPolygon(c, {p(9, 26), p(24, 26), p(32, 53)}, Paint::solid(shade(magenta, -0.25f)));
    fillPolygon(c, {p(24, 26), p(40, 26), p(32, 53)}, Paint::solid(shade(magenta, 0.1f)));
    fillPolygon(c, {p(19, 14), p(24, 26), p(9, 26)}, Paint::solid(shade(pink, 0.2f)));
    sparkle(c, p(22, 18), 10 * k, white, 4, 0.0f, 0.8f);
}

Canvas coins() {
    Canvas c(kSize, kSize);
    glow(c, {48, 52}, 44, gold, 0.3f);
    coinStack(c, {34, 74}, 4, 22);
    coinStack(c, {64, 78}, 2, 20);
    // Painted after the stacks because it overlaps both: its rim reaches down to y = 70, and the
    // right stack's top coin is centred on 72.
    coinFace(c, {58, 48}, 20);
    sparkle(c, {24, 30}, 12, white, 4, 0.0f, 0.7f);
    return c;
}

Canvas gems() {
    Canvas c(kSize, kSize);
    glow(c, {48, 50}, 44, magenta, 0.25f);
    gemAt(c, {28, 58}, 34);
    gemAt(c, {70, 60}, 30);
    // The largest gem comes last so that it stands in front of the two smaller ones.
    gemAt(c, {48, 44}, 48);
    return c;
}

Canvas both() {
    Canvas c(kSize, kSize);
    glow(c, {48, 50}, 46, gold, 0.28f);
    coinStack(c, {36, 72}, 4, 24);
    coinFace(c, {30, 40}, 17);
    gemAt(c, {64, 56}, 42);
    sparkle(c, {78, 26}, 12, white, 4, 0.0f, 0.8f);
    return c;
}

// A day without pay: a dim, dashed slot with a small crescent, nothing that reads as a prize.
Canvas empty() {
    Canvas c(kSize, kSize);
    const Vec2 m{48, 48};
    // Sixteen steps of 22.5 degrees, each with a dash over its first half. A dash is a straight
    // line, but at about 6 pixels long the ring still looks round.
    for (int i = 0; i < 16; ++i) {
        const float a0 = 2 * kPi * static_cast<float>(i) / 16.0f;
        const float a1 = a0 + 2 * kPi / 32.0f;
        strokeLine(c, {m.x + std::cos(a0) * 32, m.y + std::sin(a0) * 32},
                   {m.x + std::cos(a1) * 32, m.y + std::sin(a1) * 32}, 5, Paint::solid(withAlpha(steel, 0.8f)));
    }
    fillCircle(c, m, 20, Paint::solid(withAlpha(steelDark, 0.9f)));
    // This disc covers most of the one before and leaves a crescent at the lower left. It is
    // paint, not a hole, so its own navy shows where it sticks out at the upper right.
    fillCircle(c, {m.x + 9, m.y - 6}, 17, Paint::solid(withAlpha(navy, 1.0f)));
    fillCircle(c, {70, 30}, 2.5f, Paint::solid(withAlpha(steelLight, 0.7f)));
    fillCircle(c, {26, 68}, 2, Paint::solid(withAlpha(steelLight, 0.5f)));
    return c;
}

// The day's card: a dark tile with a soft rim, sliced by the panel.
Canvas card(Color top, Color bottom, Color rim) {
    // The outer corners start 1 pixel in and have a radius of 16, so slices must be at least 17
    // pixels wide to keep the corners from being stretched.
    Canvas c(kSize, kSize);
    fillRoundRect(c, 1, 1, 94, 94, 16, Paint::solid(withAlpha(outline, 0.95f)));
    fillRoundRect(c, 3, 3, 90, 90, 14, Paint::linear({0, 3}, top, {0, 93}, bottom).withRim(-0.3f, 6.0f));
    strokeRoundRect(c, 3.5f, 3.5f, 89, 89, 13.5f, 2, Paint::solid(rim));
    fillRoundRect(c, 12, 6, 72, 2, 1, Paint::solid(withAlpha(white, 0.18f)));
    return c;
}

// The day that can be claimed glows from within.
Canvas highlight() {
    Canvas c(kSize, kSize);
    // Has the same rectangle and corner radius as the card's inner tile, so the two line up when
    // one is laid over the other. Change them together.
    fillRoundRect(c, 3, 3, 90, 90, 14, Paint::radial({48, 40}, 64, withAlpha(gold, 0.55f), withAlpha(orange, 0.15f)));
    strokeRoundRect(c, 5, 5, 86, 86, 12, 3, Paint::solid(withAlpha(yellow, 0.9f)));
    return c;
}

// The timer's border: a thick neon gold frame with light on its corners.
Canvas border() {
    Canvas c(kSize, kSize);
    // Three strokes from wide to narrow: a faint gold halo, a dark line, then bright gold that is
    // 1.5 pixels thinner and so leaves a dark edge on both sides.
    strokeRoundRect(c, 5, 5, 86, 86, 15, 9, Paint::solid(withAlpha(gold, 0.25f)));
    strokeRoundRect(c, 4, 4, 88, 88, 16, 5, Paint::solid(outline));
    strokeRoundRect(c, 4, 4, 88, 88, 16, 3.5f, Paint::linear({0, 4}, shade(yellow, 0.3f), {0, 92}, orange));
    for (Vec2 corner : {Vec2{10, 10}, Vec2{86, 10}, Vec2{10, 86}, Vec2{86, 86}})
        sparkle(c, corner, 9, white, 4, 0.0f, 0.8f);
    return c;
}

// A paying day's sparkle, gone once the day is claimed.
Canvas burst() {
    Canvas c(48, 48);
    glow(c, {24, 24}, 22, yellow, 0.6f);
    fillPolygon(c, starPolygon({24, 24}, 20, 6, 4), Paint::solid(withAlpha(white, 0.95f)));
    // Turned by pi / 4, half the step between four points, so the small yellow star fills the gaps
    // of the white one.
    fillPolygon(c, starPolygon({24, 24}, 12, 4, 4, kPi / 4), Paint::solid(withAlpha(yellow, 0.9f)));
    return c;
}

}  // namespace

Picture makeDailyPiece(DailyPiece piece, Rng&) {
    switch (piece) {
        case DailyPiece::Coins:
            return finish(coins());
        case DailyPiece::Gems:
            return finish(gems());
        case DailyPiece::Both:
            return finish(both());
        case DailyPiece::Empty:
            return finish(empty());
        case DailyPiece::Card:
            // Both cards come from the same painter and differ only in their three colours.
            return finish(card(shade(navy, 0.18f), withAlpha(night, 0.98f), withAlpha(steel, 0.55f)));
        case DailyPiece::CardGold:
            return finish(card(shade(plum, 0.1f), withAlpha(purple, 0.98f), withAlpha(gold, 0.9f)));
        case DailyPiece::Glow:
            return finish(highlight());
        case DailyPiece::Border:
            return finish(border());
        case DailyPiece::Burst:
            return finish(burst());
    }
    // A value without a case above gives a clear 8 by 8 picture, so the caller still gets a usable
    // image.
    return finish(Canvas(8, 8));
}

}  // namespace art
