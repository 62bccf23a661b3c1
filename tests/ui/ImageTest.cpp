/*
 * Checks the draw commands an Image turns into. Each test changes the fixture's one image, has the
 * renderer build the draw list for the whole scene, and compares the corners and texture
 * coordinates of the resulting quads. Layout measures y upwards from the bottom of the 540 x 960
 * screen but the draw list measures it downwards from the top, so the 100 high image at the bottom
 * spans y 860 to 960. Fields are set directly and take effect at the next build, without a frame
 * being stepped.
 */
#include "platform/ui/Image.h"

#include "platform/render/SceneRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/Text.h"
#include "tests/render/RenderFixture.h"
#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

// One way of filling, with the screen rectangle and the texture region expected at half fill.
struct FillCase {
    const char* name;
    FillMethod method;
    FillOrigin origin;
    Vec2 topLeft, bottomRight;      // draw-list pixels
    Vec2 uvTopLeft, uvBottomRight;  // texture pixels
};

// A 200 x 100 image at the screen's bottom-left corner showing a 100 x 40 region at (10, 20).
const FillCase kHalfFills[] = {
    {"horizontal from the left", FillMethod::Horizontal, FillOrigin::Left, {0, 860}, {100, 960}, {10, 20}, {60, 60}},
    {"horizontal from the right", FillMethod::Horizontal, FillOrigin::Right, {100, 860}, {200, 960}, {60, 20}, {110, 60}},
    {"vertical from the bottom", FillMethod::Vertical, FillOrigin::Bottom, {0, 910}, {200, 960}, {10, 40}, {110, 60}},
    {"vertical from the top", FillMethod::Vertical, FillOrigin::Top, {0, 860}, {200, 910}, {10, 20}, {110, 40}},
};

class ImageTest : public UiTest {
protected:
    SceneRenderer renderer;
    // Built in a member initializer so that the reference is bound before a test body starts. It
    // uses box() from the base class, which is already constructed by then.
    Image& image = [this]() -> Image& {
        auto& r = box(nullptr, "bar", {0, 0}, {200, 100});
        auto& i = r.object().addComponent<Image>();
        i.sprite = rendertest::makeSprite(3, 100, 40, {0.5f, 0.5f}, 10, 20);
        return i;
    }();
};

TEST_F(ImageTest, HalfFillDrawsHalfThePictureFromItsOrigin) {
    image.type = ImageType::Filled;
    image.setFillAmount(0.5f);
    for (const FillCase& c : kHalfFills) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        const auto q = rendertest::quads(renderer.build(rt));
        ASSERT_EQ(q.size(), 1u) << c.name;
        // Corner 0 is the top left and corner 2 the bottom right, for positions and texture
        // coordinates alike. Filling from the right keeps x 100 to 200 and so the right half of
        // the region: 10 + 50 = 60 up to 110.
        rendertest::expectNear(q[0].corners[0], c.topLeft, c.name);
        rendertest::expectNear(q[0].corners[2], c.bottomRight, c.name);
        rendertest::expectNear(q[0].uv[0], c.uvTopLeft, c.name);
        rendertest::expectNear(q[0].uv[2], c.uvBottomRight, c.name);
    }
}

TEST_F(ImageTest, FillAmountIsClampedAndEmptyDrawsNothing) {
    image.type = ImageType::Filled;
    image.setFillAmount(1.3f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1);
    image.setFillAmount(-0.2f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0);
    // The amount is 0 by now, and that yields no quad at all instead of one without width.
    EXPECT_TRUE(rendertest::quads(renderer.build(rt)).empty());
}

TEST_F(ImageTest, SimpleImageWithoutSpriteIsASolidBlockInItsColour) {
    image.sprite = nullptr;
    image.color = *Color::fromHtml("#727272");
    const auto q = rendertest::quads(renderer.build(rt));
    ASSERT_EQ(q.size(), 1u);
    // -1 stands for no texture, leaving the tint alone to colour the block.
    EXPECT_EQ(q[0].texture, -1);
    EXPECT_EQ(q[0].tint, image.color);
    rendertest::expectNear(q[0].corners[0], {0, 860});
    rendertest::expectNear(q[0].corners[2], {200, 960});
}

TEST_F(ImageTest, SlicedImageKeepsItsCorners) {
    image.type = ImageType::Sliced;
    image.border = {10, 10, 10, 10};
    const auto q = rendertest::quads(renderer.build(rt));
    // Three columns by three rows, starting at the bottom left, so index 4 is the middle. The
    // middle gets what the borders leave: x 10 to 190 and y 870 to 950.
    ASSERT_EQ(q.size(), 9u);
    // Bottom-left piece: 10 x 10 points showing the region's bottom-left 10 x 10 pixels.
    rendertest::expectNear(q[0].corners[0], {0, 950});
    rendertest::expectNear(q[0].corners[2], {10, 960});
    // The region covers texture rows 20 to 60, so its lowest 10 rows are 50 to 60.
    rendertest::expectNear(q[0].uv[0], {10, 50});
    rendertest::expectNear(q[0].uv[2], {20, 60});
    // The middle stretches.
    rendertest::expectNear(q[4].corners[0], {10, 870});
    rendertest::expectNear(q[4].corners[2], {190, 950});
}

TEST_F(ImageTest, CanvasGroupAlphaMultipliesTheSubtreeAndZeroHidesIt) {
    auto& label = rt.createObject("label", &image.object());
    label.addComponent<RectTransform>().stretch();
    auto& text = label.addComponent<Text>();
    text.text = "Wave 1/5";
    text.fontSize = 30;
    // The group sits on the canvas, above both the image and its label, so one alpha reaches the
    // two of them.
    auto& group = canvasObject.addComponent<CanvasGroup>();
    group.alpha = 0.5f;
    const auto& list = renderer.build(rt);
    ASSERT_EQ(list.commands.size(), 2u);
    EXPECT_FLOAT_EQ(std::get<DrawQuad>(list.commands[0]).tint.a, 0.5f);
    // The parent's quad comes before the child's text, which is therefore drawn over it. std::get
    // throws if the order or the kind of command differs.
    const auto& t = std::get<DrawText>(list.commands[1]);
    EXPECT_EQ(t.text, "Wave 1/5");
    EXPECT_FLOAT_EQ(t.color.a, 0.5f);
    EXPECT_EQ(t.fontSize, 30);
    EXPECT_FLOAT_EQ(t.x, 0);
    EXPECT_FLOAT_EQ(t.y, 860);
    EXPECT_FLOAT_EQ(t.width, 200);
    EXPECT_FLOAT_EQ(t.height, 100);
    group.alpha = 0;
    EXPECT_TRUE(renderer.build(rt).commands.empty());
}

TEST_F(ImageTest, MaskCutsQuadsAndTheirUvAndDropsWhatIsOutside) {
    // Spans x 50 to 150 and is taller than the screen, so the cut is in x alone.
    auto& mask = box(nullptr, "viewport", {50, 0}, {100, 1000});
    mask.object().addComponent<RectMask2D>();
    image.object().setParent(&mask.object(), false);  // now at x 50..250, cut at 150
    // Lies at x 50 + 300 = 350, wholly past the mask's right edge, so the single quad expected
    // below must be the first image's.
    auto& outside = box(&mask.object(), "far", {300, 0}, {50, 50});
    outside.object().addComponent<Image>();
    const auto q = rendertest::quads(renderer.build(rt));
    ASSERT_EQ(q.size(), 1u);
    rendertest::expectNear(q[0].corners[0], {50, 860});
    rendertest::expectNear(q[0].corners[2], {150, 960});
    rendertest::expectNear(q[0].uv[0], {10, 20});
    // Half of the 200 points of width remain, so u stops halfway at 10 + 50 = 60, while v keeps
    // its full 20 to 60.
    rendertest::expectNear(q[0].uv[2], {60, 60});
}

TEST_F(ImageTest, NativeSizeComesFromTheSprite) {
    image.setNativeSize();
    // One point per sprite pixel replaces the 200 x 100 the fixture gave it.
    EXPECT_EQ(image.getComponent<RectTransform>()->sizeDelta, (Vec2{100, 40}));
}

}  // namespace
