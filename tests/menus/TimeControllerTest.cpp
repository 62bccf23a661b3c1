/*
 * Tests two time displays that differ in how they format: TimeController drops whole hours, while
 * Timer lets its minutes grow. The format tests call the static functions directly. The others
 * attach a component to a bare object with a text label, advance the runtime by frame counts and
 * read the label or GetTime. Sixty frames make one second at normal time scale.
 */
#include <gtest/gtest.h>

#include <string>

#include "menus/TimeController.h"
#include "menus/Timer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Text.h"

using nebula::TimeController;
using nebula::Timer;

namespace {

TEST(TimeControllerFormat, MinutesAndSecondsWithTheHoursDropped) {
    // Fractions are cut, not rounded: 59.9 gives 00:59. 3725 s is 1 h 2 min 5 s and shows 02:05,
    // and a negative time shows as zero.
    const std::pair<double, const char*> table[] = {
        {0, "00:00"},     {0.99, "00:00"},   {59.9, "00:59"}, {60, "01:00"}, {65, "01:05"},
        {3599, "59:59"},  {3600, "00:00"},   {3725, "02:05"},  {-4, "00:00"},
    };
    for (const auto& [seconds, text] : table) EXPECT_EQ(TimeController::Format(seconds), text) << seconds;
}

TEST(TimerFormat, MinutesGrowPastTwoDigits) {
    // The same 3725 s gives 62:05 here, because 3725 / 60 is 62 with 5 left over.
    const std::pair<float, const char*> table[] = {
        {0, "00:00"}, {59.5f, "00:59"}, {65, "01:05"}, {3725, "62:05"}, {6000, "100:00"},
    };
    for (const auto& [seconds, text] : table) EXPECT_EQ(Timer::Format(seconds), text) << seconds;
}

class ClockTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    engine::Runtime rt{3};
    engine::SceneObject& holder = rt.createObject("Clock");
    engine::Text& label = rt.createObject("Label").addComponent<engine::Text>();
};

TEST_F(ClockTest, TheClockRunsWhileShownAndStopsWhenHidden) {
    holder.setActive(false);
    auto& clock = holder.addComponent<TimeController>();
    clock.TimerText = &label;
    rt.runFrames(120);
    holder.setActive(true);
    EXPECT_TRUE(clock.isTimerActive);
    rt.runFrames(61 * 60 + 30);  // half a second clear of the boundary
    EXPECT_EQ(clock.GetTime(), "01:01");
    EXPECT_EQ(label.text, "01:01");
    holder.setActive(false);
    EXPECT_FALSE(clock.isTimerActive);
    rt.runFrames(600);
    EXPECT_EQ(clock.GetTime(), "01:01");

    // Shown again (a revive): from zero.
    holder.setActive(true);
    // 330 frames are 5.5 s. Had the earlier 61.5 s been kept, this would read 01:07.
    rt.runFrames(330);
    EXPECT_EQ(clock.GetTime(), "00:05");
}

TEST_F(ClockTest, PausedTimeDoesNotCount) {
    auto& clock = holder.addComponent<TimeController>();
    clock.TimerText = &label;
    rt.runFrames(600);
    rt.setTimeScale(0);
    rt.runFrames(600);
    rt.setTimeScale(1);
    EXPECT_EQ(clock.GetTime(), "00:10");
}

TEST_F(ClockTest, TheTimerLabelCountsScaledTime) {
    auto& timer = holder.addComponent<Timer>();
    timer.timerText = &label;
    rt.runFrames(1);  // its start
    rt.runFrames(65 * 60);
    EXPECT_EQ(label.text, "01:05");
    rt.setTimeScale(0);
    rt.runFrames(300);
    EXPECT_EQ(label.text, "01:05");
}

TEST_F(ClockTest, MissingLabelsAreReportedOnce) {
    auto& timer = holder.addComponent<Timer>();
    rt.runFrames(100);
    EXPECT_EQ(log.count("Timer label is not assigned."), 1);
    // A missing label does not stop the counting: 100 frames are about 1.67 s.
    EXPECT_GT(timer.elapsedTime, 1.0f);
    auto& clock = rt.createObject("Other").addComponent<TimeController>();
    EXPECT_EQ(clock.GetTime(), "00:00");
    EXPECT_TRUE(log.contains("Timer text is not assigned."));
}

}  // namespace
