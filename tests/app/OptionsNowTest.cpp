// --now: the wall clock's start, read from the command line and handed to the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "platform/engine/Runtime.h"
#include "platform/services/WallClock.h"
#include "tests/app/ParseOptions.h"

namespace {

using optionstest::parse;
using optionstest::Parsed;
using namespace std::chrono_literals;

// Follows a start moment from the --now argument through the parser into a short headless run. The
// tables hold texts that must parse, each with its normal form, and argument lists that must end
// in a usage error. The last test skips the parser, sets the option itself and reads the clock
// back once the run has ended.
struct NowCase {
    const char* text;
    const char* moment;  // the moment as the round-trip text writes it
};

class NowAccepted : public ::testing::TestWithParam<NowCase> {};

TEST_P(NowAccepted, SetsTheClocksStart) {
    const Parsed p = parse({"--now", GetParam().text});
    ASSERT_FALSE(p.code) << p.err;
    ASSERT_TRUE(p.options.now);
    EXPECT_EQ(p.options.now->toIso8601(), GetParam().moment);
}

// The fraction is padded to seven digits, so .25 becomes .2500000. The offset is kept rather than
// converted, and Z is written as +00:00.
INSTANTIATE_TEST_SUITE_P(Table, NowAccepted,
                         ::testing::Values(NowCase{"2027-01-05T10:00:00Z", "2027-01-05T10:00:00.0000000+00:00"},
                                           NowCase{"2027-01-05T10:00:00.25+01:00", "2027-01-05T10:00:00.2500000+01:00"},
                                           NowCase{"2027-01-05T10:00:00.0000000-03:00",
                                                   "2027-01-05T10:00:00.0000000-03:00"}));

TEST(NowOption, LocalTextTakesTheDevicesZoneAndNoOptionLeavesTheDevicesClock) {
    const Parsed local = parse({"--now", "2027-01-05T10:00:00"});
    ASSERT_FALSE(local.code) << local.err;
    ASSERT_TRUE(local.options.now);
    // The first 27 characters are the date, the T, the time and seven decimals. The offset after
    // them depends on the machine's zone, so it is left out.
    EXPECT_EQ(local.options.now->toIso8601().substr(0, 27), "2027-01-05T10:00:00.0000000");
    EXPECT_FALSE(parse({}).options.now);
}

class NowRejected : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(NowRejected, IsAUsageErrorWithStatus2) {
    const Parsed p = parse(GetParam());
    ASSERT_TRUE(p.code);
    EXPECT_EQ(*p.code, 2);
    EXPECT_NE(p.err.find("--now: expected a local date and time such as 2027-01-05T10:00:00"), std::string::npos)
        << p.err;
    // back() is the value given to --now, so every row of the table must end with the bad text.
    // For the empty text the message has to contain got ''.
    EXPECT_NE(p.err.find("got '" + GetParam().back() + "'"), std::string::npos) << p.err;
    EXPECT_NE(p.err.find("Run 'nebula --help'"), std::string::npos);
    EXPECT_FALSE(p.options.now);
}

INSTANTIATE_TEST_SUITE_P(Table, NowRejected,
                         ::testing::Values(std::vector<std::string>{"--now", "tomorrow"},
                                           std::vector<std::string>{"--now", ""},
                                           std::vector<std::string>{"--now", "2027-01-05"},
                                           std::vector<std::string>{"--now", "2027-02-30T10:00:00"},
                                           std::vector<std::string>{"--now", "2027-01-05T10:00:00+25:00"},
                                           std::vector<std::string>{"--headless", "--now", "05/01/2027 10:00"}));

TEST(NowOption, TheRunsClockStartsThereAndCountsItsFrames) {
    const auto dir = std::filesystem::temp_directory_path() / ("nebula_now_" + std::to_string(::getpid()));
    nebula::Options options;
    options.headless = true;
    options.dataDir = (dir / "data").string();
    options.frames = 120;
    options.now = engine::WallTime::parse("2027-01-05T10:00:00+01:00");
    std::string seen;
    nebula::AppHooks hooks;
    hooks.setup = [](engine::Runtime& rt, const nebula::Options&) {
        rt.registerScene(0, "Only", [](engine::Runtime&) {});
    };
    // The hook gets the runtime while it still exists; only the text copied into seen outlives the
    // run.
    hooks.afterRun = [&](engine::Runtime& rt) { seen = engine::WallClock::of(rt).now().toIso8601(); };
    EXPECT_EQ(nebula::runApp(options, hooks), 0);
    // 120 frames at 60 a second are 2 s, so 10:00:00 becomes 10:00:02, still at +01:00.
    EXPECT_EQ(seen, "2027-01-05T10:00:02.0000000+01:00");
    std::filesystem::remove_all(dir);
}

}  // namespace
