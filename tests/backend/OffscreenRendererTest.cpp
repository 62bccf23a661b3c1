// The off-screen renderer: what a hand-made draw list leaves in the pixels and in the PNG.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "platform/backend/headless/OffscreenRenderer.h"
#include "platform/backend/headless/PngFile.h"
#include "platform/engine/Log.h"

namespace {

using engine::Color;
using engine::DrawList;
using engine::DrawQuad;
using engine::DrawText;
using engine::PixelImage;
using engine::Vec2;
using Rgb = std::array<int, 3>;

// The image is row after row of four bytes a pixel, so in a 540 wide picture (10, 10) starts at
// byte (10 * 540 + 10) * 4 = 21640. Alpha is left out of the result, and x and y have to lie
// inside the image.
Rgb at(const PixelImage& img, int x, int y) {
    const auto i = (static_cast<std::size_t>(y) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
}

// Corners run from the top left to the right, down and back, with y counted downwards, and each uv
// belongs to the corner of the same index. The uv are in texture pixels, not 0 to 1: a 2x2 picture
// is shown whole with tw = th = 2. Texture -1 makes a plain fill in the tint.
DrawQuad rect(float x, float y, float w, float h, Color tint, int texture = -1, float tw = 1, float th = 1) {
    DrawQuad q;
    q.texture = texture;
    q.corners[0] = {x, y};
    q.corners[1] = {x + w, y};
    q.corners[2] = {x + w, y + h};
    q.corners[3] = {x, y + h};
    q.uv[0] = {0, 0};
    q.uv[1] = {tw, 0};
    q.uv[2] = {tw, th};
    q.uv[3] = {0, th};
    q.tint = tint;
    return q;
}

// The quad turned by 30 degrees about its centre.
DrawQuad turned(DrawQuad q) {
    // The middle is taken before the loop, since the loop overwrites the corners it is worked out
    // from.
    const Vec2 mid{(q.corners[0].x + q.corners[2].x) / 2, (q.corners[0].y + q.corners[2].y) / 2};
    const float c = 0.8660254f, s = 0.5f;
    for (Vec2& p : q.corners) {
        const Vec2 d{p.x - mid.x, p.y - mid.y};
        // With y downwards this turns clockwise on the screen. For rect(200, 200, 100, 40) the
        // middle is (250, 220), so the top right corner has d = (50, -20) and lands near (303.3,
        // 227.7). The uv stay as they are, so the picture turns with its corners.
        p = {mid.x + c * d.x - s * d.y, mid.y + s * d.x + c * d.y};
    }
    return q;
}

PixelImage solid(int w, int h, std::array<std::uint8_t, 4> rgba) {
    PixelImage img;
    img.width = w;
    img.height = h;
    for (int i = 0; i < w * h; ++i) img.rgba.insert(img.rgba.end(), rgba.begin(), rgba.end());
    return img;
}

// Pixels in the box that differ from the background colour.
int inkIn(const PixelImage& img, int x0, int y0, int x1, int y1, Rgb background) {
    // The right and bottom limits are exclusive, so x1 may equal the image width. The comparison
    // is exact, so a faintly blended edge pixel of a letter counts as ink too.
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += at(img, x, y) != background;
    return n;
}

// Each test gets its own renderer, list and store, so the counts of uploads and scaled copies
// start with nothing kept from another test.
class OffscreenRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        renderer = engine::OffscreenRenderer::create(540, 960, {}, &error);
        // A fatal failure in SetUp keeps the test body from running, so the tests use the renderer
        // without checking it again.
        ASSERT_TRUE(renderer) << error;
        list.clearColor = Color{0, 0, 1, 1};
    }
    std::unique_ptr<engine::OffscreenRenderer> renderer;
    DrawList list;
    engine::TextureStore store;
};

TEST_F(OffscreenRendererTest, RedQuadInTheMiddleReachesThePng) {
    // The quad covers x 170 to 370 and y 380 to 580: (171, 381) below is one pixel inside its
    // corner, and (270, 600) lies 20 pixels under its bottom edge.
    list.commands.push_back(rect(170, 380, 200, 200, Color{1, 0, 0, 1}));
    renderer->draw(list, &store);

    const auto path = (std::filesystem::temp_directory_path() / "nebula_offscreen_red.png").string();
    ASSERT_TRUE(renderer->savePng(path));
    const auto png = engine::readPng(path);
    // The file goes before the result is checked, so a failed read does not leave it in the
    // temporary directory.
    std::filesystem::remove(path);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 540);
    EXPECT_EQ(png->height, 960);
    EXPECT_EQ(at(*png, 270, 480), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(*png, 171, 381), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(*png, 10, 10), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(*png, 270, 600), (Rgb{0, 0, 255}));
    EXPECT_EQ(png->rgba[3], 255);  // what a player sees is opaque
}

TEST_F(OffscreenRendererTest, TextureUvTintAndBlendModes) {
    PixelImage quadrants = solid(2, 2, {0, 0, 0, 255});
    const std::array<std::array<std::uint8_t, 4>, 4> colors{{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}};
    // Pixel i in row order takes colour i: red top left, green top right, blue bottom left, white
    // bottom right. Four different quarters show up a picture that is mirrored or has its rows and
    // columns swapped.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) quadrants.rgba[static_cast<std::size_t>(i * 4 + k)] = colors[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
    const int tex = store.add("quadrants", quadrants);
    const int white = store.add("white", solid(4, 4, {255, 255, 255, 255}));
    list.clearColor = Color{0, 0, 0, 1};

    // Each texture pixel becomes a 100x100 block, and the samples at 50 and 150 are taken
    // mid-block, far from the seams at 100 where filtering may mix colours.
    list.commands.push_back(rect(0, 0, 200, 200, Color::white(), tex, 2, 2));
    list.commands.push_back(rect(300, 0, 100, 100, Color{0, 1, 0, 1}, white, 4, 4));   // tinted
    list.commands.push_back(rect(300, 200, 100, 100, Color{1, 0, 0, 1}));              // red, then
    // The order matters: the opaque red goes down first and the green is added to it, giving (255,
    // 255, 0). Ordinary blending of an opaque green would leave (0, 255, 0).
    DrawQuad glow = rect(300, 200, 100, 100, Color{0, 1, 0, 1});
    glow.additive = true;                                                               // + green
    list.commands.push_back(glow);
    list.commands.push_back(rect(300, 400, 100, 100, Color{1, 1, 1, 0.5f}, white, 4, 4));  // half over black
    renderer->draw(list, &store);
    const PixelImage img = renderer->pixels();

    EXPECT_EQ(at(img, 50, 50), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(img, 150, 50), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(img, 50, 150), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(img, 150, 150), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(img, 350, 50), (Rgb{0, 255, 0}));
    EXPECT_EQ(at(img, 350, 250), (Rgb{255, 255, 0}));
    const Rgb half = at(img, 350, 450);
    // Half of 255 over black is 127.5, so the tolerance leaves room for rounding in the blend.
    EXPECT_NEAR(half[0], 128, 2);
    EXPECT_NEAR(half[1], 128, 2);
}

// Turned quads go out in batches: one call per run of one texture and blend mode.
TEST_F(OffscreenRendererTest, ConsecutiveTurnedQuadsOfOneTextureAreOneDrawCall) {
    const int a = store.add("a", solid(2, 2, {255, 255, 255, 255}));
    // The same pixels are stored under a second name, so what splits the batch is the texture's id
    // and not its contents.
    const int b = store.add("b", solid(2, 2, {255, 255, 255, 255}));
    for (int i = 0; i < 50; ++i) list.commands.push_back(turned(rect(static_cast<float>(i), 0, 4, 4, Color::white(), a)));
    DrawQuad add = turned(rect(0, 10, 4, 4, Color::white(), a));
    add.additive = true;
    list.commands.push_back(add);  // same texture, other blend mode: a new batch
    list.commands.push_back(turned(rect(0, 20, 4, 4, Color::white(), b)));
    list.commands.push_back(turned(rect(0, 30, 4, 4, Color::white())));
    list.commands.push_back(turned(rect(0, 40, 4, 4, Color::white())));
    renderer->draw(list, &store);
    // 50 + 1 + 1 + 2 quads make 54. The runs are a blended, a added, b, and the two without a
    // texture, hence 4 calls; only a and b have pixels to upload.
    EXPECT_EQ(renderer->stats().quads, 54);
    EXPECT_EQ(renderer->stats().drawCalls, 4);
    EXPECT_EQ(renderer->stats().textureUploads, 2);

    renderer->draw(list, &store);
    EXPECT_EQ(renderer->stats().textureUploads, 0) << "textures stay uploaded between frames";
}

// The software renderer places unturned quads on whole pixels, one copy or fill each: a
// stretched picture is stretched once for the size it is shown at, a quad reaching past the
// screen is cut to it and one wholly off the screen is not drawn at all.
TEST_F(OffscreenRendererTest, UnturnedQuadsArePlacedCutAndCulled) {
    PixelImage quadrants = solid(2, 2, {0, 0, 0, 255});
    const std::array<std::array<std::uint8_t, 4>, 4> colors{{{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}}};
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k) quadrants.rgba[static_cast<std::size_t>(i * 4 + k)] = colors[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
    const int tex = store.add("quadrants", quadrants);
    list.clearColor = Color{0, 0, 0, 1};
    // The quad spans x -100 to 100, so just the right column of the picture is visible: green
    // above, white below. Squeezing the whole picture into the visible part instead would put a
    // mix of colours there.
    list.commands.push_back(rect(-100, 0, 200, 200, Color::white(), tex, 2, 2));    // its left half is off the screen
    list.commands.push_back(rect(300, 300, 100, 100, Color::white(), tex, 2, 2));   // stretched 50 times
    list.commands.push_back(rect(300, 500, 100, 100, Color{0, 1, 0, 0.5f}));        // a half-clear fill
    list.commands.push_back(rect(600, 0, 100, 100, Color::white(), tex, 2, 2));     // wholly off the screen
    list.commands.push_back(rect(0, -300, 100, 100, Color::white(), tex, 2, 2));    // and above it
    renderer->draw(list, &store);
    // Of the five commands three are drawn and two culled, and the culled ones are not in the quad
    // count. The two scaled copies are the 200x200 and the 100x100 picture; the plain fill needs
    // none, nor do the quads off the screen.
    EXPECT_EQ(renderer->stats().quads, 3);
    EXPECT_EQ(renderer->stats().drawCalls, 3);
    EXPECT_EQ(renderer->stats().culled, 2);
    EXPECT_EQ(renderer->stats().scaledCopiesMade, 2);
    const PixelImage img = renderer->pixels();
    // Linear filtering blends the quarters near the middle; the corners keep their colours.
    EXPECT_EQ(at(img, 95, 5), (Rgb{0, 255, 0}));  // the right half of the cut quad, where it belongs
    EXPECT_EQ(at(img, 95, 195), (Rgb{255, 255, 255}));
    EXPECT_EQ(at(img, 302, 302), (Rgb{255, 0, 0}));
    EXPECT_EQ(at(img, 397, 397), (Rgb{255, 255, 255}));
    const Rgb half = at(img, 350, 550);
    EXPECT_EQ(half[0], 0);
    EXPECT_NEAR(half[1], 128, 2);

    renderer->draw(list, &store);
    // The counts are per draw, so 0 here means that the second frame made nothing new, and the
    // pixel check after it that the kept copy still shows the right picture.
    EXPECT_EQ(renderer->stats().scaledCopiesMade, 0) << "a stretched picture is kept for the next frames";
    EXPECT_EQ(at(renderer->pixels(), 302, 302), (Rgb{255, 0, 0}));
}

// A turned picture is turned once (to the nearest degree) and then copied each frame: it
// covers its turned rectangle, not the corners of the box around it.
TEST_F(OffscreenRendererTest, ATurnedPictureIsTurnedOnceAndCoversItsTurnedPlace) {
    const int red = store.add("red", solid(4, 4, {255, 0, 0, 255}));
    list.clearColor = Color{0, 0, 0, 1};
    // The box around the turned quad reaches about 53 pixels to each side of (250, 220) and 42 up
    // and down. The points (208, 185) and (292, 255) lie in that box but about 54 pixels from the
    // middle along the long side, which ends at 50.
    DrawQuad q = turned(rect(200, 200, 100, 40, Color{1, 1, 1, 0.99f}, red, 4, 4));  // not quite opaque: blended
    list.commands.push_back(q);
    renderer->draw(list, &store);
    EXPECT_EQ(renderer->stats().quads, 1);
    EXPECT_EQ(renderer->stats().scaledCopiesMade, 1);
    PixelImage img = renderer->pixels();
    // An alpha of 0.99 over black gives about 252, so the limit of 240 leaves room for rounding
    // and filtering.
    EXPECT_GT(at(img, 250, 220)[0], 240);  // the middle
    // Along its long side, 40 px out from the middle at 30 degrees: inside.
    EXPECT_GT(at(img, 250 + 35, 220 + 20)[0], 240);
    // The box corners around it stay clear.
    EXPECT_EQ(at(img, 208, 185), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(img, 292, 255), (Rgb{0, 0, 0}));

    renderer->draw(list, &store);
    EXPECT_EQ(renderer->stats().scaledCopiesMade, 0);
    EXPECT_EQ(at(renderer->pixels(), 250, 220), at(img, 250, 220));
}

TEST_F(OffscreenRendererTest, ReplacedTextureIsUploadedAgain) {
    const int id = store.add("swap", solid(2, 2, {255, 0, 0, 255}));
    list.commands.push_back(rect(0, 0, 50, 50, Color::white(), id, 2, 2));
    // This first draw matters: it gives the renderer the red picture to hold on to, so that the
    // later green pixel shows the old one was let go.
    renderer->draw(list, &store);
    EXPECT_EQ(at(renderer->pixels(), 25, 25), (Rgb{255, 0, 0}));
    store.replace(id, solid(4, 4, {0, 255, 0, 255}));
    // The uv count texture pixels, so the command has to follow the new size: with 2, 2 it would
    // show just a quarter of the 4x4 picture.
    list.commands[0] = rect(0, 0, 50, 50, Color::white(), id, 4, 4);
    renderer->draw(list, &store);
    EXPECT_EQ(at(renderer->pixels(), 25, 25), (Rgb{0, 255, 0}));
}

TEST_F(OffscreenRendererTest, MissingTextureIsLoggedOnceAndSkipped) {
    engine::LogCapture log;
    // The store is empty, so id 7 names no texture. The red quad after it shows that the rest of
    // the list is still drawn, and the second draw that the error is not repeated each frame.
    list.commands.push_back(rect(0, 0, 50, 50, Color::white(), 7));
    list.commands.push_back(rect(100, 0, 50, 50, Color{1, 0, 0, 1}));
    renderer->draw(list, &store);
    renderer->draw(list, &store);
    EXPECT_EQ(log.errorCount(), 1);
    const PixelImage img = renderer->pixels();
    EXPECT_EQ(at(img, 25, 25), (Rgb{0, 0, 255}));
    EXPECT_EQ(at(img, 125, 25), (Rgb{255, 0, 0}));
}

TEST_F(OffscreenRendererTest, TextLeavesInkInsideItsBoxWhereItIsAligned) {
    if (!renderer->fontAvailable()) GTEST_SKIP() << "no system font";
    DrawText left;
    left.text = "Nebula";
    left.fontSize = 40;
    left.x = 20;
    left.y = 100;
    left.width = 500;
    left.height = 60;
    left.align = engine::TextAlign::Left;
    // Copied before the changes, so both texts share the word, size and box width, and the box
    // spans x 20 to 520 for each.
    DrawText right = left;
    right.y = 300;
    right.align = engine::TextAlign::Right;
    right.bold = true;
    right.color = Color{1, 1, 0, 1};
    list.commands.push_back(left);
    list.commands.push_back(right);
    renderer->draw(list, &store);
    const PixelImage img = renderer->pixels();
    const Rgb bg{0, 0, 255};
    // The left word has to end before x 300 and the right one to start after 250, so each
    // alignment is checked both by ink on its own side and by none on the other.
    EXPECT_GT(inkIn(img, 20, 100, 270, 160, bg), 200);
    EXPECT_EQ(inkIn(img, 300, 100, 540, 160, bg), 0);
    EXPECT_EQ(inkIn(img, 20, 300, 250, 360, bg), 0);
    EXPECT_GT(inkIn(img, 290, 300, 520, 360, bg), 200);
    EXPECT_EQ(inkIn(img, 0, 400, 540, 960, bg), 0);
    EXPECT_EQ(renderer->stats().texts, 2);
}

// The shortcuts of the software renderer leave the same pixels as drawing every command as
// listed: layers hidden under the backdrop, fills folded into copies of it (kept for the next
// frames, and made again when a colour, the picture or its place changes) and text kept to its
// ink. A menu-like frame: a sky under the backdrop, two moving backdrop tiles, a dim, two bars,
// buttons, text, a banner; each row is one frame.
TEST(OffscreenRendererShortcuts, LeaveTheSamePixelsAsDrawingEveryCommand) {
    std::string error;
    auto fast = engine::OffscreenRenderer::create(540, 960, {}, &error);
    auto plain = engine::OffscreenRenderer::create(540, 960, {}, &error);
    ASSERT_TRUE(fast && plain) << error;
    plain->setShortcuts(false);
    engine::TextureStore store;
    // A picture with detail in every row and column, stretched 1.5 times as the menu's sky is.
    PixelImage sky;
    sky.width = 36;
    sky.height = 64;
    for (int y = 0; y < sky.height; ++y)
        for (int x = 0; x < sky.width; ++x)
            sky.rgba.insert(sky.rgba.end(), {static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 4),
                                             static_cast<std::uint8_t>((x * y) & 255), 255});
    const int skyId = store.add("sky", sky);
    const int dot = store.add("dot", solid(4, 4, {255, 200, 0, 160}));
    struct Frame {
        float offset;        // of the backdrop tiles
        float dim, bar;      // alpha of the dim and of both bars
        bool replaceSky;     // the picture changes before the frame
        float textX;         // a centred label's box, off the left edge when negative
    };
    const Frame frames[] = {
        {0, 0.35f, 0.62f, false, 40},    {13.4f, 0.35f, 0.62f, false, 40.6f}, {13.4f, 0.35f, 0.62f, false, -30.3f},
        {480.5f, 0.5f, 0.62f, false, 40}, {959, 0.35f, 0.2f, false, 40},       {200, 0.35f, 0.62f, true, 40},
    };
    int folded = 0, hidden = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.offset);
        if (f.replaceSky) {
            for (std::size_t i = 0; i < sky.rgba.size(); i += 4) sky.rgba[i] = static_cast<std::uint8_t>(255 - sky.rgba[i]);
            store.replace(skyId, sky);
        }
        DrawList list;
        list.clearColor = Color{0, 0, 0, 1};
        list.commands.push_back(rect(0, -300, 540, 960, Color::white(), skyId, 36, 64));  // under the backdrop
        list.commands.push_back(rect(0, 660, 540, 960, Color::white(), skyId, 36, 64));
        list.commands.push_back(rect(50, 400, 64, 64, Color::white(), dot, 4, 4));
        list.commands.push_back(rect(0, f.offset - 960, 540, 960, Color::white(), skyId, 36, 64));
        list.commands.push_back(rect(0, f.offset, 540, 960, Color::white(), skyId, 36, 64));
        list.commands.push_back(rect(0, 0, 540, 960, Color{0, 0, 0.04f, f.dim}));
        list.commands.push_back(rect(0, 0, 540, 100, Color{0.02f, 0.03f, 0.1f, f.bar}));
        list.commands.push_back(rect(20, 30, 100, 40, Color{1, 1, 1, 0.9f}, dot, 4, 4));
        DrawText label;
        label.text = "CINDER";
        label.fontSize = 34;
        label.x = f.textX;
        label.y = 138.5f;
        label.width = 460;
        label.height = 40;
        list.commands.push_back(label);
        list.commands.push_back(rect(150, 500, 104, 104, Color{0.78f, 0.78f, 0.78f, 0.5f}, dot, 4, 4));
        list.commands.push_back(rect(0, 720, 540, 240, Color{0.02f, 0.03f, 0.1f, f.bar}));
        list.commands.push_back(rect(0, 876, 540, 84, Color{0.93f, 0.93f, 0.88f, 1}));
        fast->draw(list, &store);
        plain->draw(list, &store);
        folded += fast->stats().folded;
        hidden += fast->stats().hidden;
        const PixelImage a = fast->pixels(), b = plain->pixels();
        ASSERT_EQ(a.rgba.size(), b.rgba.size());
        int differ = 0;
        for (std::size_t i = 0; i < a.rgba.size(); i += 4)
            differ += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(plain->stats().folded + plain->stats().hidden, 0);
    }
    // The shortcuts were taken (the dim and the bars folded, the sky under the backdrop left out).
    EXPECT_GT(folded, 0);
    EXPECT_GT(hidden, 0);
}

TEST(OffscreenRendererFont, MissingFontIsOneErrorAndNoText) {
    engine::LogCapture log;
    engine::FontSettings fonts;
    fonts.path = "/nonexistent/nebula-font.ttf";
    auto renderer = engine::OffscreenRenderer::create(64, 64, fonts);
    ASSERT_TRUE(renderer);
    EXPECT_FALSE(renderer->fontAvailable());
    DrawList list;
    DrawText text;
    text.text = "Hello";
    text.width = 64;
    text.height = 64;
    list.commands.push_back(text);
    // No texture store is needed, as the list holds nothing but text. A missing font does not make
    // create fail; it costs the text and one error over both frames.
    renderer->draw(list, nullptr);
    renderer->draw(list, nullptr);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("Font not found: /nonexistent/nebula-font.ttf (set NEBULA_FONT or --font); text is not drawn"));
    // The list keeps its default clear colour, which this check expects to come out black.
    EXPECT_EQ(inkIn(renderer->pixels(), 0, 0, 64, 64, Rgb{0, 0, 0}), 0);
}

TEST(PngFile, UnwritablePathFailsWithOneLine) {
    engine::LogCapture log;
    EXPECT_FALSE(engine::writePng(solid(2, 2, {1, 2, 3, 255}), "/nonexistent-dir/x.png"));
    EXPECT_FALSE(engine::readPng("/nonexistent-dir/x.png"));
    // One error from the write and one from the read.
    EXPECT_EQ(log.errorCount(), 2);
}

}  // namespace
