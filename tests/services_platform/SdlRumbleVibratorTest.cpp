// The buzz through SDL: a controller with a rumble motor gets it; without one, the log line.
#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlRumbleVibrator.h"
#include "platform/backend/sdl/SdlVirtualPad.h"
#include "platform/engine/Log.h"

namespace {

using engine::SdlRumbleVibrator;
using engine::SdlVirtualPad;
using Through = SdlRumbleVibrator::Through;

TEST(SdlRumbleVibrator, APadWithAMotorRumblesAndTheLogStaysQuiet) {
    engine::LogCapture log;
    SdlVirtualPad pad;
    // Some systems cannot create a virtual controller; without one there is nothing to rumble, so
    // the test is skipped rather than failed.
    if (!pad.plugged()) GTEST_SKIP() << "no virtual controllers here: " << pad.error();
    SdlRumbleVibrator vibrator;
    vibrator.vibrate();
    EXPECT_EQ(vibrator.lastBuzz(), Through::Rumble);
    ASSERT_EQ(pad.rumbles().size(), 1u);
    EXPECT_EQ(pad.rumbles()[0].first, SdlRumbleVibrator::kLowStrength);
    EXPECT_EQ(pad.rumbles()[0].second, SdlRumbleVibrator::kHighStrength);
    EXPECT_EQ(vibrator.count(), 1);
    EXPECT_FALSE(log.contains("Vibrate"));

    // Unplugged: the next buzz falls back to the log line.
    pad.unplug();
    vibrator.vibrate();
    EXPECT_EQ(vibrator.lastBuzz(), Through::Log);
    // The first buzz wrote no line, so this single one belongs to the second.
    EXPECT_EQ(log.count("Vibrate"), 1);
    // The pad keeps its record after being unplugged, and it has not grown. The vibrator's own
    // count rises whichever way the buzz went.
    EXPECT_EQ(pad.rumbles().size(), 1u);
    EXPECT_EQ(vibrator.count(), 2);
}

TEST(SdlRumbleVibrator, APadPluggedInLaterIsFoundAtTheNextBuzzAndOneWithoutAMotorIsPassedOver) {
    engine::LogCapture log;
    // Made before either pad exists, so a controller it uses must have been looked up when it
    // buzzed, not when it was built.
    SdlRumbleVibrator vibrator;
    SdlVirtualPad noMotor(false);
    vibrator.vibrate();
    EXPECT_EQ(vibrator.lastBuzz(), Through::Log);
    EXPECT_EQ(log.count("Vibrate"), 1);

    // The pad without a motor stays plugged in, so the search has to go on past it to reach this
    // one.
    SdlVirtualPad pad;
    if (!pad.plugged()) GTEST_SKIP() << "no virtual controllers here: " << pad.error();
    vibrator.vibrate();
    EXPECT_EQ(vibrator.lastBuzz(), Through::Rumble);
    EXPECT_EQ(pad.rumbles().size(), 1u);
    EXPECT_TRUE(noMotor.rumbles().empty());
}

}  // namespace
