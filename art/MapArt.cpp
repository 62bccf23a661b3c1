/*
 * Draws the pieces of the planet map: round nodes, a boss version, a halo, a trail dot and a small
 * badge. The requested piece picks a painter that layers shapes on its own canvas, and all results
 * are converted at the same scale, so their pixel sizes compare directly. The boss node is an
 * ordinary node in alarm colours with teeth added on top.
 */
#include "art/MapArt.h"

#include <cmath>

#include "art/Canvas.h"
#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace palette;

Picture finish(const Canvas& c) { return c.toPicture(100.0f); }

// A glassy round badge: dark rim, a gradient body, a neon ring and a soft highlight.
Canvas node(Color top, Color bottom, Color ring) {
    Canvas c(128, 128);
    const Vec2 m{64, 64};
    glow(c, m, 64, ring, 0.35f);
    fillCircle(c, m, 54, Paint::solid(outline));
    fillCircle(c, m, 51, Paint::linear({0, 14}, top, {0, 114}, bottom).withRim(0.35f, 8.0f));
    fillRing(c, m, 47, 3.0f, Paint::solid(withAlpha(ring, 0.9f)));
    fillRing(c, m, 42, 2.0f, Paint::solid(withAlpha(ring, 0.2f)));
    fillEllipse(c, {64, 36}, 30, 12, Paint::solid(withAlpha(white, 0.22f)));
    return c;
}

Canvas bossNode() {
    Canvas c = node(shade(alarm, 0.15f), alarmDark, orange);
    // Hazard teeth round the rim mark the fight at the end of the planet's run.
    for (int i = 0; i < 12; ++i) {
        const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 12.0f;
        const Vec2 dir{std::cos(a), std::sin(a)};
        // The tips reach radius 62, two pixels inside the canvas edge at 64, and the bases sit on
        // the dark rim at 52.
        const Vec2 tip{64 + dir.x * 62, 64 + dir.y * 62};
        // The direction turned by a quarter circle and scaled to 6, which makes each tooth 12
        // pixels wide at its base.
        const Vec2 side{-dir.y * 6, dir.x * 6};
        const Vec2 base{64 + dir.x * 52, 64 + dir.y * 52};
        fillPolygon(c, {{base.x + side.x, base.y + side.y}, tip, {base.x - side.x, base.y - side.y}},
                    Paint::solid(withAlpha(yellow, 0.9f)));
    }
    return c;
}

Canvas halo() {
    Canvas c(160, 160);
    const Vec2 m{80, 80};
    // The light falls off outwards only, so whatever sits inside the ring keeps its colours.
    for (int i = 0; i < 12; ++i) {
        // Opacity drops from 0.28 at radius 67 to about 0.02 at radius 80.2, so the glow has all
        // but faded where it meets the canvas edge at 80.
        const float t = static_cast<float>(i) / 12.0f;
        fillRing(c, m, 67.0f + 1.2f * static_cast<float>(i), 1.4f, Paint::solid(withAlpha(gold, 0.28f * (1.0f - t))));
    }
    // At radius 64 this ring clears the node's rim, which ends at 54.
    fillRing(c, m, 64, 5.0f, Paint::solid(gold));
    fillRing(c, m, 60, 1.5f, Paint::solid(withAlpha(yellow, 0.6f)));
    // Four sparks on the ring, as a beacon.
    for (int i = 0; i < 4; ++i) {
        // The angles are 45, 135, 225 and 315 degrees, which puts the sparks on the diagonals.
        const float a = 3.14159265f * (0.25f + 0.5f * static_cast<float>(i));
        sparkle(c, {80 + std::cos(a) * 64, 80 + std::sin(a) * 64}, 12, white, 4, 0.0f, 0.9f);
    }
    return c;
}

Canvas trailDot() {
    Canvas c(32, 32);
    glow(c, {16, 16}, 16, cyan, 0.5f);
    fillCircle(c, {16, 16}, 6, Paint::solid(outline));
    // The gradient's centre is up and left of the dot's own, so the dot looks like a lit bead.
    fillCircle(c, {16, 16}, 4.5f, Paint::radial({14, 14}, 6, white, cyan));
    return c;
}

Canvas badge() {
    Canvas c(64, 64);
    fillCircle(c, {32, 32}, 30, Paint::solid(outline));
    // The gradient ends match the circle's top and bottom: 32 - 28 = 4 and 32 + 28 = 60.
    fillCircle(c, {32, 32}, 28, Paint::linear({0, 4}, shade(sky, 0.1f), {0, 60}, indigo).withRim(0.3f, 3.0f));
    fillRing(c, {32, 32}, 27, 2.0f, Paint::solid(cyan));
    return c;
}

}  // namespace

Picture makeMapPiece(MapPiece piece, Rng&) {
    switch (piece) {
        case MapPiece::Node:
            return finish(node(shade(sky, 0.1f), indigo, cyan));
        case MapPiece::BossNode:
            return finish(bossNode());
        case MapPiece::Halo:
            return finish(halo());
        case MapPiece::TrailDot:
            return finish(trailDot());
        case MapPiece::Badge:
            return finish(badge());
    }
    // A value outside the enum still gets a picture, made from an 8 by 8 canvas with nothing drawn
    // on it.
    return finish(Canvas(8, 8));
}

}  // namespace art
