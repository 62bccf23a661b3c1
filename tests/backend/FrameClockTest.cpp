// The window's fixed-step clock: how many 1/60 s steps each presented frame runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/FrameClock.h"

namespace {

struct ClockCase {
    std::string name;
    std::vector<double> frames;    // real seconds between presented frames
    std::vector<int> expectSteps;  // steps per frame
};

std::vector<double> repeat(double seconds, int count) { return std::vector<double>(static_cast<std::size_t>(count), seconds); }

std::vector<int> pattern(std::vector<int> unit, int times) {
    std::vector<int> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), unit.begin(), unit.end());
    return out;
}

class FrameClockTable : public ::testing::TestWithParam<ClockCase> {};

TEST_P(FrameClockTable, StepsPerFrame) {
    const ClockCase& c = GetParam();
    engine::FrameClock clock;
    std::vector<int> steps;
    for (double f : c.frames) steps.push_back(clock.advance(f));
    EXPECT_EQ(steps, c.expectSteps);
}

std::vector<double> concat(std::vector<double> a, const std::vector<double>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FrameClockTable,
    ::testing::Values(
        ClockCase{"vsync60", repeat(1.0 / 60, 120), pattern({1}, 120)},
        // A step every second vblank.
        ClockCase{"vsync120", repeat(1.0 / 120, 120), pattern({0, 1}, 60)},
        ClockCase{"vsync30", repeat(1.0 / 30, 30), pattern({2}, 30)},
        // Real vblanks wobble by a fraction of a millisecond; the pattern stays one a frame.
        ClockCase{"jittered60", {0.0163, 0.0170, 0.0165, 0.0168}, {1, 1, 1, 1}},
        ClockCase{"stallCountsOnce", concat(concat(repeat(1.0 / 60, 3), {2.0}), repeat(1.0 / 60, 3)),
                  pattern({1}, 7)},
        // A slow machine catches up at most four steps a frame and drops the rest.
        ClockCase{"slowFrameCapped", {0.2, 1.0 / 60}, {4, 1}},
        ClockCase{"negativeAndZero", {-1.0, 0.0, 1.0 / 60}, {0, 0, 1}},
        ClockCase{"twentyFps", repeat(0.05, 4), pattern({3}, 4)}),
    [](const auto& info) { return info.param.name; });

TEST(FrameClock, JitterDoesNotDrift) {
    // Alternating early and late vblanks around 60 Hz for ten seconds.
    engine::FrameClock clock;
    int total = 0, zeros = 0;
    for (int i = 0; i < 600; ++i) {
        const int n = clock.advance(i % 2 ? 0.0172 : 0.0161);
        total += n;
        zeros += n == 0;
    }
    EXPECT_EQ(total, 600);
    EXPECT_EQ(zeros, 0);
}

TEST(FrameClock, Unsnapped144HzKeepsGameTime) {
    engine::FrameClock clock;
    int total = 0;
    for (int i = 0; i < 144 * 5; ++i) total += clock.advance(1.0 / 144);
    EXPECT_NEAR(total, 300, 1);
}

TEST(FrameClock, ResetForgetsOwedTime) {
    engine::FrameClock clock;
    EXPECT_EQ(clock.advance(1.0 / 120), 0);
    clock.reset();
    EXPECT_EQ(clock.advance(1.0 / 120), 0);
    EXPECT_EQ(clock.advance(1.0 / 120), 1);
}

}  // namespace
