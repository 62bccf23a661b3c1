/*
 * Drives touch input through a real runtime and checks which button's click listener runs. Each
 * test builds elements on the fixture's canvas, queues finger events by frame number on the
 * script, then runs enough frames for them to play out. Counters captured by the listeners record
 * the outcome, so an expectation only means something after the run. The cases go from single taps
 * through stacking, groups and destruction during a click to dragging inside a masked scroll view.
 */
#include "platform/ui/UiInput.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

// Adds nothing to the fixture but a suite name; googletest constructs it anew for each test, so no
// elements or counters carry over.
class UiInputTest : public UiTest {};

TEST_F(UiInputTest, TapOnAButtonClicksItOnce) {
    int clicks = 0;
    button(nullptr, "Play", {100, 100}, {200, 80}, &clicks);
    tap({150, 130});
    EXPECT_EQ(clicks, 1);
    tap({50, 50});  // beside it
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, AClickNeedsDownAndUpOnTheSameButton) {
    int a = 0, b = 0;
    button(nullptr, "A", {0, 0}, {100, 100}, &a);
    button(nullptr, "B", {200, 0}, {100, 100}, &b);
    const long long f = script.frame();
    // The finger lands on A (x 0 to 100) and lifts on B (x 200 to 300), so neither button gets
    // both halves of a click.
    script.down(f, 0, {50, 50}).move(f + 1, 0, {250, 50}).up(f + 2, 0, {250, 50});
    script.run(rt, 4);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // Sliding off and back on before letting go still clicks.
    script.down(script.frame(), 0, {50, 50}).move(script.frame() + 1, 0, {250, 50}).move(script.frame() + 2, 0, {60, 50})
        .up(script.frame() + 3, 0, {60, 50});
    script.run(rt, 5);
    EXPECT_EQ(a, 1);
}

TEST_F(UiInputTest, TopmostElementWins) {
    int under = 0, over = 0;
    button(nullptr, "under", {0, 0}, {200, 200}, &under);
    button(nullptr, "over", {50, 50}, {100, 100}, &over);  // later sibling: on top
    tap({100, 100});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    // Inside "under" but outside "over", which starts at 50, so this shows the lower button still
    // works where it is uncovered.
    tap({10, 10});
    EXPECT_EQ(under, 1);

    // A canvas with a higher sorting order is on top even when it was made first.
    int front = 0, back = 0;
    auto& high = rt.createObject("high");
    high.addComponent<Canvas>().sortingOrder = 5;
    button(&high, "front", {300, 300}, {100, 100}, &front);
    auto& low = rt.createObject("low");
    low.addComponent<Canvas>().sortingOrder = 1;
    button(&low, "back", {300, 300}, {100, 100}, &back);
    tap({350, 350});
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
}

TEST_F(UiInputTest, ALabelOnAButtonPassesTheTapToTheButton) {
    int clicks = 0;
    auto& b = button(nullptr, "Buy", {0, 0}, {200, 100}, &clicks);
    auto& label = rt.createObject("label", &b.object());
    label.addComponent<RectTransform>().stretch();
    // As a raycast target stretched over the button, the label is what the finger hits first; the
    // click has to find its way to the parent.
    label.addComponent<Text>().raycastTarget = true;
    tap({100, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, NonInteractableButtonIgnoresTheTapAndStillBlocks) {
    int under = 0, locked = 0;
    button(nullptr, "under", {0, 0}, {200, 200}, &under);
    // Made later with the same rectangle, so it lies on top and has to absorb the tap.
    button(nullptr, "locked", {0, 0}, {200, 200}, &locked).interactable = false;
    tap({100, 100});
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(under, 0);
}

TEST_F(UiInputTest, CanvasGroupsLockOrLetTouchesThrough) {
    int under = 0, over = 0;
    button(nullptr, "under", {0, 0}, {200, 200}, &under);
    auto& panel = box(nullptr, "panel", {0, 0}, {200, 200});
    auto& group = panel.object().addComponent<CanvasGroup>();
    button(&panel.object(), "over", {0, 0}, {200, 200}, &over);

    group.interactable = false;
    tap({100, 100});
    EXPECT_EQ(over, 0);
    EXPECT_EQ(under, 0);

    group.interactable = true;
    // The group is interactable again, so "over" staying at 0 comes from the touch passing through
    // it.
    group.blocksRaycasts = false;
    tap({100, 100});
    EXPECT_EQ(over, 0);
    EXPECT_EQ(under, 1);

    // An inactive panel is not there at all.
    group.blocksRaycasts = true;
    // Blocking is switched back on first, so only the inactive panel can explain "under" going
    // from 1 to 2.
    panel.object().setActive(false);
    tap({100, 100});
    EXPECT_EQ(under, 2);
}

TEST_F(UiInputTest, ClicksArriveAfterHitTestingAndSurviveTheirTargetsDying) {
    int first = 0, second = 0;
    Button& a = button(nullptr, "A", {0, 0}, {100, 100}, &first);
    Button& b = button(nullptr, "B", {200, 0}, {100, 100}, &second);
    // A's handler destroys itself and B, and asks for a scene: both fingers lift in one frame.
    bool loaded = false;
    rt.registerScene(3, "Next", [&](Runtime&) { loaded = true; });
    // Added beside the counting listener from button(), so A's click both counts and destroys. B's
    // tap ends in the same frame, yet its counter must stay at 0.
    a.onClick.addListener([&] {
        rt.destroy(&a.object());
        rt.destroy(&b.object());
        rt.loadScene(3);
    });
    const long long f = script.frame();
    script.tap(f, 0, {50, 50}).tap(f, 1, {250, 50});
    script.run(rt, 3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_TRUE(loaded);
}

TEST_F(UiInputTest, PressTintsTheButtonWhileHeld) {
    int clicks = 0;
    auto& b = button(nullptr, "A", {0, 0}, {100, 100}, &clicks);
    auto* img = b.getComponent<Image>();
    // Down and up are run as separate single frames so the held state can be checked in between.
    script.down(script.frame(), 0, {50, 50});
    script.run(rt, 1);
    EXPECT_TRUE(b.pressed());
    EXPECT_EQ(img->tint(), b.pressedColor);
    EXPECT_TRUE(UiInput::ensure(rt).isFingerOnUi(0));
    script.up(script.frame(), 0, {50, 50});
    script.run(rt, 1);
    EXPECT_FALSE(b.pressed());
    EXPECT_EQ(img->tint(), b.normalColor);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, RaycastFindsTheTopmostGraphic) {
    auto& bg = box(nullptr, "bg", {0, 0}, {540, 960});
    bg.object().addComponent<Image>();
    auto& icon = box(nullptr, "icon", {10, 10}, {20, 20});
    icon.object().addComponent<Image>();
    auto& ui = UiInput::ensure(rt);
    EXPECT_EQ(ui.raycast({15, 15}), &icon.object());
    EXPECT_EQ(ui.raycast({100, 100}), &bg.object());
    // The icon still covers the point, but no longer being a target it lets the ray reach the
    // background.
    icon.object().getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui.raycast({15, 15}), &bg.object());
    EXPECT_EQ(ui.raycast({600, 100}), nullptr);
}

TEST_F(UiInputTest, DraggingAScrollViewCancelsTheButtonPressAndItsMaskHidesTheRest) {
    auto& view = box(nullptr, "Scroll View-0", {0, 0}, {200, 300});
    view.object().addComponent<Image>();
    view.object().addComponent<RectMask2D>();
    auto& content = rt.createObject("content", &view.object()).addComponent<RectTransform>();
    // Anchor and pivot are both top-left, so the content hangs down from the view's top edge at y
    // 300, and a positive y offset moves it up.
    content.place({0, 1}, {0, 0}, {200, 900}, {0, 1});
    auto& scroll = view.object().addComponent<ScrollRect>();
    scroll.content = &content;
    // Without this the content could coast on after release and miss the exact 100 checked below.
    scroll.inertia = false;
    int first = 0, second = 0;
    auto row = [&](const std::string& name, float top, int* clicks) {
        auto& b = button(&content.object(), name, {0, 0}, {200, 100}, clicks);
        // Replaces the bottom-left placement from button() with one measured from the content's
        // top: a top of 100 spans 300 - 200 to 300 - 100 on screen.
        b.getComponent<RectTransform>()->place({0, 1}, {0, -top}, {200, 100}, {0, 1});
    };
    row("Level-0", 0, &first);    // 200..300 on screen
    row("Level-1", 100, &second);  // 100..200
    // A press on the first row that drags 100 points up scrolls instead of clicking.
    long long end = 0;
    script.drag(script.frame(), 0, {100, 250}, {100, 350}, 5, &end);
    // drag() has filled in `end`, so the run length follows the drag, with two frames to spare.
    script.run(rt, end - script.frame() + 2);
    EXPECT_EQ(first, 0);
    EXPECT_NEAR(content.anchoredPosition.y, 100, 1e-3);
    // After scrolling by 100, Level-1 spans 200 to 300 and Level-0 spans 300 to 400, beyond the
    // view's top edge at 300.
    tap({100, 250});
    EXPECT_EQ(second, 1) << "the second row moved up under the finger";
    tap({100, 350});
    EXPECT_EQ(first, 0) << "the first row is now outside the viewport's mask";
}

}  // namespace
