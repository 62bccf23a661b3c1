/*
 * Checks how a runtime hands out its vibrator and how buzzes are counted. Callers use vibrate,
 * which keeps the count in the base class and reaches the device through the overridable buzz. A
 * runtime that was given no vibrator makes one that writes a log line for each buzz, while an
 * installed one takes its place.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/services/Vibration.h"

namespace {

// A device rumble stand-in that only notes its buzzes.
class QuietVibrator : public engine::Vibrator {
public:
    int buzzed = 0;

protected:
    void buzz() override { ++buzzed; }
};

TEST(VibrationTest, TheDefaultLogsAndCountsEachBuzzPerRuntime) {
    engine::LogCapture log;
    engine::Runtime rt;
    auto& vibrator = engine::Vibrator::of(rt);
    EXPECT_EQ(&engine::Vibrator::of(rt), &vibrator);  // one per runtime, made once
    vibrator.vibrate();
    vibrator.vibrate();
    EXPECT_EQ(vibrator.count(), 2);
    EXPECT_EQ(log.count("Vibrate"), 2);

    engine::Runtime other;
    // The count belongs to the vibrator and not to the program, so a second runtime starts at 0.
    EXPECT_EQ(engine::Vibrator::of(other).count(), 0);
}

TEST(VibrationTest, AnInstalledVibratorReplacesTheDefault) {
    engine::LogCapture log;
    engine::Runtime rt;
    auto quiet = std::make_shared<QuietVibrator>();
    engine::Vibrator::install(rt, quiet);
    engine::Vibrator::of(rt).vibrate();
    EXPECT_EQ(quiet->buzzed, 1);
    EXPECT_EQ(quiet->count(), 1);
    EXPECT_FALSE(log.contains("Vibrate"));
}

}  // namespace
