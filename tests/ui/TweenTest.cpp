/*
 * Checks that tweens move a value over game time, end exactly on target and report completion
 * once. The tests start a tween on the fixture's picture, whose y begins at 120, and run frames at
 * 60 a second, so one second is 60 frames. Between frames they read y, the completion count and
 * the number of tweens still active.
 */
#include "platform/ui/Tween.h"

#include "platform/ui/RectTransform.h"
#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace uitest;

namespace {

class TweenTest : public UiTest {
protected:
    RectTransform& picture = box(nullptr, "boss preview", {0, 120}, {100, 100});
    float y() const { return picture.anchoredPosition.y; }
};

TEST_F(TweenTest, ReachesExactlyItsEndValueAndCompletesOnce) {
    int done = 0;
    Tween::anchorPosY(picture, 220, 1).setEase(Ease::InOutQuad).onComplete([&] { ++done; });
    rt.runFrames(30);
    // Halfway between 120 and 220.
    EXPECT_NEAR(y(), 170, 0.5) << "in-out quadratic is half way at half time";
    rt.runFrames(29);
    EXPECT_LT(y(), 220);
    EXPECT_EQ(done, 0);
    rt.step();
    // The 60th frame. Exact equality is wanted, as the end value must be free of rounding.
    EXPECT_EQ(y(), 220.0f);
    EXPECT_EQ(done, 1);
    rt.runFrames(30);
    EXPECT_EQ(y(), 220.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::activeCount(rt), 0);
}

TEST_F(TweenTest, CompletionCanChainTheNextStepWithoutDrift) {
    // Up and down forever, each step from where the last one ended.
    std::function<void()> up, down;
    // Each function captures the other by reference, so both must be assigned before up() is first
    // called and must outlive the tweens.
    up = [&] { Tween::anchorPosY(picture, y() + 100, 1).onComplete(down); };
    down = [&] { Tween::anchorPosY(picture, y() - 100, 1).onComplete(up); };
    up();
    for (int cycle = 0; cycle < 3; ++cycle) {
        rt.runFrames(60);
        EXPECT_EQ(y(), 220.0f);
        rt.runFrames(60);
        EXPECT_EQ(y(), 120.0f);
    }
}

TEST_F(TweenTest, PausedTimeHoldsItAndADeadTargetEndsIt) {
    int done = 0;
    Tween::anchorPosY(picture, 0, 0.5f).onComplete([&] { ++done; });
    rt.setTimeScale(0);
    rt.runFrames(100);
    EXPECT_EQ(y(), 120.0f);
    rt.setTimeScale(1);
    rt.runFrames(10);
    // 10 of the 30 frames have passed; the 60 below would have completed the tween had its target
    // lived.
    rt.destroy(&picture.object());
    rt.runFrames(60);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tween::activeCount(rt), 0);
}

TEST_F(TweenTest, KillStopsWithoutCompleting) {
    int done = 0;
    auto h = Tween::anchorPosY(picture, 0, 1).onComplete([&] { ++done; });
    Tween::anchorPosX(picture, 50, 1);
    rt.runFrames(10);
    EXPECT_TRUE(h.active());
    // Takes the target instead of a handle, so the caller need not have kept one.
    Tween::kill(picture);
    EXPECT_FALSE(h.active());
    const float at = y();
    rt.runFrames(60);
    EXPECT_EQ(y(), at);
    EXPECT_EQ(done, 0);
}

TEST(EaseTest, CurvesMeetTheirEnds) {
    for (Ease e : {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad}) {
        EXPECT_EQ(evaluateEase(e, 0), 0.0f);
        EXPECT_EQ(evaluateEase(e, 1), 1.0f);
    }
    // The first half follows 2 * t * t, giving 2 * 0.0625 = 0.125; the second half mirrors it,
    // giving 1 - 0.125 = 0.875.
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InOutQuad, 0.25f), 0.125f);
    EXPECT_FLOAT_EQ(evaluateEase(Ease::InOutQuad, 0.75f), 0.875f);
}

}  // namespace
