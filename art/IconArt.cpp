/*
 * Draws each menu icon as a symbol on a shared round disc. The requested icon selects one painter,
 * which starts from a disc in its own colour, adds shapes from back to front and returns the
 * canvas for conversion to a picture. Symbols are mostly white, with details in gold or in a
 * darker shade of the disc. No randomness is used, so an icon's drawing depends on its kind alone.
 */
#include "art/IconArt.h"

#include <cmath>

#include "art/Canvas.h"
#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace palette;

// The symbols below use literal pixel positions on this 96-pixel square, so changing the size
// means redrawing them too. At 100 pixels per unit an icon is 0.96 units wide.
constexpr int kSize = 96;
constexpr Vec2 kMid{48, 48};
constexpr float kPi = 3.14159265f;

// The disc every icon sits on: dark rim, a top-lit gradient of the icon's colour, a neon ring.
Canvas disc(Color base) {
    Canvas c(kSize, kSize);
    fillCircle(c, kMid, 45, Paint::solid(outline));
    // The gradient runs from 6 to 90 because those are the top and bottom of this circle: 48 - 42
    // and 48 + 42.
    fillCircle(c, kMid, 42, Paint::linear({0, 6}, shade(base, 0.3f), {0, 90}, shade(base, -0.5f)).withRim(0.3f, 4.0f));
    fillRing(c, kMid, 41, 2.5f, Paint::solid(withAlpha(shade(base, 0.6f), 0.9f)));
    fillEllipse(c, {38, 24}, 18, 8, Paint::solid(withAlpha(white, 0.22f)));
    return c;
}

// The paint is built on the first call and then shared by reference.
const Paint& glyph() {
    static const Paint p = Paint::solid(white);
    return p;
}

Canvas home() {
    Canvas c = disc(sky);
    fillPolygon(c, {{48, 22}, {74, 46}, {66, 46}, {66, 72}, {30, 72}, {30, 46}, {22, 46}}, glyph());
    fillRoundRect(c, 42, 54, 12, 18, 2, Paint::solid(shade(sky, -0.4f)));
    return c;
}

Canvas back() {
    Canvas c = disc(sky);
    fillPolygon(c, {{24, 48}, {46, 28}, {46, 40}, {72, 40}, {72, 56}, {46, 56}, {46, 68}}, glyph());
    return c;
}

Canvas close() {
    Canvas c = disc(alarm);
    strokeLine(c, {32, 32}, {64, 64}, 10, glyph());
    strokeLine(c, {64, 32}, {32, 64}, 10, glyph());
    return c;
}

Canvas hangar() {
    Canvas c = disc(violet);
    // A small fighter seen from above.
    fillPolygon(c, {{48, 18}, {54, 40}, {76, 58}, {76, 66}, {54, 60}, {52, 74}, {58, 80}, {38, 80}, {44, 74},
                    {42, 60}, {20, 66}, {20, 58}, {42, 40}},
                glyph());
    fillEllipse(c, {48, 42}, 4, 7, Paint::solid(shade(violet, -0.3f)));
    return c;
}

Canvas store() {
    Canvas c = disc(orange);
    // A cart: basket, handle, wheels.
    fillPolygon(c, {{26, 34}, {74, 34}, {68, 60}, {32, 60}}, glyph());
    strokeLine(c, {16, 26}, {26, 26}, 6, glyph());
    strokeLine(c, {26, 26}, {33, 62}, 6, glyph());
    fillCircle(c, {36, 72}, 6, glyph());
    fillCircle(c, {64, 72}, 6, glyph());
    for (float x : {40.0f, 50.0f, 60.0f}) strokeLine(c, {x, 38}, {x - 1, 56}, 3, Paint::solid(shade(orange, -0.3f)));
    return c;
}

Canvas daily() {
    Canvas c = disc(green);
    // A calendar page with a tick on it.
    fillRoundRect(c, 24, 28, 48, 46, 6, glyph());
    // Left, top, width and corner radius repeat the page's, so the band's upper corners follow the
    // page's edge.
    fillRoundRect(c, 24, 28, 48, 12, 6, Paint::solid(alarm));
    fillRoundRect(c, 32, 20, 6, 14, 3, glyph());
    fillRoundRect(c, 58, 20, 6, 14, 3, glyph());
    strokePolygon(c, {{34, 57}, {44, 66}, {62, 47}}, 6, Paint::solid(greenDark), false);
    return c;
}

Canvas gift() {
    Canvas c = disc(magenta);
    fillRoundRect(c, 24, 44, 48, 32, 4, glyph());
    fillRoundRect(c, 20, 34, 56, 12, 4, glyph());
    // The ribbon starts at the lid's top, 34, and ends at the box's bottom, 44 + 32 = 76.
    fillRoundRect(c, 44, 34, 8, 42, 1, Paint::solid(gold));
    // The two loops of the bow meet on the centre line: 38 + 10 and 58 - 10 are both 48.
    fillEllipse(c, {38, 28}, 10, 6, Paint::solid(gold));
    fillEllipse(c, {58, 28}, 10, 6, Paint::solid(gold));
    return c;
}

Canvas video() {
    Canvas c = disc(teal);
    // A screen with a play triangle.
    fillRoundRect(c, 20, 28, 56, 40, 7, glyph());
    fillPolygon(c, {{42, 38}, {58, 48}, {42, 58}}, Paint::solid(shade(teal, -0.45f)));
    fillRoundRect(c, 38, 70, 20, 5, 2, glyph());
    return c;
}

Canvas profile() {
    Canvas c = disc(sky);
    fillCircle(c, {48, 36}, 13, glyph());
    // Shoulders: the top half of a disc, cut flat where the disc's rim would hide it.
    Polygon shoulders;
    for (int i = 0; i <= 16; ++i) {
        // Half a turn goes from (22,76) over the top at (48,54) to (74,76), and the closing edge
        // makes the flat base. The head ends at 36 + 13 = 49, which leaves a 5-pixel neck gap.
        const float a = kPi * static_cast<float>(i) / 16.0f;
        shoulders.push_back({48 - std::cos(a) * 26, 76 - std::sin(a) * 22});
    }
    fillPolygon(c, shoulders, glyph());
    return c;
}

Canvas settings() {
    Canvas c = disc(steelDark);
    Polygon cog;
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(teeth * 4);
        // Each tooth takes four points, two on the outer radius and two on the inner, which gives
        // 32 points spaced 11.25 degrees apart.
        const float r = (i % 4 < 2) ? 30.0f : 22.0f;
        cog.push_back({48 + std::cos(a) * r, 48 + std::sin(a) * r});
    }
    fillPolygon(c, cog, glyph());
    // The hole is painted in the disc's base colour, not cut out, so it must change along with the
    // colour passed to disc.
    fillCircle(c, kMid, 9, Paint::solid(steelDark));
    return c;
}

Canvas map() {
    Canvas c = disc(indigo);
    // A planet with a ring and a flag on it.
    fillCircle(c, {44, 54}, 18, glyph());
    fillEllipse(c, {44, 56}, 30, 7, Paint::solid(withAlpha(cyan, 0.9f)));
    // This smaller disc repaints the middle of the ring, leaving its ends visible at the sides; it
    // has to come after the ring.
    fillCircle(c, {44, 52}, 14, glyph());
    strokeLine(c, {58, 20}, {58, 40}, 4, glyph());
    fillPolygon(c, {{58, 20}, {74, 25}, {58, 30}}, Paint::solid(gold));
    return c;
}

Canvas play() {
    Canvas c = disc(green);
    // The corners average x = 49.3, close to the disc's centre, so the triangle looks balanced
    // although it reaches further right than left.
    fillPolygon(c, {{38, 26}, {72, 48}, {38, 70}}, glyph());
    return c;
}

Canvas upgrade() {
    Canvas c = disc(gold);
    fillPolygon(c, {{48, 20}, {72, 46}, {58, 46}, {58, 74}, {38, 74}, {38, 46}, {24, 46}}, glyph());
    return c;
}

// A round arrow about a play mark: keep this run to watch again.
Canvas replay() {
    Canvas c = disc(magenta);
    Polygon arc;
    const int steps = 24;
    for (int i = 0; i <= steps; ++i) {
        // The angle runs from -0.35 pi to 1.2 pi, about 279 degrees, and increases clockwise
        // because y points down.
        const float a = kPi * (-0.35f + 1.55f * static_cast<float>(i) / static_cast<float>(steps));
        arc.push_back({48 + std::cos(a) * 26, 48 + std::sin(a) * 26});
    }
    strokePolygon(c, arc, 7, glyph(), false);
    // The arrow's head at the arc's open end, pointing on round the circle.
    const float end = kPi * 1.2f;
    const Vec2 tip{48 + std::cos(end) * 26, 48 + std::sin(end) * 26};
    // The derivative of the circle at that angle: a unit vector in the direction the arc was
    // travelling, so the head continues clockwise.
    const Vec2 along{-std::sin(end), std::cos(end)};
    const Vec2 out{std::cos(end), std::sin(end)};
    fillPolygon(c,
                {{tip.x + along.x * 12, tip.y + along.y * 12},
                 {tip.x + out.x * 11, tip.y + out.y * 11},
                 {tip.x - out.x * 11, tip.y - out.y * 11}},
                glyph());
    fillPolygon(c, {{42, 37}, {58, 48}, {42, 59}}, glyph());
    return c;
}

} // namespace

Picture makeIcon(Icon icon, Rng&) {
    // The switch has no default, so a compiler that warns about unhandled enum values can point
    // out a new icon without a painter.
    Canvas c = [icon] {
        switch (icon) {
        case Icon::Home: return home();
        case Icon::Back: return back();
        case Icon::Close: return close();
        case Icon::Hangar: return hangar();
        case Icon::Store: return store();
        case Icon::Daily: return daily();
        case Icon::Gift: return gift();
        case Icon::Video: return video();
        case Icon::Profile: return profile();
        case Icon::Settings: return settings();
        case Icon::Map: return map();
        case Icon::Play: return play();
        case Icon::Upgrade: return upgrade();
        case Icon::Replay: return replay();
        }
        // Reached only by a value outside the enum; it yields a small canvas with nothing drawn on
        // it.
        return Canvas(8, 8);
    }();
    return c.toPicture(100.0f);
}

} // namespace art
