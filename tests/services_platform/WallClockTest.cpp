// The wall clock: the device's date and time, a fixed start that replays, and the resume call.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/WallClock.h"

namespace {

using engine::WallClock;
using engine::WallTicks;
using engine::WallTime;
using namespace std::chrono_literals;

// Parsed once before the tests run. The seven decimals are there to show that no digit is lost
// when time is added.
const WallTime kStart = *WallTime::parse("2027-01-05T10:00:00.1234567+01:00");

TEST(WallClock, UnfixedItReadsTheDevicesClockAndZone) {
    engine::Runtime rt;
    auto& clock = WallClock::of(rt);
    EXPECT_EQ(&WallClock::of(rt), &clock) << "one per runtime";
    EXPECT_FALSE(clock.fixed());
    // Both bounds are rounded down to the clock's own ticks. Without that, a finer system clock
    // could put the lower bound just above a reading taken in the same tick.
    const auto before = std::chrono::floor<WallTicks>(std::chrono::system_clock::now().time_since_epoch());
    const WallTime now = clock.now();
    const auto after = std::chrono::floor<WallTicks>(std::chrono::system_clock::now().time_since_epoch());
    EXPECT_GE(now.sinceEpoch(), before);
    EXPECT_LE(now.sinceEpoch(), after);
    // The offset is looked up for the moment that was read, since a zone's offset can change with
    // the date.
    EXPECT_EQ(now.offsetMinutes(), engine::deviceOffsetMinutesAt(now.sinceEpoch()));
}

TEST(WallClock, AFixedStartAddsTheRunsUnscaledTime) {
    // Each call builds its own runtime and clock, so two runs share nothing but the start.
    auto run = [](int frames) {
        engine::Runtime rt;
        auto& clock = WallClock::of(rt);
        rt.runFrames(30);  // before the start: not counted
        clock.startAt(kStart);
        EXPECT_TRUE(clock.fixed());
        EXPECT_EQ(clock.now(), kStart);
        rt.setTimeScale(0);  // a paused game: the date goes on
        rt.runFrames(frames);
        return clock.now();
    };
    // 90 frames make 1.5 s, which is 60 frames a second, so 216000 frames make 3600 s. The
    // comparison is exact: a rounding error added once a frame would show after an hour.
    EXPECT_EQ(run(90), kStart + 1500ms);
    EXPECT_EQ(run(90).toIso8601(), "2027-01-05T10:00:01.6234567+01:00");
    EXPECT_EQ(run(216000), kStart + 1h);
    EXPECT_EQ(run(216000), run(216000)) << "the same frames give the same moment";
}

// The device of a test: its date is whatever the test says.
class ScriptedClock : public WallClock {
public:
    using WallClock::WallClock;
    WallTime device = kStart;

protected:
    // Supplies the date while no start has been fixed; the rest of the clock is the real one.
    WallTime readDevice() const override { return device; }
};

// Has no behaviour of its own; it serves only as an owner whose life decides whether a listener is
// still called.
class Listener : public engine::Component {};

TEST(WallClock, ResumingCallsEveryLiveListenerUntilItIsRemoved) {
    engine::Runtime rt;
    auto& clock = WallClock::install(rt, std::make_shared<ScriptedClock>(rt));
    EXPECT_EQ(&WallClock::of(rt), &clock) << "the installed clock replaces the device's";
    auto& kept = rt.createObject("Kept").addComponent<Listener>();
    auto& gone = rt.createObject("Gone").addComponent<Listener>();
    int keptCalls = 0, goneCalls = 0, removedCalls = 0;
    clock.addResumeListener(kept, [&] { ++keptCalls; });
    clock.addResumeListener(gone, [&] { ++goneCalls; });
    // Has the same owner as the first listener, so removing it must go by the returned number and
    // leave the other in place.
    const int removed = clock.addResumeListener(kept, [&] { ++removedCalls; });
    clock.removeResumeListener(removed);

    clock.resumed();
    rt.destroy(&gone.object());
    // A frame is run after the destroy call, so the owner is gone by the second resume.
    rt.step();
    clock.resumed();
    EXPECT_EQ(clock.resumeCount(), 2);
    EXPECT_EQ(keptCalls, 2);
    EXPECT_EQ(goneCalls, 1) << "a listener whose owner is gone is skipped";
    EXPECT_EQ(removedCalls, 0);
    clock.addResumeListener(kept, [] {});
    // Three were added, one was removed, one lost its owner and one came new, which leaves 2.
    EXPECT_EQ(clock.resumeListenerCount(), 2) << "the dead listener was dropped";

    // The cast holds because this test installed a ScriptedClock. Moving the date by two days at
    // once shows that now reads the device afresh each time.
    static_cast<ScriptedClock&>(clock).device = kStart + 48h;
    EXPECT_EQ(clock.now(), kStart + 48h);
}

}  // namespace
