/*
 * Draws the speakers' portraits and the carrier by painting plain shapes on a Canvas, back to
 * front, so the order of calls decides what covers what. For a portrait, the index picks a look
 * with two colours and a painter function. The painter fills a canvas of its own, which is cut to
 * a rounded window, laid over the background and then framed. y grows downwards, and mirrored
 * parts come from loops over a side of -1 and 1.
 */
#include "art/StoryArt.h"

#include <algorithm>
#include <cmath>

#include "art/Canvas.h"
#include "art/Effects.h"
#include "art/Palette.h"
#include "art/Shapes.h"

namespace art {

namespace {

using namespace palette;

// The painters place parts with literal numbers for a 128 pixel square, such as 64 for the middle,
// so changing this alone would resize the frame but not the figures.
constexpr int kPortrait = 128;
constexpr float kFrameRadius = 22.0f;
constexpr Color kSkinLight = hex(0xE8B48C);
constexpr Color kSkinDark = hex(0xA8683F);
constexpr Color kGrey = hex(0xC2C7D4);

// Signed distance to a rounded square centred in the portrait.
float roundedSquareDistance(Vec2 p, float half, float radius) {
    // abs folds p into one quadrant, and q is how far it lies past the straight part of each side.
    // With half 58.5 and radius 21, the point (5.5, 64.5) gives qx 21 and qy -37, so the result is
    // 21 - 21 = 0, right on the edge. The centre gives -37.5 - 21 = -58.5.
    const float qx = std::abs(p.x - kPortrait / 2.0f) - (half - radius);
    const float qy = std::abs(p.y - kPortrait / 2.0f) - (half - radius);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

void eyes(Canvas& c, float y, float spread, Color iris) {
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 e{64 + side * spread, y};
        fillEllipse(c, e, 5.5f, 4.0f, Paint::solid(white));
        fillCircle(c, e, 3.0f, Paint::solid(iris));
        fillCircle(c, e, 1.5f, Paint::solid(outline));
        // The offset isn't multiplied by side, so both glints sit up and to the left, as if lit by
        // one lamp.
        fillCircle(c, {e.x - 1.2f, e.y - 1.3f}, 1.0f, Paint::solid(white));
    }
}

// The ears go first so the head covers their inner part. For the commander the right ear spans x
// 83 to 93 and the head ends at 87, which leaves 6 pixels showing.
void face(Canvas& c, Vec2 centre, float rx, float ry, Color skin) {
    for (float side : {-1.0f, 1.0f})
        fillEllipse(c, {centre.x + side * (rx + 1), centre.y + 2}, 5, 8, Paint::solid(shade(skin, -0.2f)));
    fillEllipse(
        c, centre, rx, ry,
        Paint::radial({centre.x - rx * 0.35f, centre.y - ry * 0.4f}, rx * 2.2f, shade(skin, 0.15f), shade(skin, -0.35f))
            .withRim(0.25f, 4.0f));
}

// The commander: an officer's cap, grey temples and a moustache.
void commander(Canvas& c) {
    fillEllipse(c, {64, 126}, 50, 30, Paint::linear({0, 98}, hex(0x2A3270), {0, 128}, hex(0x12163A)).withRim(0.3f, 4));
    fillPolygon(c, {{50, 100}, {64, 118}, {78, 100}, {72, 96}, {64, 106}, {56, 96}}, Paint::solid(steelLight));
    // The rectangle takes a left edge, so half its width of 20 comes off the mirrored centre: 16
    // to 36 and 92 to 112.
    for (float side : {-1.0f, 1.0f})
        fillRoundRect(c, 64 + side * 38 - 10, 102, 20, 7, 3, Paint::linear({0, 102}, gold, {0, 109}, goldDark));
    fillRoundRect(c, 55, 86, 18, 16, 4, Paint::solid(shade(kSkinLight, -0.3f)));
    face(c, {64, 66}, 23, 27, kSkinLight);
    for (float side : {-1.0f, 1.0f}) fillEllipse(c, {64 + side * 22, 58}, 5, 11, Paint::solid(kGrey));
    eyes(c, 64, 9.5f, hex(0x4A6A9A));
    for (float side : {-1.0f, 1.0f})
        strokeLine(c, {64 + side * 5, 56}, {64 + side * 15, 55}, 3.0f, Paint::solid(kGrey));
    strokeLine(c, {64, 66}, {62, 74}, 1.6f, Paint::solid(shade(kSkinLight, -0.35f)));
    fillPolygon(c, {{50, 82}, {56, 77}, {64, 79}, {72, 77}, {78, 82}, {70, 81}, {64, 83}, {58, 81}},
                Paint::solid(kGrey));
    strokeLine(c, {58, 87}, {70, 87}, 1.5f, Paint::solid(shade(kSkinLight, -0.5f)));
    // The cap: crown, band, peak and the fleet's badge.
    fillEllipse(c, {64, 34}, 33, 15, Paint::linear({0, 20}, hex(0x34408A), {0, 48}, hex(0x161B48)).withRim(0.3f, 3));
    fillRoundRect(c, 36, 38, 56, 9, 3, Paint::solid(hex(0x0E1230)));
    strokeLine(c, {38, 42}, {90, 42}, 1.5f, Paint::solid(gold));
    fillEllipse(c, {64, 48}, 30, 6, Paint::linear({0, 44}, hex(0x1A1E3A), {0, 54}, outline));
    fillCircle(c, {64, 31}, 7, Paint::radial({62, 29}, 8, yellow, goldDark));
    sparkle(c, {64, 31}, 11, yellow, 4, 0.4f, 0.6f);
}

// The wing leader: a flight helmet with the visor up, a headset microphone.
void wingLeader(Canvas& c) {
    fillEllipse(c, {64, 126}, 50, 30, Paint::linear({0, 98}, orange, {0, 128}, hex(0x8A3A10)).withRim(0.3f, 4));
    for (float side : {-1.0f, 1.0f})
        strokeLine(c, {64 + side * 20, 100}, {64 + side * 28, 128}, 5, Paint::solid(hex(0x3A2A20)));
    fillRoundRect(c, 55, 86, 18, 14, 4, Paint::solid(shade(kSkinDark, -0.3f)));
    const Paint shell = Paint::radial({50, 34}, 56, shade(red, 0.35f), shade(red, -0.45f)).withRim(0.3f, 4);
    // The shell has to come before the face, which then covers its middle and leaves the rest as a
    // helmet: the circle spans x 27 to 101, the face 43 to 85.
    fillCircle(c, {64, 58}, 37, shell);
    fillRoundRect(c, 59, 20, 10, 28, 4, Paint::solid(withAlpha(white, 0.9f)));
    face(c, {64, 68}, 21, 24, kSkinDark);
    fillPolygon(c, {{46, 52}, {60, 46}, {76, 48}, {66, 56}, {54, 58}}, Paint::solid(hex(0x7A2A18)));
    eyes(c, 66, 9.0f, hex(0x3A2A18));
    for (float side : {-1.0f, 1.0f})
        strokeLine(c, {64 + side * 4, 59}, {64 + side * 14, 57}, 2.5f, Paint::solid(hex(0x3A1A10)));
    strokeLine(c, {57, 83}, {64, 86}, 1.8f, Paint::solid(shade(kSkinDark, -0.5f)));
    strokeLine(c, {64, 86}, {72, 82}, 1.8f, Paint::solid(shade(kSkinDark, -0.5f)));
    // The raised visor over the brow.
    fillEllipse(c, {64, 40}, 28, 9, Paint::solid(outline));
    fillEllipse(c, {64, 40}, 26, 7, Paint::linear({0, 33}, shade(cyan, 0.4f), {0, 47}, shade(sky, -0.5f)));
    fillEllipse(c, {54, 37}, 8, 2, Paint::solid(withAlpha(white, 0.7f)));
    for (float side : {-1.0f, 1.0f}) fillEllipse(c, {64 + side * 33, 68}, 6, 11, Paint::solid(shade(red, -0.5f)));
    // The microphone arm starts inside the left ear pad, so it follows the pads to lie on top of
    // them.
    strokeLine(c, {34, 74}, {50, 90}, 2.5f, Paint::solid(steelDark));
    fillEllipse(c, {52, 91}, 4, 3, Paint::solid(steelDark));
}

// The engineer: a robot with two lamp eyes and an antenna.
void engineer(Canvas& c) {
    fillEllipse(c, {64, 126}, 50, 28, Paint::linear({0, 98}, steel, {0, 128}, steelDark).withRim(0.3f, 4));
    for (float side : {-1.0f, 1.0f}) fillCircle(c, {64 + side * 30, 110}, 3, Paint::solid(steelLight));
    fillRoundRect(c, 54, 84, 20, 16, 3, Paint::solid(steelDark));
    for (int i = 0; i < 3; ++i)
        strokeLine(c, {56, 88.0f + static_cast<float>(i) * 4}, {72, 88.0f + static_cast<float>(i) * 4}, 1.5f,
                   Paint::solid(outline));
    const Paint head = Paint::radial({48, 36}, 70, shade(teal, 0.3f), shade(teal, -0.55f)).withRim(0.35f, 4);
    fillRoundRect(c, 30, 28, 68, 58, 20, head);
    fillRoundRect(c, 38, 42, 52, 28, 12, Paint::solid(outline));
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 e{64 + side * 12, 56};
        glow(c, e, 16, cyan, 0.7f);
        fillCircle(c, e, 7, Paint::radial({e.x - 2, e.y - 2}, 8, white, cyan));
    }
    for (int i = 0; i < 4; ++i)
        fillRoundRect(c, 50.0f + static_cast<float>(i) * 7, 74, 4, 6, 1.5f, Paint::solid(steelDark));
    for (float side : {-1.0f, 1.0f}) fillRoundRect(c, 64 + side * 36 - 5, 46, 10, 20, 4, Paint::solid(steel));
    strokeLine(c, {80, 30}, {90, 12}, 3, Paint::solid(steelLight));
    fillCircle(c, {90, 11}, 4, Paint::solid(yellow));
    glow(c, {90, 11}, 12, yellow, 0.9f);
}

// What differs between speakers. frame also tints the faint light behind the figure, and paint
// draws on a canvas that already holds that light.
struct PortraitLook {
    Color frame;
    Color back;
    void (*paint)(Canvas&);
};

// The default serves index 2, so a speaker added by raising kStoryPortraitCount alone would come
// out as the engineer.
PortraitLook portraitLook(int index) {
    switch (index) {
        case 0:
            return {gold, hex(0x1C2A66), commander};
        case 1:
            return {orange, hex(0x4A1A4A), wingLeader};
        default:
            return {teal, hex(0x0E3A44), engineer};
    }
}

}  // namespace

// An index out of range is clamped, not refused: -1 gives the commander and 7 the engineer. The
// generator is left unread, so a portrait doesn't shift later random numbers.
Picture makeStoryPortrait(int index, Rng&) {
    const PortraitLook k = portraitLook(std::clamp(index, 0, kStoryPortraitCount - 1));
    Canvas person(kPortrait, kPortrait);
    glow(person, {64, 48}, 56, k.frame, 0.25f);
    k.paint(person);

    Canvas c(kPortrait, kPortrait);
    fillRoundRect(c, 0, 0, kPortrait, kPortrait, kFrameRadius + 4, Paint::solid(outline));
    fillRoundRect(c, 4, 4, kPortrait - 8, kPortrait - 8, kFrameRadius,
                  Paint::radial({64, 40}, 90, shade(k.back, 0.25f), shade(k.back, -0.6f)));
    // The person is cut to the window inside the frame.
    for (int y = 0; y < kPortrait; ++y)
        for (int x = 0; x < kPortrait; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // keep rises from 0 on the window's edge to 1 one pixel inside it. Halfway down the
            // left side, column 5 gets 0 and column 6 gets 1. The frame's stroke, drawn last over
            // 2 to 6, hides the join.
            const float keep = clamp01(-roundedSquareDistance(p, kPortrait / 2.0f - 5.5f, kFrameRadius - 1));
            Pixel& q = person.at(x, y);
            q = Pixel{q.r * keep, q.g * keep, q.b * keep, q.a * keep};
        }
    c.draw(person, 0, 0);
    strokeRoundRect(c, 4, 4, kPortrait - 8, kPortrait - 8, kFrameRadius, 4,
                    Paint::linear({0, 4}, shade(k.frame, 0.4f), {0, 124}, shade(k.frame, -0.35f)));
    return c.toPicture(100.0f);
}

Picture makeStoryCarrier(Rng& rng) {
    constexpr int kW = 200, kH = 400;
    Canvas c(kW, kH);
    // Side pods with their navigation lights, under the hull.
    for (float side : {-1.0f, 1.0f}) {
        const auto x = [side](float dx) { return 100 + side * dx; };
        // The inner edge at offset 50 is covered later by the hull, which reaches offsets of 56 to
        // 60 between y = 210 and 300, so no gap shows.
        fillPolygon(c, {{x(50), 210}, {x(94), 262}, {x(94), 318}, {x(60), 330}, {x(50), 300}},
                    Paint::linear({0, 210}, steel, {0, 330}, steelDark).withRim(0.35f, 4));
        fillRoundRect(c, x(80) - 5, 270, 10, 40, 4, Paint::solid(steelDark));
        glow(c, {x(92), 264}, 10, side < 0 ? red : green, 1.0f);
    }
    // Clockwise from the nose, mirrored about x = 100 (122 against 78), so a change on one side
    // needs its twin on the other.
    const Polygon hull = {{100, 6},  {122, 40}, {142, 110}, {156, 200}, {160, 300}, {146, 356}, {120, 378},
                          {80, 378}, {54, 356}, {40, 300},  {44, 200},  {58, 110},  {78, 40}};
    fillPolygon(c, hull, Paint::linear({40, 0}, steelLight, {160, 0}, steelDark).withRim(0.4f, 6));
    fillRoundRect(c, 90, 34, 20, 330, 8, Paint::linear({90, 0}, steelDark, {110, 0}, hex(0x2A3060)));
    // The flight deck along the port side, with its guide lights.
    fillRoundRect(c, 58, 130, 22, 220, 6, Paint::solid(hex(0x262C58)));
    for (int i = 0; i < 10; ++i)
        fillRoundRect(c, 67, 140.0f + static_cast<float>(i) * 21, 4, 9, 1.5f, Paint::solid(yellow));
    // Rows of windows down the starboard side.
    for (int row = 0; row < 14; ++row)
        for (int col = 0; col < 2; ++col) {
            // One number is drawn for each of the 28 places, lit or not, so the generator moves on
            // by the same amount for every carrier.
            if (rng.uniform() < 0.2f) continue;
            fillRoundRect(c, 122.0f + static_cast<float>(col) * 9, 120.0f + static_cast<float>(row) * 15, 5, 7, 1.5f,
                          Paint::solid(withAlpha(cyan, 0.9f)));
        }
    // The lantern: the ship's glowing core, after which it is named.
    glow(c, {100, 196}, 64, yellow, 0.55f);
    fillCircle(c, {100, 196}, 24, Paint::solid(outline));
    fillCircle(c, {100, 196}, 21, Paint::radial({95, 190}, 24, white, orange));
    sparkle(c, {100, 196}, 40, yellow, 4, 0.3f, 0.7f);
    // Bridge near the nose.
    fillEllipse(c, {100, 72}, 12, 18, Paint::solid(outline));
    fillEllipse(c, {100, 72}, 9, 15, Paint::linear({0, 58}, shade(cyan, 0.5f), {0, 88}, shade(sky, -0.5f)));
    // Three engines at the stern.
    for (float dx : {-26.0f, 0.0f, 26.0f}) {
        // The stern edge is at y = 378, so the lower 5 pixels of each engine stick out behind the
        // hull.
        fillCircle(c, {100 + dx, 372}, 11, Paint::solid(outline));
        fillCircle(c, {100 + dx, 372}, 8, Paint::radial({100 + dx, 372}, 8, white, cyan));
        glowEllipse(c, {100 + dx, 388}, 14, 16, cyan, 0.9f);
    }
    // These two work on the finished silhouette; anything painted after them would miss the edge
    // and the halo.
    c.outline(1.5f, outline);
    c.glowBehind(5.0f, withAlpha(sky, 0.45f), 1.0f);
    return c.toPicture(100.0f);
}

}  // namespace art
