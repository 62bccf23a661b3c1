/*
 * Checks the drawing layer with figures that can be worked out by hand, from packed byte order and
 * shape areas to blending, glow and tiling noise. Tests that draw do so on a small fresh canvas
 * and read its pixels back, or turn it into an image when rounding to bytes matters. Area checks
 * rest on one idea: with opaque white paint, the summed alpha of the canvas is the covered area in
 * pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "art/Canvas.h"
#include "art/Geometry.h"
#include "art/Image.h"
#include "art/Noise.h"
#include "art/Shapes.h"

namespace {

// A pixel half covered by opaque paint adds 0.5, so soft edges count by their share.
double coverage(const art::Canvas& c) {
    double sum = 0.0;
    for (const art::Pixel& p : c.pixels()) sum += p.a;
    return sum;
}

TEST(ArtDrawing, PixelsAreRgbaBytesInMemoryOrder) {
    const std::uint32_t v = art::packRgba({10, 20, 30, 40});
    std::uint8_t bytes[4];
    std::memcpy(bytes, &v, 4);
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[1], 20);
    EXPECT_EQ(bytes[2], 30);
    EXPECT_EQ(bytes[3], 40);
    const art::Rgba8 back = art::unpackRgba(v);
    EXPECT_EQ(back.r, 10);
    EXPECT_EQ(back.a, 40);
}

TEST(ArtDrawing, FilledShapesCoverTheirArea) {
    const art::Paint white = art::Paint::solid({1, 1, 1, 1});
    struct Case {
        const char* what;
        double expected;
        void (*draw)(art::Canvas&, const art::Paint&);
    };
    // The expected areas are plain geometry: the rounded rectangle loses (4 - pi) * r * r at its
    // corners, 1800 - 30.9 = 1769.1, and the ring is its middle circumference times its width,
    // about 754. The triangle comes in both windings because the fill must not depend on point
    // order.
    const Case cases[] = {
        {"circle r=20", std::numbers::pi * 400.0, [](art::Canvas& c, const art::Paint& p) { art::fillCircle(c, {50.3f, 49.7f}, 20, p); }},
        {"ellipse 30x12", std::numbers::pi * 360.0, [](art::Canvas& c, const art::Paint& p) { art::fillEllipse(c, {50, 50}, 30, 12, p); }},
        {"triangle", 0.5 * 60.0 * 40.0, [](art::Canvas& c, const art::Paint& p) { art::fillPolygon(c, {{20, 70}, {80, 70}, {50, 30}}, p); }},
        {"same triangle clockwise", 0.5 * 60.0 * 40.0, [](art::Canvas& c, const art::Paint& p) { art::fillPolygon(c, {{50, 30}, {80, 70}, {20, 70}}, p); }},
        {"rounded rect", 60.0 * 30.0 - (4.0 - std::numbers::pi) * 36.0,
         [](art::Canvas& c, const art::Paint& p) { art::fillRoundRect(c, 20, 35, 60, 30, 6, p); }},
        {"ring r=30 w=4", 2.0 * std::numbers::pi * 30.0 * 4.0, [](art::Canvas& c, const art::Paint& p) { art::fillRing(c, {50, 50}, 30, 4, p); }},
    };
    for (const Case& k : cases) {
        art::Canvas c(100, 100);
        k.draw(c, white);
        EXPECT_NEAR(coverage(c), k.expected, k.expected * 0.03) << k.what;
    }
}

TEST(ArtDrawing, ShapesClipAtTheCanvasEdge) {
    art::Canvas c(10, 10);
    art::fillCircle(c, {0, 0}, 50, art::Paint::solid({1, 0, 0, 1}));
    // The far corner is only about 14.1 from the centre, well within radius 50, so all 100 pixels
    // must be full.
    EXPECT_NEAR(coverage(c), 100.0, 1e-3);
    // Lies wholly off the canvas, so it must leave the red pixels alone.
    art::fillPolygon(c, {{-100, -100}, {-90, -100}, {-95, -90}}, art::Paint::solid({0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(c.at(5, 5).g, 0.0f);
}

TEST(ArtDrawing, PolygonDistanceIsNegativeInside) {
    const art::Polygon square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_NEAR(art::polygonDistance(square, {5, 5}), -5.0f, 1e-4);
    EXPECT_NEAR(art::polygonDistance(square, {13, 5}), 3.0f, 1e-4);
    // Past a corner the nearest point is the corner itself: 3 across and 4 down give 5.
    EXPECT_NEAR(art::polygonDistance(square, {13, 14}), 5.0f, 1e-4);
}

TEST(ArtDrawing, MirroredHalfIsSymmetric) {
    const art::Polygon full = art::mirrored({{0, 0}, {10, 20}, {4, 30}, {0, 30}});
    // The two points on the axis x = 0 are shared by both halves, so only the other two gain a
    // twin: 4 + 2 = 6.
    ASSERT_EQ(full.size(), 6u);
    art::Canvas c(40, 40);
    // Moves the axis to x = 20, the middle of the 40 pixel canvas, so column x pairs with 39 - x.
    art::fillPolygon(c, art::translated(full, {20, 5}), art::Paint::solid({1, 1, 1, 1}));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x) EXPECT_NEAR(c.at(x, y).a, c.at(39 - x, y).a, 1e-4) << x << "," << y;
}

TEST(ArtDrawing, CanvasBlendsAndQuantisesStraightAlpha) {
    art::Canvas c(2, 1);
    c.blend(0, 0, {1.0f, 0.5f, 0.0f, 1.0f}, 0.5f, art::Blend::Over);
    c.blend(1, 0, {0.2f, 0.4f, 0.6f, 1.0f}, 1.0f, art::Blend::Over);
    c.blend(1, 0, {1.0f, 1.0f, 1.0f, 1.0f}, 1.0f, art::Blend::Add); // saturates, never wraps
    const art::Image img = c.toImage();
    const art::Rgba8 half = art::unpackRgba(img.at(0, 0));
    EXPECT_EQ(half.r, 255); // straight colour survives partial coverage
    // 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(half.g, 128);
    EXPECT_EQ(half.a, 128);
    const art::Rgba8 hot = art::unpackRgba(img.at(1, 0));
    EXPECT_EQ(hot.r, 255);
    EXPECT_EQ(hot.b, 255);
    EXPECT_EQ(hot.a, 255);
}

TEST(ArtDrawing, FlipVerticalSwapsRows) {
    art::Canvas c(3, 3);
    c.at(1, 0) = art::Pixel{1, 0, 0, 1};
    c.flipVertical();
    EXPECT_FLOAT_EQ(c.at(1, 2).r, 1.0f);
    EXPECT_FLOAT_EQ(c.at(1, 0).a, 0.0f);
}

TEST(ArtDrawing, GlowSpreadsEvenlyAroundAShapeOnAWideCanvas) {
    // A wide canvas, so rows and columns of the blur cannot be mixed up unnoticed.
    art::Canvas c(61, 31);
    art::fillRoundRect(c, 28, 13, 5, 5, 0.0f, art::Paint::solid({1, 1, 1, 1}));
    c.glowBehind(6.0f, {1, 0, 0, 1}, 1.0f);
    const auto alpha = [&](int x, int y) { return c.at(x, y).a; };
    // The square covers columns 28 to 32 and rows 13 to 17, so its edge pixels are 2 from the
    // centre (30, 15) and d counts pixels beyond them.
    for (int d = 1; d <= 6; ++d) {
        EXPECT_NEAR(alpha(30 - 2 - d, 15), alpha(30 + 2 + d, 15), 1e-4) << d;
        EXPECT_NEAR(alpha(30, 15 - 2 - d), alpha(30, 15 + 2 + d), 1e-4) << d;
        EXPECT_NEAR(alpha(30 - 2 - d, 15), alpha(30, 15 - 2 - d), 1e-4) << d;
        EXPECT_GT(alpha(30 + 2 + d, 15), 0.0f) << d;
    }
    EXPECT_LT(alpha(30 + 2 + 6, 15), alpha(30 + 2 + 1, 15));
    EXPECT_FLOAT_EQ(alpha(0, 0), 0.0f);
}

TEST(ArtDrawing, NoiseRepeatsOverItsPeriodAtEveryOctave) {
    const art::ValueNoise n(42, 3, 5);
    for (float x : {0.1f, 1.7f, 2.9f})
        for (float y : {0.3f, 2.2f, 4.8f}) {
            EXPECT_NEAR(n.fbm(x, y, 4), n.fbm(x + 3.0f, y, 4), 1e-5);
            EXPECT_NEAR(n.fbm(x, y, 4), n.fbm(x, y + 5.0f, 4), 1e-5);
            const float v = n.fbm(x, y, 4);
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
        }
}

} // namespace
