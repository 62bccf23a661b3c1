/*
 * Paints the pieces of the user interface. makeUiPiece picks a builder by enum value, the builder
 * fills a canvas of its own size and returns it, and finish turns that into a Picture. Builders
 * share no state, but inside one the order matters: typically a dark backing goes down first, then
 * a slightly smaller body that leaves the backing as a rim, then highlights and symbols.
 */
#include "art/UiArt.h"

#include <cmath>

#include "art/Canvas.h"
#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace palette;

// Every UI piece is drawn at 100 pixels per unit.
Picture finish(const Canvas& c) { return c.toPicture(100.0f); }

Canvas panel() {
    Canvas c(128, 128);
    fillRoundRect(c, 2, 2, 124, 124, 22, Paint::solid(withAlpha(outline, 0.9f)));
    fillRoundRect(c, 4, 4, 120, 120, 20, Paint::linear({0, 4}, withAlpha(indigo, 0.95f), {0, 124}, withAlpha(night, 0.95f)).withRim(-0.35f, 10.0f));
    // The neon border: a bright line with a soft light inside it.
    strokeRoundRect(c, 9, 9, 110, 110, 15, 6, Paint::solid(withAlpha(cyan, 0.18f)));
    // 3 wide and centred at 5.5, the line covers 4 to 7, so its outer side meets the body's edge
    // at 4. Its radius is the body's 20 less the same 1.5, which keeps the corners concentric. It
    // follows the soft band, which covers 6 to 12, so that it stays crisp where they overlap.
    strokeRoundRect(c, 5.5f, 5.5f, 117, 117, 18.5f, 3, Paint::solid(cyan));
    fillRoundRect(c, 14, 9, 100, 3, 1.5f, Paint::solid(withAlpha(white, 0.25f)));
    return c;
}

// Backing and body share the top edge at y = 3, but the backing runs to 63 and the body stops at
// 59. The 4 dark pixels below make the button look raised.
Canvas button(Color base) {
    Canvas c(192, 64);
    fillRoundRect(c, 1, 3, 190, 60, 22, Paint::solid(withAlpha(outline, 0.9f)));
    fillRoundRect(c, 3, 3, 186, 56, 20, Paint::linear({0, 3}, shade(base, 0.25f), {0, 59}, shade(base, -0.45f)).withRim(0.3f, 5.0f));
    fillRoundRect(c, 10, 6, 172, 20, 10, Paint::linear({0, 6}, withAlpha(white, 0.45f), {0, 26}, withAlpha(white, 0.05f)));
    fillRoundRect(c, 3, 52, 186, 7, 3, Paint::solid(withAlpha(shade(base, -0.6f), 0.6f)));
    return c;
}

Canvas coin() {
    Canvas c(64, 64);
    const Vec2 m{32, 32};
    fillCircle(c, m, 29, Paint::solid(outline));
    fillCircle(c, m, 27, Paint::linear({14, 8}, shade(gold, 0.4f), {50, 56}, goldDark));
    fillRing(c, m, 21, 2.5f, Paint::solid(withAlpha(goldDark, 0.8f)));
    fillPolygon(c, starPolygon({32, 33}, 14, 6, 5), Paint::linear({0, 19}, shade(gold, 0.5f), {0, 47}, goldDark).withRim(0.3f, 1.5f));
    fillEllipse(c, {23, 18}, 8, 4, Paint::solid(withAlpha(white, 0.6f)));
    return c;
}

Canvas gem() {
    Canvas c(64, 64);
    const Polygon outer = {{18, 12}, {46, 12}, {58, 26}, {32, 56}, {6, 26}};
    glow(c, {32, 32}, 30, magenta, 0.4f);
    fillPolygon(c, translated(outer, {0, 0}), Paint::solid(outline));
    fillPolygon(c, {{19, 14}, {45, 14}, {55, 26}, {32, 53}, {9, 26}}, Paint::linear({0, 14}, pink, {0, 53}, hex(0x9A1A7A)));
    // The facets share corners with each other and the body, so a moved point has to move in every
    // polygon that uses it. On the right no facets are painted and the body's gradient shows.
    fillPolygon(c, {{19, 14}, {45, 14}, {40, 26}, {24, 26}}, Paint::solid(shade(pink, 0.45f)));
    fillPolygon(c, {{9, 26}, {24, 26}, {32, 53}}, Paint::solid(shade(magenta, -0.25f)));
    fillPolygon(c, {{24, 26}, {40, 26}, {32, 53}}, Paint::solid(shade(magenta, 0.1f)));
    fillPolygon(c, {{19, 14}, {24, 26}, {9, 26}}, Paint::solid(shade(pink, 0.2f)));
    sparkle(c, {22, 18}, 10, white, 4, 0.0f, 0.8f);
    return c;
}

Canvas star(bool filled) {
    Canvas c(64, 64);
    const Polygon s = starPolygon({32, 34}, 29, 13, 5);
    fillPolygon(c, starPolygon({32, 34}, 31, 15, 5), Paint::solid(outline));
    if (filled) {
        glow(c, {32, 34}, 32, gold, 0.35f);
        fillPolygon(c, s, Paint::linear({0, 6}, shade(yellow, 0.3f), {0, 60}, goldDark).withRim(0.35f, 3.0f));
        fillPolygon(c, starPolygon({30, 30}, 10, 5, 5), Paint::solid(withAlpha(white, 0.35f)));
    } else {
        fillPolygon(c, s, Paint::linear({0, 6}, steelDark, {0, 60}, navy).withRim(-0.3f, 3.0f));
    }
    return c;
}

Canvas tick() {
    Canvas c(64, 64);
    const Polygon path = {{14, 33}, {27, 46}, {51, 18}};
    // Stroking one path 14 and then 9 wide leaves a dark border of 2.5 on each side. The false
    // keeps it open; closed, it would gain a line from (51, 18) back to (14, 33).
    strokePolygon(c, path, 14, Paint::solid(outline), false);
    strokePolygon(c, path, 9, Paint::linear({0, 18}, shade(green, 0.3f), {0, 46}, greenDark), false);
    return c;
}

Canvas plus() {
    Canvas c(64, 64);
    fillCircle(c, {32, 32}, 28, Paint::solid(outline));
    fillCircle(c, {32, 32}, 26, Paint::linear({0, 6}, shade(green, 0.3f), {0, 58}, greenDark).withRim(0.3f, 3.0f));
    fillRoundRect(c, 16, 28, 32, 8, 3, Paint::solid(white));
    fillRoundRect(c, 28, 16, 8, 32, 3, Paint::solid(white));
    return c;
}

Canvas lock() {
    Canvas c(64, 64);
    Polygon arc;
    for (int i = 0; i <= 16; ++i) {
        // Half a turn in 16 steps, left to right over the top: i = 0 gives (20, 28), i = 8 gives
        // (32, 14) and i = 16 gives (44, 28).
        const float a = 3.14159265f * static_cast<float>(i) / 16.0f;
        arc.push_back({32.0f - std::cos(a) * 12.0f, 28.0f - std::sin(a) * 14.0f});
    }
    // The legs go at opposite ends of the list because the stroke follows the points in order.
    // They reach y = 30, below the body's top at 27, so the body hides the open ends.
    arc.insert(arc.begin(), Vec2{20, 30});
    arc.push_back({44, 30});
    strokePolygon(c, arc, 9, Paint::solid(outline), false);
    strokePolygon(c, arc, 5, Paint::linear({0, 12}, steelLight, {0, 30}, steel), false);
    fillRoundRect(c, 12, 27, 40, 31, 6, Paint::solid(outline));
    fillRoundRect(c, 14, 29, 36, 27, 5, Paint::linear({0, 29}, shade(gold, 0.2f), {0, 56}, goldDark).withRim(0.3f, 3.0f));
    fillCircle(c, {32, 39}, 4, Paint::solid(outline));
    fillRoundRect(c, 30, 40, 4, 9, 1.5f, Paint::solid(outline));
    return c;
}

Canvas pause() {
    Canvas c(64, 64);
    fillCircle(c, {32, 32}, 29, Paint::solid(outline));
    fillCircle(c, {32, 32}, 27, Paint::linear({0, 5}, shade(sky, 0.1f), {0, 59}, indigo).withRim(0.3f, 3.0f));
    fillRing(c, {32, 32}, 26, 2.0f, Paint::solid(cyan));
    fillRoundRect(c, 21, 19, 8, 26, 2.5f, Paint::solid(white));
    fillRoundRect(c, 35, 19, 8, 26, 2.5f, Paint::solid(white));
    return c;
}

Canvas pip() {
    Canvas c(24, 24);
    glow(c, {12, 12}, 12, cyan, 0.6f);
    fillRoundRect(c, 8, 3, 8, 18, 4, Paint::linear({0, 3}, white, {0, 21}, cyan));
    return c;
}

Canvas banner(Color line, Color fill, bool hazard) {
    Canvas c(512, 96);
    for (int y = 12; y < 84; ++y) {
        for (int x = 0; x < 512; ++x) {
            // Fades out at both ends so the strip sits on any screen width.
            const float edge = smoothstep(0.0f, 110.0f, static_cast<float>(std::min(x, 511 - x)));
            Color k = mix(fill, shade(fill, -0.5f), std::fabs(static_cast<float>(y) - 48.0f) / 36.0f);
            // Whole-number division cuts x + y into bands of 14, and the even ones turn yellow,
            // which slants the stripes. At y = 20, x = 203 gives 15 and stays plain, while x = 204
            // gives 16 and is striped. This touches just the outer 10 rows on each side.
            if (hazard && ((x + y) / 14) % 2 == 0 && (y < 22 || y > 73)) k = mix(k, yellow, 0.8f);
            c.blend(x, y, k, 0.88f * edge, Blend::Over);
        }
    }
    for (float y : {12.0f, 82.0f}) {
        for (int x = 0; x < 512; ++x) {
            const float edge = smoothstep(0.0f, 140.0f, static_cast<float>(std::min(x, 511 - x)));
            // For y = 12, rows 12 and 13 are solid, and rows 11 and 14 get a fainter added light
            // that softens the line.
            c.blend(x, static_cast<int>(y), line, edge, Blend::Over);
            c.blend(x, static_cast<int>(y) + 1, line, edge, Blend::Over);
            c.blend(x, static_cast<int>(y) - 1, line, 0.4f * edge, Blend::Add);
            c.blend(x, static_cast<int>(y) + 2, line, 0.4f * edge, Blend::Add);
        }
    }
    // Chevrons pointing inwards frame the title.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            // The sets mirror about x = 256: 96, 112, 128 against 416, 400, 384. Alpha grows with
            // i from 0.4 to 0.8, so the chevrons nearest the middle are the strongest.
            const float x = side == 0 ? 96.0f + 16.0f * static_cast<float>(i) : 416.0f - 16.0f * static_cast<float>(i);
            const float dir = side == 0 ? 1.0f : -1.0f;
            strokePolygon(c, {{x, 34}, {x + 10 * dir, 48}, {x, 62}}, 4, Paint::solid(withAlpha(line, 0.4f + 0.2f * static_cast<float>(i))), false);
        }
    }
    return c;
}

Canvas sliderBar() {
    Canvas c(256, 24);
    // Each radius is half its height, 9 of 18 here and 7 of 14 below, which makes the ends half
    // circles.
    fillRoundRect(c, 1, 3, 254, 18, 9, Paint::solid(outline));
    fillRoundRect(c, 3, 5, 250, 14, 7, Paint::linear({0, 5}, night, {0, 19}, indigo));
    strokeRoundRect(c, 3, 5, 250, 14, 7, 1.5f, Paint::solid(withAlpha(cyan, 0.8f)));
    return c;
}

Canvas sliderKnob() {
    Canvas c(48, 48);
    glow(c, {24, 24}, 24, cyan, 0.6f);
    fillCircle(c, {24, 24}, 16, Paint::solid(outline));
    fillCircle(c, {24, 24}, 14, Paint::radial({20, 19}, 16, white, cyan).withRim(0.3f, 2.0f));
    return c;
}

} // namespace

Picture makeUiPiece(UiPiece piece, Rng&) {
    switch (piece) {
    case UiPiece::Panel: return finish(panel());
    case UiPiece::Button: return finish(button(hex(0x5A4AE0)));
    case UiPiece::ButtonGreen: return finish(button(green));
    case UiPiece::ButtonRed: return finish(button(alarm));
    case UiPiece::Coin: return finish(coin());
    case UiPiece::Gem: return finish(gem());
    case UiPiece::Star: return finish(star(true));
    case UiPiece::StarEmpty: return finish(star(false));
    case UiPiece::Tick: return finish(tick());
    case UiPiece::Plus: return finish(plus());
    case UiPiece::Lock: return finish(lock());
    case UiPiece::Pause: return finish(pause());
    case UiPiece::Pip: return finish(pip());
    case UiPiece::WaveBanner: return finish(banner(cyan, indigo, false));
    case UiPiece::BossBanner: return finish(banner(red, alarmDark, true));
    case UiPiece::White: {
        Canvas c(8, 8);
        c.clear(white);
        return finish(c);
    }
    case UiPiece::SliderBar: return finish(sliderBar());
    case UiPiece::SliderKnob: return finish(sliderKnob());
    }
    // Reached just for a value with no case above; the caller still gets a picture, made from an
    // unpainted canvas.
    return finish(Canvas(8, 8));
}

} // namespace art
