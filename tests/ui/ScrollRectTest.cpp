/*
 * Checks how a scroll rectangle moves and reports its content. The content's anchored y is the
 * scroll offset: 0 at the top and 900 - 300 = 600 at the end, while the normalized position runs
 * the other way, from 1 down to 0. Tests either set that offset directly or script a drag, then
 * step frames so that events, spring-back and gliding can happen.
 */
#include "platform/ui/ScrollRect.h"

#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

// A 200 x 300 viewport over a 900 tall content pinned at its top.
class ScrollRectTest : public UiTest {
protected:
    RectTransform& view = box(nullptr, "Scroll View-1", {0, 0}, {200, 300});
    RectTransform& content = [this]() -> RectTransform& {
        auto& c = rt.createObject("Content", &view.object()).addComponent<RectTransform>();
        // Anchor and pivot are both the top left, so an offset of 0 lines up the two tops and a
        // positive y moves the content up.
        c.place({0, 1}, {0, 0}, {200, 900}, {0, 1});
        return c;
    }();
    ScrollRect& scroll = [this]() -> ScrollRect& {
        view.object().addComponent<Image>();
        auto& s = view.object().addComponent<ScrollRect>();
        s.content = &content;
        return s;
    }();
};

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTopToBottom) {
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1);
    content.anchoredPosition.y = 600;  // scrolled to the end
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0);
    content.anchoredPosition.y = 300;
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 0.5f);
    // Pulled past its ends the value leaves 0..1.
    content.anchoredPosition.y = -120;
    // 1 - (-120 / 600) = 1.2.
    EXPECT_FLOAT_EQ(scroll.verticalNormalizedPosition(), 1.2f);
    scroll.setVerticalNormalizedPosition(0.25f);
    // (1 - 0.25) * 600 = 450.
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 450);
}

TEST_F(ScrollRectTest, ValueChangedReportsMovesOfTheContent) {
    std::vector<float> seen;
    scroll.onValueChanged.addListener([&](Vec2 p) { seen.push_back(p.y); });
    rt.step();
    rt.step();
    // The first step reports the starting position; the second finds nothing moved and stays
    // silent.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 1);
    content.anchoredPosition.y = 300;  // as a script placing the content does
    rt.step();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[1], 0.5f);
}

TEST_F(ScrollRectTest, OverscrollSpringsBackAndFlingsSlowDown) {
    content.anchoredPosition.y = -100;
    rt.runSeconds(1);
    EXPECT_NEAR(content.anchoredPosition.y, 0, 1e-3);

    long long end = 0;
    script.drag(script.frame(), 0, {100, 50}, {100, 250}, 4, &end);
    script.run(rt, end - script.frame() + 1);
    const float released = content.anchoredPosition.y;
    // The finger went up by 200 and the content followed it one to one. This is read just after
    // the drag's end, before gliding adds to it.
    EXPECT_NEAR(released, 200, 1e-3);
    EXPECT_GT(scroll.velocity().y, 0);
    rt.runSeconds(3);
    EXPECT_GT(content.anchoredPosition.y, released) << "keeps gliding after the release";
    EXPECT_LE(content.anchoredPosition.y, 600 + 1e-3);
    // Exactly 0: the glide comes to a full stop instead of fading forever.
    EXPECT_EQ(scroll.velocity().y, 0);
}

TEST_F(ScrollRectTest, ClampedContentNeverLeavesTheView) {
    scroll.movementType = MovementType::Clamped;
    long long end = 0;
    script.drag(script.frame(), 0, {100, 250}, {100, 10}, 3, &end);  // pulling down past the top
    script.run(rt, end - script.frame() + 2);
    // The finger moved down 240, which unclamped would have pulled the content below the view's
    // top.
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, 0);
}

}  // namespace
