// Screen fitting: a world-space canvas scales evenly, a screen-space one stretches every
// active rectangle to the screen's aspect, and the design size changes nothing.
#include <gtest/gtest.h>

#include <memory>

#include "menus/UIMessedUpSOlver.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

using engine::Vec2;
using nebula::UIMessedUpSOlver;

class UIMessedUpSOlverTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    engine::Runtime rt{1};

    // Call this before build(), because the fitting reads the screen size during the step that
    // ends build().
    void screen(int width, int height) {
        rt.setService(std::make_shared<engine::Screen>(engine::Screen{width, height}));
    }

    engine::RectTransform& rect(engine::SceneObject& o, Vec2 position, Vec2 size) {
        auto& r = o.addComponent<engine::RectTransform>();
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return r;
    }

    // A canvas with a child, a grandchild and a hidden child (with a child of its own).
    struct Tree {
        engine::SceneObject* canvas;
        engine::RectTransform *root, *child, *grandchild, *hidden, *underHidden;
    };
    // The whole tree, including the hidden branch, is set up before the step that fits it. The
    // mode and the reference must be in place by then, since fitting happens once and later
    // changes would come too late.
    Tree build(engine::RenderMode mode, Vec2 reference) {
        rt.beginBuild();
        Tree t{};
        t.canvas = &rt.createObject("Canvas");
        t.canvas->addComponent<engine::Canvas>().renderMode = mode;
        t.root = &rect(*t.canvas, {0, 0}, {540, 960});
        t.canvas->addComponent<UIMessedUpSOlver>().referenceResolution = reference;
        auto& child = rt.createObject("Child", t.canvas);
        t.child = &rect(child, {10, 20}, {100, 50});
        t.grandchild = &rect(rt.createObject("Grandchild", &child), {-40, 90}, {16, 18});
        auto& hidden = rt.createObject("Hidden", t.canvas);
        t.hidden = &rect(hidden, {10, 20}, {100, 50});
        t.underHidden = &rect(rt.createObject("UnderHidden", &hidden), {10, 20}, {100, 50});
        hidden.setActive(false);
        rt.endBuild();
        rt.step();  // fitting runs before the canvas's first frame
        return t;
    }
};

// For stretched values, where factors such as 1920 / 1080 have no exact float form. Rectangles
// that must stay untouched are compared exactly instead.
void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(UIMessedUpSOlverTest, TheReferenceStartsAtFullHdLandscape) {
    UIMessedUpSOlver fit;
    EXPECT_EQ(fit.referenceResolution, (Vec2{1920, 1080}));
}

// The factors are 1080 / 1920 = 0.5625 across and 1920 / 1080 = 1.78 up. Using the smaller one for
// both axes keeps the proportions, and depth stays at 1.
TEST_F(UIMessedUpSOlverTest, AWorldCanvasTakesTheSmallerFactor) {
    screen(1080, 1920);
    Tree t = build(engine::RenderMode::WorldSpace, {1920, 1080});
    const engine::Vec3 scale = t.canvas->transform().localScale();
    EXPECT_FLOAT_EQ(scale.x, 0.5625f);
    EXPECT_FLOAT_EQ(scale.y, 0.5625f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
    EXPECT_EQ(t.child->sizeDelta, (Vec2{100, 50}));  // the rectangles keep their own sizes
}

TEST_F(UIMessedUpSOlverTest, AScreenCanvasStretchesEveryActiveRectangleOnce) {
    screen(1080, 1920);
    Tree t = build(engine::RenderMode::ScreenSpaceOverlay, {1920, 1080});
    const float wide = 0.5625f, tall = 1920.0f / 1080.0f;
    // The 100 x 50 child becomes 56.25 x 88.89, and its position (10, 20) becomes (5.625, 35.56).
    expectNear(t.child->sizeDelta, {100 * wide, 50 * tall});
    expectNear(t.child->anchoredPosition, {10 * wide, 20 * tall});
    // The grandchild gets the same factors once, not multiplied again through its parent: its
    // width of 16 becomes 9, not 5.06.
    expectNear(t.grandchild->sizeDelta, {16 * wide, 18 * tall});
    expectNear(t.grandchild->anchoredPosition, {-40 * wide, 90 * tall});
    expectNear(t.root->sizeDelta, {540 * wide, 960 * tall});
    // Hidden rectangles and those below them keep their sizes.
    EXPECT_EQ(t.hidden->sizeDelta, (Vec2{100, 50}));
    EXPECT_EQ(t.underHidden->anchoredPosition, (Vec2{10, 20}));
    // The canvas keeps its scale of 1, because scaling it as well would stretch the rectangles a
    // second time.
    EXPECT_EQ(t.canvas->transform().localScale(), (engine::Vec3{1, 1, 1}));
    // If the fitting ran again, the child's width would shrink from 56.25 to 31.64 after one more
    // frame.
    rt.runFrames(3);  // once, not every frame
    expectNear(t.child->sizeDelta, {100 * wide, 50 * tall});
}

// With the reference equal to the screen, both factors are exactly 1, so exact comparison works in
// either mode.
TEST_F(UIMessedUpSOlverTest, OurLogicalScreenAsReferenceChangesNothing) {
    screen(540, 960);
    for (auto mode : {engine::RenderMode::WorldSpace, engine::RenderMode::ScreenSpaceOverlay}) {
        rt.clear();
        Tree t = build(mode, {540, 960});
        EXPECT_EQ(t.canvas->transform().localScale(), (engine::Vec3{1, 1, 1}));
        EXPECT_EQ(t.child->sizeDelta, (Vec2{100, 50}));
        EXPECT_EQ(t.child->anchoredPosition, (Vec2{10, 20}));
        EXPECT_EQ(t.grandchild->sizeDelta, (Vec2{16, 18}));
    }
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(UIMessedUpSOlverTest, BadSceneDataIsNamedAndChangesNothing) {
    screen(1080, 1920);
    // A reference width of 0 would mean dividing by zero. The valid height is not applied on its
    // own either: the child keeps its height of 50, and one error is logged.
    Tree t = build(engine::RenderMode::ScreenSpaceOverlay, {0, 1080});
    EXPECT_EQ(t.child->sizeDelta, (Vec2{100, 50}));
    EXPECT_EQ(log.errorCount(), 1);

    // Clears the error from the first half, so the next check sees only what the object without a
    // canvas reports.
    log.clear();
    auto& bare = rt.createObject("NoCanvas");
    bare.addComponent<UIMessedUpSOlver>();
    rt.step();
    EXPECT_TRUE(log.contains("Screen fitting on NoCanvas needs a canvas."));
}

}  // namespace
