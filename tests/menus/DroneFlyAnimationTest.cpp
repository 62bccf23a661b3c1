// The bob of a picture on a screen: up by its distance and back in eased halves, round and
// round without drifting from its start, and nothing left running once the picture goes.
#include <gtest/gtest.h>

#include <string>

#include "menus/DroneFlyAnimation.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tween.h"

namespace {

using nebula::DroneFlyAnimation;

// Runs the bob frame by frame on a simulated engine and compares the rectangle's height with
// values worked out beforehand. A test builds its object with picture(), moves time on with
// play(), then reads anchoredPosition or the number of running tweens. The runtime owns the
// picture, so the returned reference must not be read after rt.clear() or a destroy.
class DroneFlyAnimationTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    engine::Runtime rt{3};

    engine::RectTransform& picture(float y, float distance = DroneFlyAnimation::kDefaultDistance,
                                   float duration = DroneFlyAnimation::kDefaultDuration) {
        auto& o = rt.createObject("Picture");
        auto& rect = o.addComponent<engine::RectTransform>();
        // Placed before the animation is added, so the bob starts from this height. The 5 in x
        // shows later that the bob leaves x alone.
        rect.anchoredPosition = {5, y};
        o.addComponent<DroneFlyAnimation>(distance, duration);
        return rect;
    }
    // Seconds of play at 60 frames a second.
    void play(double seconds) { rt.runFrames(static_cast<long long>(seconds * 60 + 0.5)); }
};

TEST_F(DroneFlyAnimationTest, RisesItsDistanceInOneDurationThenFallsBackEasingInAndOut) {
    engine::RectTransform& rect = picture(120);
    struct Point {
        double at;
        float y;
    };
    // In-out quadratic: halfway through a half, halfway there; a quarter in, an eighth there.
    const Point points[] = {{0.25, 132.5f}, {0.5, 170}, {0.75, 207.5f}, {1.0, 220},
                            {1.25, 207.5f}, {1.5, 170}, {2.0, 120},     {2.5, 170}};
    double now = 0;
    for (const Point& p : points) {
        // Points are times from the start, so only the gap is played: from 0.25 to 0.5 s that is
        // 15 frames.
        play(p.at - now);
        now = p.at;
        EXPECT_NEAR(rect.anchoredPosition.y, p.y, 1e-3f) << "at " << p.at << " s";
        EXPECT_EQ(rect.anchoredPosition.x, 5.0f);
    }
}

TEST_F(DroneFlyAnimationTest, EveryFullCycleEndsExactlyWhereItStarted) {
    struct Case {
        float start, distance, duration;
    };
    // The durations are whole numbers of frames (0.8 s is 48, 0.5 s is 30), so each half ends on a
    // frame. Fractional starts such as -37.3 would show rounding that builds up over six cycles.
    const Case cases[] = {{120, 100, 1}, {0, 12, 1}, {-37.3f, 14.7f, 0.8f}, {1000.1f, 0.3f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start));
        rt.clear();
        engine::RectTransform& rect = picture(c.start, c.distance, c.duration);
        for (int cycle = 1; cycle <= 6; ++cycle) {
            play(c.duration);
            EXPECT_FLOAT_EQ(rect.anchoredPosition.y, c.start + c.distance) << "top of cycle " << cycle;
            play(c.duration);
            EXPECT_FLOAT_EQ(rect.anchoredPosition.y, c.start) << "end of cycle " << cycle;
        }
    }
}

TEST_F(DroneFlyAnimationTest, PausedTimeHoldsTheBob) {
    engine::RectTransform& rect = picture(0);
    play(0.5);
    const float held = rect.anchoredPosition.y;
    // The 180 frames below still run, but at scale 0 they add no play time.
    rt.setTimeScale(0);
    play(3);
    EXPECT_EQ(rect.anchoredPosition.y, held);
    rt.setTimeScale(1);
    // The halves before and after the pause make up one full rise, so the top is 100. Had the
    // pause counted, 4 s would have passed and the bob would be back at 0.
    play(0.5);
    EXPECT_FLOAT_EQ(rect.anchoredPosition.y, 100);
}

TEST_F(DroneFlyAnimationTest, WithoutARectangleItSaysSoAndDoesNothing) {
    auto& o = rt.createObject("World drone");
    o.addComponent<DroneFlyAnimation>();
    EXPECT_EQ(log.count("DroneFlyAnimation on World drone has no rectangle to move."), 1);
    EXPECT_EQ(engine::Tween::activeCount(rt), 0);
}

TEST_F(DroneFlyAnimationTest, DestroyingThePictureEndsTheBob) {
    engine::RectTransform& rect = picture(0);
    play(0.3);
    EXPECT_EQ(engine::Tween::activeCount(rt), 1);
    rt.destroy(&rect.object());
    // Three more seconds give a tween left behind the chance to touch the destroyed rectangle and
    // log an error.
    play(3);
    EXPECT_EQ(engine::Tween::activeCount(rt), 0);
    EXPECT_EQ(log.errorCount(), 0);
}

}  // namespace
