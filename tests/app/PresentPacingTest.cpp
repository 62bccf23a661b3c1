// The pacing of presents where no vsync holds them, the rate asked for by the environment,
// and the summary of how evenly presents came.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/PresentPacing.h"

using nebula::PresentPacer;
using nebula::PresentStats;

namespace {

TEST(PresentRate, ReadsARateAndRefusesAnythingElseWithAReason) {
    struct Case {
        const char* text;
        double hz;  // 0: refused
    };
    const Case cases[] = {{"120", 120}, {"144", 144}, {"59.94", 59.94}, {"30", 30},  {"1000", 1000},
                          {"29", 0},    {"1001", 0},  {"120hz", 0},     {"abc", 0},  {" ", 0},
                          {"-144", 0},  {"nan", 0},   {"inf", 0},       {"1e400", 0}};
    for (const Case& c : cases) {
        std::string error;
        const auto hz = nebula::parsePresentRate(c.text, &error);
        if (c.hz > 0) {
            ASSERT_TRUE(hz) << c.text;
            EXPECT_DOUBLE_EQ(*hz, c.hz);
            EXPECT_TRUE(error.empty());
        } else {
            EXPECT_FALSE(hz) << c.text;
            EXPECT_NE(error.find(c.text), std::string::npos) << error;
        }
    }
    // Unset or empty asks for nothing, and says nothing.
    std::string error;
    EXPECT_FALSE(nebula::parsePresentRate(nullptr, &error));
    EXPECT_FALSE(nebula::parsePresentRate("", &error));
    EXPECT_TRUE(error.empty());
}

// Presents of a pacer on a clock that sleeps exactly as told, each frame taking `work(i)`
// seconds to draw before its present, as the window loop runs them.
template <class Work>
PresentStats paced(PresentPacer pacer, int frames, Work work) {
    PresentStats stats;
    double now = 0;
    for (int i = 0; i < frames; ++i) {
        const double start = now;
        now += work(i);
        now += pacer.waitBeforePresent(now);
        stats.presented(now);
        now += pacer.waitAfterPresent(start, now);
    }
    return stats;
}

TEST(PresentPacer, AForcedRatePresentsOnItsBeatThroughUnevenFrames) {
    for (double hz : {120.0, 144.0}) {
        // Frames of 1 to 4 ms to draw, a different length each time.
        const PresentStats even = paced(PresentPacer(hz, true), 600, [](int i) { return 0.001 + 0.001 * (i % 4); });
        EXPECT_NEAR(even.mean(), 1 / hz, 1e-9) << hz;
        EXPECT_NEAR(even.longest() - even.shortest(), 0, 1e-9) << hz;
    }
    // A frame drawn past its moment is presented late once and the beat starts again from it:
    // no burst of short frames to catch up.
    const PresentStats late = paced(PresentPacer(120, true), 200, [](int i) { return i == 100 ? 0.030 : 0.002; });
    EXPECT_NEAR(late.shortest(), 1 / 120.0, 1e-9);
    EXPECT_NEAR(late.longest(), 0.030, 1e-9);
}

TEST(PresentPacer, UnforcedOnlyAFrameThatEndedEarlySleeps) {
    PresentPacer pacer(60, false);
    EXPECT_EQ(pacer.waitBeforePresent(1.004), 0);
    // 4 ms of a 16.7 ms frame: the rest, less the slack that sleeping overshoots by.
    EXPECT_NEAR(pacer.waitAfterPresent(1.0, 1.004), 1 / 60.0 - 0.004 - 0.001, 1e-9);
    // A present that waited for the vblank ended on time: nothing to add, nor a beat to fight.
    EXPECT_EQ(pacer.waitAfterPresent(2.0, 2.0 + 1 / 60.0 - 0.0005), 0);
    EXPECT_EQ(pacer.waitAfterPresent(3.0, 3.03), 0);
    // Frames of 4 ms come at about the display's rate.
    const PresentStats s = paced(PresentPacer(60, false), 100, [](int) { return 0.004; });
    EXPECT_NEAR(s.mean(), 1 / 60.0 - 0.001, 1e-9);
}

TEST(PresentStats, MeanSpreadAndExtremesOfTheIntervals) {
    PresentStats s;
    EXPECT_EQ(s.intervals(), 0);
    for (double t : {0.0, 0.008, 0.018, 0.024}) s.presented(t);  // 8, 10 and 6 ms
    EXPECT_EQ(s.intervals(), 3);
    EXPECT_NEAR(s.mean(), 0.008, 1e-12);
    EXPECT_NEAR(s.standardDeviation(), 0.002, 1e-12);
    EXPECT_NEAR(s.shortest(), 0.006, 1e-12);
    EXPECT_NEAR(s.longest(), 0.010, 1e-12);
    // Time away (a focus change) is no interval.
    s.gap();
    s.presented(5.0);
    s.presented(5.008);
    EXPECT_EQ(s.intervals(), 4);
    EXPECT_NEAR(s.longest(), 0.010, 1e-12);
    EXPECT_EQ(s.summary(), "presents every 8.000 ms (sd 1.633 ms, 6.000 to 10.000 ms, 4 intervals)");
}

}  // namespace
