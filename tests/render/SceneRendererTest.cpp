/*
 * Checks the draw list built from a scene: which quads appear, in what order, and where their
 * corners land on the screen. Each test places objects, calls build() and looks at the quads
 * copied out of the list, telling them apart by texture number. World units become pixels at 100
 * to one, with the world origin at (270, 480) and y turned over, because the draw list runs
 * downwards. Sprites, particles and world-space canvases need the camera, while overlay canvases
 * are drawn without it and after the world.
 */
#include "platform/render/SceneRenderer.h"

#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/render/RenderFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

class SceneRendererTest : public RenderTest {
protected:
    SceneRenderer renderer;

    // The picture is 100 x 100 pixels at 100 per unit, so it covers one world unit. Its offset
    // (10, 20) in the texture makes a lost source position show up in the uv values.
    SpriteRenderer& sprite(const std::string& name, int texture, Vec3 at, int order = 0, Vec2 pivot = {0.5f, 0.5f}) {
        auto& o = rt.createObject(name);
        o.transform().setPosition(at);
        return add<SpriteRenderer>(o, [&](SpriteRenderer& r) {
            r.sprite = makeSprite(texture, 100, 100, pivot, 10, 20);
            r.sortingOrder = order;
        });
    }
};

TEST_F(SceneRendererTest, SpriteAtTheWorldOriginLandsInTheMiddleOfTheScreen) {
    // One unit centred on (270, 480) reaches 50 pixels each way: 220 to 320 across and 430 to 530
    // down.
    sprite("a", 4, {0, 0, 0});
    const auto q = quads(renderer.build(rt));
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].texture, 4);
    // Top left, top right, bottom right, bottom left; draw-list y runs down.
    expectNear(q[0].corners[0], {220, 430}, "TL");
    expectNear(q[0].corners[1], {320, 430}, "TR");
    expectNear(q[0].corners[2], {320, 530}, "BR");
    expectNear(q[0].corners[3], {220, 530}, "BL");
    expectNear(q[0].uv[0], {10, 20});
    // The uv values are in texture pixels, not 0 to 1: 10 + 100 and 20 + 100.
    expectNear(q[0].uv[2], {110, 120});
}

TEST_F(SceneRendererTest, PositionPivotRotationScaleAndFlipPlaceTheCorners) {
    // Pivot at the bottom left, 2 units right and 1 up, turned 90 degrees, twice as big.
    auto& r = sprite("a", 1, {2, 1, 0}, 0, {0, 0});
    r.transform().setRotation(90);
    r.transform().setLocalScale({2, 2, 1});
    auto q = quads(renderer.build(rt));
    ASSERT_EQ(q.size(), 1u);
    // Pivot on screen: (270 + 200, 480 - 100). The picture's top left (0, 2 world) turns to (-2, 0).
    expectNear(q[0].corners[3], {470, 380}, "BL at the pivot");
    expectNear(q[0].corners[0], {270, 380}, "TL");
    // The top right (2, 2) after scaling turns to (-2, 2), which is 200 pixels left of the pivot
    // and 200 above it.
    expectNear(q[0].corners[1], {270, 180}, "TR");
    expectNear(q[0].corners[2], {470, 180}, "BR");

    // Flipping mirrors about the pivot: the picture's top left ends up on the right.
    r.transform().setRotation(0);
    r.transform().setLocalScale({1, 1, 1});
    r.flipX = true;
    q = quads(renderer.build(rt));
    // Corners keep the picture's order, not the screen's, so the flipped top left has the larger
    // x.
    expectNear(q[0].corners[0], {470, 280}, "flipped TL");
    expectNear(q[0].corners[1], {370, 280}, "flipped TR");
}

TEST_F(SceneRendererTest, CameraPositionShiftsTheWorld) {
    sprite("a", 1, {1, 0, 0});
    // Camera and sprite both sit at x = 1, so the sprite is back in the middle, as if both were at
    // the origin.
    camera->transform().setPosition({1, 0, -10});
    const auto q = quads(renderer.build(rt));
    expectNear(q[0].corners[0], {220, 430});
    EXPECT_EQ(renderer.drawList().clearColor, camera->background);
}

TEST_F(SceneRendererTest, SortingOrderFirstThenCreationOrder) {
    // All five share one position, so only the sorting order and, within equal orders, the order
    // of creation can decide. Textures 2 and 5 tie at -1, and 3 and 4 tie at 0.
    sprite("late-front", 1, {}, 5);
    sprite("back-1", 2, {}, -1);
    sprite("mid-a", 3, {}, 0);
    sprite("mid-b", 4, {}, 0);
    sprite("back-2", 5, {}, -1);
    const auto q = quads(renderer.build(rt));
    std::vector<int> order;
    for (const auto& x : q) order.push_back(x.texture);
    EXPECT_EQ(order, (std::vector<int>{2, 5, 3, 4, 1}));
}

TEST_F(SceneRendererTest, SkipsInactiveDisabledEmptyAndTransparent) {
    sprite("off", 1, {}).object().setActive(false);
    sprite("disabled", 2, {}).setEnabled(false);
    sprite("empty", 3, {}).sprite = nullptr;
    sprite("clear", 4, {}).color.a = 0;
    auto& parent = rt.createObject("parent");
    auto& child = sprite("child-of-inactive", 5, {});
    // The child's own active flag is left alone; it must vanish because its parent is inactive.
    child.object().setParent(&parent);
    parent.setActive(false);
    sprite("shown", 6, {});
    const auto q = quads(renderer.build(rt));
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].texture, 6);
}

TEST_F(SceneRendererTest, OverlayCanvasesDrawOverTheWorldInTheirOwnOrder) {
    auto canvasWith = [&](const std::string& name, int order, int texture) {
        auto& o = rt.createObject(name);
        // The render mode is left at its default, which the expected order below relies on being
        // an overlay.
        add<Canvas>(o, [&](Canvas& c) { c.sortingOrder = order; });
        auto& img = rt.createObject(name + "-img", &o);
        img.addComponent<RectTransform>();
        add<Image>(img, [&](Image& i) { i.sprite = makeSprite(texture, 10, 10); });
    };
    canvasWith("top", 10, 100);
    canvasWith("bottom", -10, 101);
    // Even order 1000 stays beneath the canvas at -10: sorting orders are not compared between the
    // world and the overlays.
    sprite("world", 1, {}, 1000);
    const auto q = quads(renderer.build(rt));
    std::vector<int> order;
    for (const auto& x : q) order.push_back(x.texture);
    EXPECT_EQ(order, (std::vector<int>{1, 101, 100}));
}

TEST_F(SceneRendererTest, WorldSpaceCanvasSortsWithTheSprites) {
    auto& o = rt.createObject("bar");
    o.transform().setPosition({0, 1, 0});
    o.transform().setLocalScale({0.01f, 0.01f, 1});
    // 200 x 20 canvas units at a scale of 0.01 make 2 x 0.2 world units, or 200 x 20 pixels around
    // (270, 380).
    o.addComponent<RectTransform>().sizeDelta = {200, 20};
    add<Canvas>(o, [](Canvas& c) {
        c.renderMode = RenderMode::WorldSpace;
        c.sortingOrder = 3;
    });
    auto& fill = rt.createObject("fill", &o);
    fill.addComponent<RectTransform>().stretch();
    // No sprite is set, and such an image is drawn as a solid block with texture -1.
    fill.addComponent<Image>();
    sprite("below", 7, {}, 2);
    sprite("above", 8, {}, 4);
    const auto q = quads(renderer.build(rt));
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0].texture, 7);
    EXPECT_EQ(q[1].texture, -1);  // the bar: a solid block 2 x 0.2 units centred at (0, 1)
    EXPECT_EQ(q[2].texture, 8);
    expectNear(q[1].corners[0], {170, 370});
    expectNear(q[1].corners[2], {370, 390});
}

TEST_F(SceneRendererTest, ParticlesDrawOneAdditiveQuadEach) {
    auto& o = rt.createObject("sparks");
    auto& ps = add<ParticleSystem>(o, [](ParticleSystem& p) {
        p.burstCount = 7;
        // With no speed and no rotation, every quad stays upright on the emitter, so its corners
        // can be worked out: half of 0.5 units is 25 pixels each way from (270, 480).
        p.startSpeed = {0, 0};
        p.startSize = {0.5f, 0.5f};
        p.startRotation = {0, 0};
    });
    ASSERT_EQ(ps.particleCount(), 7);
    const auto q = quads(renderer.build(rt));
    ASSERT_EQ(q.size(), 7u);
    EXPECT_TRUE(q[0].additive);
    EXPECT_EQ(q[0].texture, -1);
    expectNear(q[0].corners[0], {245, 455});
    expectNear(q[0].corners[2], {295, 505});
}

TEST_F(SceneRendererTest, RebuildingReusesTheListInsteadOfGrowingIt) {
    sprite("a", 1, {});
    sprite("b", 2, {});
    renderer.build(rt);
    // Counts all commands, not just quads, so anything left over from an earlier build would show.
    const auto n = renderer.drawList().commands.size();
    renderer.build(rt);
    renderer.build(rt);
    EXPECT_EQ(renderer.drawList().commands.size(), n);
}

TEST_F(SceneRendererTest, WithoutACameraOnlyTheInterfaceIsDrawn) {
    sprite("world", 1, {});
    auto& c = rt.createObject("canvas");
    c.addComponent<Canvas>();
    auto& img = rt.createObject("img", &c);
    img.addComponent<RectTransform>();
    img.addComponent<Image>();
    // The fixture's camera pointer is dead once the object is gone, so nothing after the step may
    // use it.
    rt.destroy(&camera->object());
    rt.step();
    const auto q = quads(renderer.build(rt));
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].texture, -1);
    // The clear colour normally comes from the camera; without one it falls back to black.
    EXPECT_EQ(renderer.drawList().clearColor, Color::black());
}

}  // namespace
