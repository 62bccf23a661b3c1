/*
 * Paints one portrait on a 128 by 128 canvas. The index picks a look, and its kind selects how the
 * head is drawn over the shoulders; the result is cut to a circle, laid on a separately painted
 * disc and finished with a ring. Later shapes cover earlier ones, so the order of the calls is the
 * layering and can't be changed freely.
 */
#include "art/AvatarArt.h"

#include <algorithm>

#include "art/Canvas.h"
#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace palette;

// The colours and head shape of one portrait. The visor colour also serves as the eye colour of
// kind 2, and kinds without a case of their own in makeAvatar share the pilot head.
struct AvatarLook {
    Color frame;
    Color helmet;
    Color visor;
    int kind; // 0 helmet, 1 helmet with antenna, 2 alien, 3 striped helmet, 4 robot, 5 cat-ear helmet
};

AvatarLook avatarLook(int index) {
    switch (index) {
    case 0: return {cyan, hex(0xE8EEFF), sky, 0};
    case 1: return {pink, hex(0xFF9AD8), violet, 1};
    case 2: return {lime, hex(0x7AE05A), hex(0x101830), 2};
    case 3: return {orange, hex(0xFFB05A), cyan, 3};
    case 4: return {red, steel, red, 4};
    default: return {violet, hex(0xB89AFF), pink, 5};
    }
}

// Three ellipses from back to front: a dark border 3 pixels wider, the glass shaded from top to
// bottom, and a highlight up and to the left. For the call with centre (64, 62) and radii 24 and
// 15, the highlight sits at about (55.6, 56.8).
void visor(Canvas& c, Vec2 m, float rx, float ry, Color k) {
    fillEllipse(c, m, rx + 3, ry + 3, Paint::solid(outline));
    fillEllipse(c, m, rx, ry, Paint::linear({m.x, m.y - ry}, shade(k, 0.4f), {m.x, m.y + ry}, shade(k, -0.6f)));
    fillEllipse(c, {m.x - rx * 0.35f, m.y - ry * 0.35f}, rx * 0.3f, ry * 0.22f, Paint::solid(withAlpha(white, 0.7f)));
}

} // namespace

Picture makeAvatar(int index, Rng&) {
    // An index out of range takes the nearest portrait: -3 gives 0 and 9 gives 5.
    const AvatarLook k = avatarLook(std::clamp(index, 0, kAvatarCount - 1));
    Canvas c(128, 128);
    const Vec2 m{64, 64};
    glow(c, {64, 50}, 50, k.frame, 0.25f);
    // Shoulders first, then the head over them.
    fillEllipse(c, {64, 122}, 44, 26, Paint::linear({0, 96}, shade(k.helmet, -0.2f), {0, 128}, shade(k.helmet, -0.6f)).withRim(0.3f, 4.0f));
    // The gradient is placed in canvas coordinates, not relative to a shape, so the head and the
    // ears that share this paint look lit from one spot at the upper left.
    const Paint helmet = Paint::radial({52, 40}, 50, shade(k.helmet, 0.35f), shade(k.helmet, -0.4f)).withRim(0.35f, 5.0f);
    switch (k.kind) {
    case 2: // alien: big head, huge eyes, no helmet
        fillEllipse(c, {64, 60}, 30, 36, helmet);
        fillEllipse(c, {51, 60}, 10, 13, Paint::solid(k.visor));
        fillEllipse(c, {77, 60}, 10, 13, Paint::solid(k.visor));
        fillCircle(c, {48, 56}, 3, Paint::solid(white));
        fillCircle(c, {74, 56}, 3, Paint::solid(white));
        strokeLine(c, {56, 84}, {72, 84}, 2.5f, Paint::solid(shade(k.helmet, -0.6f)));
        strokeLine(c, {50, 28}, {40, 12}, 3, Paint::solid(k.helmet));
        strokeLine(c, {78, 28}, {88, 12}, 3, Paint::solid(k.helmet));
        glow(c, {40, 12}, 8, lime, 0.9f);
        glow(c, {88, 12}, 8, lime, 0.9f);
        break;
    case 4: // robot: square head, one red eye
        fillRoundRect(c, 34, 28, 60, 60, 12, helmet);
        fillRoundRect(c, 42, 46, 44, 18, 8, Paint::solid(outline));
        fillEllipse(c, {64, 55}, 12, 6, Paint::radial({64, 55}, 12, white, red));
        glow(c, {64, 55}, 22, red, 0.6f);
        // Four bars, 6 pixels wide with gaps of 4, starting at x = 46, 56, 66 and 76.
        for (int i = 0; i < 4; ++i) fillRoundRect(c, 46.0f + static_cast<float>(i) * 10.0f, 72, 6, 8, 2, Paint::solid(steelDark));
        strokeLine(c, {64, 28}, {64, 14}, 3, Paint::solid(steel));
        glow(c, {64, 13}, 7, red, 0.9f);
        break;
    default: { // helmeted pilots
        fillCircle(c, {64, 58}, 34, helmet);
        if (k.kind == 5) {
            fillPolygon(c, {{36, 40}, {40, 16}, {56, 30}}, helmet);
            fillPolygon(c, {{92, 40}, {88, 16}, {72, 30}}, helmet);
            fillPolygon(c, {{40, 34}, {42, 22}, {50, 30}}, Paint::solid(pink));
            fillPolygon(c, {{88, 34}, {86, 22}, {78, 30}}, Paint::solid(pink));
            // The helmet is painted again to hide the lower corners of the ears, which lie within
            // its radius of 34, so the ears seem to rise from behind it.
            fillCircle(c, {64, 58}, 34, helmet);
        }
        // The stripe runs from y = 24 to 54 and must come before the visor, whose border starts at
        // y = 44 and covers the stripe's lower end.
        if (k.kind == 3) fillRoundRect(c, 58, 24, 12, 30, 4, Paint::solid(withAlpha(white, 0.85f)));
        if (k.kind == 1) {
            strokeLine(c, {86, 36}, {98, 14}, 3, Paint::solid(steelLight));
            glow(c, {98, 14}, 8, pink, 1.0f);
        }
        visor(c, {64, 62}, 24, 15, k.visor);
        fillEllipse(c, {38, 64}, 5, 9, Paint::solid(shade(k.helmet, -0.35f)));
        fillEllipse(c, {90, 64}, 5, 9, Paint::solid(shade(k.helmet, -0.35f)));
        break;
    }
    }
    // Heads and shoulders are cut to the round window, then set into the frame.
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // Fades over one pixel: a pixel centre 56.5 from the middle is kept whole, one at 57
            // keeps half and one at 57.5 is gone. Colour is scaled together with alpha, so the cut
            // edge leaves no bright fringe.
            const float keep = clamp01(57.5f - length(Vec2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f} - m));
            Pixel& p = c.at(x, y);
            p = Pixel{p.r * keep, p.g * keep, p.b * keep, p.a * keep};
        }
    // The backdrop needs a canvas of its own, because the cut above would have trimmed it as well
    // and it has to lie under the portrait.
    Canvas framed(128, 128);
    fillCircle(framed, m, 62, Paint::solid(outline));
    fillCircle(framed, m, 58, Paint::radial({64, 40}, 70, shade(k.frame, -0.55f), night));
    framed.draw(c, 0, 0);
    c = framed;
    // Centred on radius 59 and 4 wide, the ring spans 57 to 61. It hides the portrait's cut edge
    // at 57.5 and leaves a thin dark outline out to 62.
    fillRing(c, m, 59, 4, Paint::linear({0, 4}, shade(k.frame, 0.4f), {0, 124}, shade(k.frame, -0.3f)));
    return c.toPicture(100.0f);
}

} // namespace art
