/*
 * Builds a 64 by 64 badge in three layers: a tinted disc with glow and ring, a symbol, then a pale
 * gloss over both. The kind number picks the colour in one switch and the symbol in another, so
 * the two must stay in step. Coordinates are fixed canvas pixels around (32, 32) with y pointing
 * down, so a new canvas size means redrawing the symbols.
 */
#include "art/PickupArt.h"

#include <algorithm>

#include "art/Canvas.h"
#include "art/DroneArt.h"
#include "art/Effects.h"
#include "art/FoodArt.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace palette;

Color kindColor(int kind) {
    switch (kind) {
    case 0: return orange;
    case 1: return cyan;
    case 2: return lime;
    case 3: return yellow;
    case 4: return hex(0xFF8A4A);
    case 5: return hex(0xFFE9A0);
    case 6: return hex(0xFFB347);
    default: return teal;
    }
}

void badge(Canvas& c, Color k) {
    const Vec2 m{32, 32};
    glow(c, m, 32, k, 0.55f);
    fillCircle(c, m, 26, Paint::solid(outline));
    fillCircle(c, m, 24, Paint::radial({32, 26}, 28, shade(k, -0.55f), night));
    // The band spans radius 22 to 25: it hides the edge of the 24 pixel face and leaves one pixel
    // of the dark disc as an outline.
    fillRing(c, m, 23.5f, 3.0f, Paint::linear({0, 8}, shade(k, 0.5f), {0, 56}, shade(k, -0.2f)));
}

void gloss(Canvas& c) { fillEllipse(c, {32, 17}, 14, 5, Paint::solid(withAlpha(white, 0.16f))); }

// A round with a pointed nose, so two of them never read as a pause sign.
void bullet(Canvas& c, Vec2 at, float h, Color k) {
    // Half the width: h = 30 gives 5.1, so the pair centred on x = 25 and x = 39 keeps a gap of
    // about 4 pixels.
    const float w = h * 0.17f;
    const float top = at.y - h * 0.5f;
    fillPolygon(c, {{at.x, top}, {at.x + w, top + h * 0.32f}, {at.x + w, at.y + h * 0.5f}, {at.x - w, at.y + h * 0.5f}, {at.x - w, top + h * 0.32f}},
                Paint::linear({at.x - w, 0}, shade(k, 0.5f), {at.x + w, 0}, shade(k, -0.3f)).withRim(0.3f, 1.5f));
    fillRoundRect(c, at.x - w - 1.0f, at.y + h * 0.32f, w * 2.0f + 2.0f, h * 0.1f, 1.0f, Paint::solid(shade(k, -0.5f)));
}

void icon(Canvas& c, int kind, Rng& rng) {
    const Color k = kindColor(kind);
    const Paint bright = Paint::linear({0, 14}, shade(k, 0.5f), {0, 50}, k).withRim(0.3f, 1.5f);
    switch (kind) {
    case 0: // up arrow with a plus
        fillPolygon(c, {{30, 12}, {44, 28}, {36, 28}, {36, 48}, {24, 48}, {24, 28}, {16, 28}}, bright);
        fillRoundRect(c, 40, 38, 12, 4, 1.5f, Paint::solid(white));
        fillRoundRect(c, 44, 34, 4, 12, 1.5f, Paint::solid(white));
        break;
    case 1: // shield emblem
        fillPolygon(c, {{32, 12}, {47, 18}, {45, 36}, {32, 51}, {19, 36}, {17, 18}}, bright);
        fillPolygon(c, {{32, 17}, {42, 21}, {41, 34}, {32, 45}}, Paint::solid(withAlpha(white, 0.35f)));
        break;
    case 2: // two bullets side by side
        bullet(c, {25, 33}, 30, k);
        bullet(c, {39, 33}, 30, k);
        break;
    case 3: // lightning bolt
        // The glow goes down first so that it stays behind the bolt.
        glow(c, {32, 32}, 18, violet, 0.8f);
        fillPolygon(c, {{36, 10}, {22, 35}, {31, 35}, {27, 54}, {43, 27}, {34, 27}, {39, 10}}, bright);
        break;
    // The bombs use the same food painters, so a change there shows here too.
    case 4: paintPatty(c, {32, 34}, 40); break;
    case 5: paintMayyo(c, {32, 34}, 40); break;
    case 6: paintBurger(c, {32, 34}, 40); break;
    default: { // a pair of helper drones
        paintHelperDrone(c, Frame{21, 10, 0.34f}, rng);
        paintHelperDrone(c, Frame{43, 10, 0.34f}, rng);
        fillRoundRect(c, 28, 48, 8, 3, 1.0f, Paint::solid(white));
        fillRoundRect(c, 30.5f, 45.5f, 3, 8, 1.0f, Paint::solid(white));
        break;
    }
    }
}

} // namespace

Picture makePickup(int kind, Rng& rng) {
    // Out-of-range kinds fall back to the nearest valid one: -3 becomes 0 and 12 becomes 7.
    const int k = std::clamp(kind, 0, kPickupKinds - 1);
    Canvas c(64, 64);
    badge(c, kindColor(k));
    icon(c, k, rng);
    gloss(c);
    // About 91 pixels per unit, which makes the badge 0.7 world units wide.
    return c.toPicture(64.0f / 0.7f);
}

} // namespace art
