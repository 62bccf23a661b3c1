/*
 * Checks how anchors, pivot, offset and size become a rectangle on the screen, with y measured
 * upwards from the bottom. The tests fill in a transform below the fixture's canvas and read
 * screenRect() straight away; no frame is stepped, so the result has to follow the current fields,
 * parents and screen size. The last test goes through a camera instead, where the canvas is an
 * object in the world.
 */
#include "platform/ui/RectTransform.h"

#include "platform/render/Camera.h"
#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

// A transform's settings and the rectangles they give on two screens. For "top-right corner" on
// the small one, the anchor is (540, 960), the offset moves the pivot to (530, 940), and as the
// pivot is the rectangle's own top right, it starts at (430, 890).
struct Placement {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect small;  // on 540 x 960
    Rect large;  // on 1080 x 1920
};

// Where the anchors differ, the size is added to the span between them: 540 - 20 = 520 for
// "stretched with insets". In "right half, raised" the offset moves the whole span up by 30, so it
// runs past the top of the screen.
const Placement kPlacements[] = {
    {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {220, 455, 100, 50}, {490, 935, 100, 50}},
    {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 20, 100, 50}, {10, 20, 100, 50}},
    {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {430, 890, 100, 50}, {970, 1850, 100, 50}},
    {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 520, 920}, {10, 20, 1060, 1880}},
    {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100}, {0, 860, 540, 100}, {0, 1820, 1080, 100}},
    {"pivot at its corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 50}, {270, 480, 100, 50}, {540, 960, 100, 50}},
    {"right half, raised", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 30}, {0, 0}, {270, 30, 270, 960}, {540, 30, 540, 1920}},
};

void expectRect(const Rect& a, const Rect& e, const std::string& what) {
    EXPECT_NEAR(a.x, e.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, e.y, 1e-3f) << what;
    EXPECT_NEAR(a.width, e.width, 1e-3f) << what;
    EXPECT_NEAR(a.height, e.height, 1e-3f) << what;
}

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsAndPivotsPlaceTheRectangleAtAnyScreenSize) {
    for (const Placement& p : kPlacements) {
        auto& o = rt.createObject(p.name, &canvasObject);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = p.anchorMin;
        r.anchorMax = p.anchorMax;
        r.pivot = p.pivot;
        r.anchoredPosition = p.position;
        r.sizeDelta = p.size;
        screen = Screen{540, 960};
        expectRect(r.screenRect(), p.small, std::string(p.name) + " at 540x960");
        // The same transform is read again with none of its fields set anew.
        screen = Screen{1080, 1920};
        expectRect(r.screenRect(), p.large, std::string(p.name) + " at 1080x1920");
    }
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentAndItsScale) {
    auto& parent = box(nullptr, "panel", {100, 100}, {200, 200});
    auto& child = rt.createObject("badge", &parent.object()).addComponent<RectTransform>();
    // Anchor, offset, size, pivot. The panel's top right is (300, 300), and the badge hangs from
    // it by its own top right, so it starts at 250.
    child.place({1, 1}, {0, 0}, {50, 50}, {1, 1});
    expectRect(child.screenRect(), {250, 250, 50, 50}, "top-right inside the panel");
    // rect() is measured from the pivot, which is why a pivot at the top right gives negative
    // coordinates.
    EXPECT_EQ(child.rect(), (Rect{-50, -50, 50, 50}));

    // The transform's scale grows the rectangle about its pivot.
    child.transform().setLocalScale({2, 2, 1});
    // The pivot stays at (300, 300) and the doubled size of 100 reaches back to 200.
    expectRect(child.screenRect(), {200, 200, 100, 100}, "scaled about the pivot");
    EXPECT_TRUE(child.containsScreenPoint({210, 210}));
    EXPECT_FALSE(child.containsScreenPoint({199, 210}));
    EXPECT_EQ(child.canvas(), &canvas);
    EXPECT_EQ(child.parentRect(), &parent);
}

TEST_F(RectTransformTest, StretchHelperKeepsInsets) {
    auto& r = rt.createObject("fill", &canvasObject).addComponent<RectTransform>();
    // The order is left, bottom, right, top: 540 - 10 - 30 = 500 wide and 960 - 20 - 40 = 900
    // high.
    r.stretch(10, 20, 30, 40);
    expectRect(r.screenRect(), {10, 20, 500, 900}, "insets left 10, bottom 20, right 30, top 40");
}

TEST_F(RectTransformTest, WorldSpaceCanvasFollowsItsObjectThroughTheCamera) {
    auto& cam = rt.createObject("Main Camera").addComponent<Camera>();
    // The size is half the view's height, so 9.6 units fill 960 pixels.
    cam.orthographicSize = 4.8f;  // 100 pixels per unit
    auto& world = rt.createObject("bar");
    world.transform().setPosition({1, -1, 0});
    // Brings the 100 x 40 rectangle down to 1 x 0.4 units.
    world.transform().setLocalScale({0.01f, 0.01f, 1});
    world.addComponent<RectTransform>().sizeDelta = {100, 40};
    world.addComponent<Canvas>().renderMode = RenderMode::WorldSpace;
    auto& fill = rt.createObject("fill", &world).addComponent<RectTransform>();
    fill.stretch();
    // The screen's middle (270, 480) moved by (100, -100) pixels is (370, 380); taking off half of
    // 100 x 40 gives (320, 360).
    expectRect(fill.screenRect(), {320, 360, 100, 40}, "1 x 0.4 units around (1, -1)");
}

}  // namespace
