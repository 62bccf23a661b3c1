// Bad command lines stop with a message naming the option; values at the edges of their
// ranges still run; the real program exits non-zero on a bad line and plays on in memory
// when its data folder cannot be used.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "tests/app/ParseOptions.h"

namespace {

namespace fs = std::filesystem;

using optionstest::Parsed;
using optionstest::parse;

struct BadLine {
    std::string name;
    std::vector<std::string> args;
    std::string message;  // part of the error text
};

class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, StopsNonZeroNamingTheOption) {
    const Parsed p = parse(GetParam().args);
    ASSERT_TRUE(p.code) << "ran anyway";
    EXPECT_NE(*p.code, 0);
    EXPECT_NE(p.err.find(GetParam().message), std::string::npos) << p.err;
    EXPECT_EQ(p.err.rfind("nebula: ", 0), 0u) << p.err;
    EXPECT_TRUE(p.out.empty());
}

const std::string kLongMax = std::to_string(LLONG_MAX);

INSTANTIATE_TEST_SUITE_P(
    Table, BadCommandLine,
    ::testing::Values(
        BadLine{"framesNegative",
                {"--frames", "-5"},
                "--frames: expected a whole number from 1 to " + kLongMax + ", got '-5'"},
        BadLine{"framesExponent", {"--frames", "1e3"}, "--frames: expected a whole number"},
        BadLine{"framesOverflow", {"--frames", "99999999999999999999"}, "--frames: expected a whole number"},
        BadLine{
            "secondsNan", {"--seconds", "nan"}, "--seconds: expected seconds above 0 and up to 10000000, got 'nan'"},
        BadLine{"secondsInf", {"--seconds", "inf"}, "--seconds: expected seconds"},
        BadLine{"secondsZero", {"--seconds", "0"}, "--seconds: expected seconds"},
        BadLine{"secondsHuge", {"--seconds", "1e300"}, "--seconds: expected seconds"},
        BadLine{"secondsHex", {"--seconds", "0x10"}, "--seconds: expected seconds"},
        BadLine{"seedExponent",
                {"--seed", "1e99"},
                "--seed: expected a whole number from 0 to 18446744073709551615, got '1e99'"},
        BadLine{"seedOverflow", {"--seed", "18446744073709551616"}, "--seed: expected a whole number"},
        BadLine{"seedWord", {"--seed", "abc"}, "--seed: expected a whole number"},
        BadLine{"levelZero", {"--level", "0"}, "--level: expected a whole number from 1 to 50, got '0'"},
        BadLine{"levelWord", {"--level", "x"}, "--level: expected a whole number from 1 to 50, got 'x'"},
        BadLine{"levelFraction", {"--level", "2.5"}, "--level: expected a whole number"},
        BadLine{"levelTwice", {"--level", "5", "--level", "6"}, "--level"},
        BadLine{"widthTiny", {"--width", "10"}, "--width: expected a whole number from 120 to 8192, got '10'"},
        BadLine{"heightHuge", {"--height", "9000"}, "--height: expected a whole number from 120 to 8192"},
        BadLine{"widthSpace", {"--width", " 200"}, "--width: expected a whole number"},
        // Hidden from the help, yet still named in its error.
        BadLine{"powerZero", {"--power", "0"}, "nebula: --power: expected a whole number from 1 to 9, got '0'"},
        BadLine{"powerTen", {"--power", "10"}, "--power: expected a whole number from 1 to 9"},
        BadLine{"screenshotNoAt", {"--screenshot", "noat"}, "--screenshot: expected FILE.png@SECONDS, got 'noat'"},
        BadLine{"screenshotNegative",
                {"--screenshot", "f.png@-1"},
                "--screenshot: expected FILE.png@SECONDS, got 'f.png@-1'"},
        BadLine{"screenshotTooLate", {"--screenshot", "f.png@1e300"}, "--screenshot: expected FILE.png@SECONDS"},
        BadLine{"dataDirEmpty", {"--data-dir", ""}, "--data-dir: expected a folder, got an empty name"},
        BadLine{"fontEmpty", {"--font", ""}, "--font: expected a font file, got an empty name"},
        BadLine{"strayArgument", {"--headless", "level3"}, "level3"}, BadLine{"unknownShort", {"-x"}, "-x"},
        BadLine{"framesMissingValue", {"--headless", "--frames"}, "--frames"},
        BadLine{"dataDirMissingValue", {"--data-dir"}, "--data-dir"},
        BadLine{"flagGivenAWord", {"--headless=maybe"}, "--headless"},
        BadLine{"campaignZero",
                {"--headless", "--autoplay", "--level", "1", "--campaign", "0"},
                "--campaign: expected a whole number from 1 to 50, got '0'"},
        BadLine{
            "campaignWithoutBot", {"--headless", "--level", "1", "--campaign", "3"}, "--campaign requires --autoplay"},
        BadLine{"campaignWithoutLevel", {"--headless", "--autoplay", "--campaign", "3"}, "--campaign requires --level"},
        BadLine{"campaignPastTheLastLevel",
                {"--headless", "--autoplay", "--level", "42", "--campaign", "10"},
                "--campaign: 10 levels from level 42 go past level 50"},
        BadLine{"campaignWithScreenshot",
                {"--headless", "--autoplay", "--level", "1", "--campaign", "2", "--screenshot", "a.png@1"},
                "excludes"}),
    [](const auto& info) { return info.param.name; });

// The ends of every range are still accepted (the checks are not off by one).
struct GoodLine {
    std::string name;
    std::vector<std::string> args;
    std::function<bool(const nebula::Options&)> holds;
};

class EdgeOfRange : public ::testing::TestWithParam<GoodLine> {};

TEST_P(EdgeOfRange, Runs) {
    const Parsed p = parse(GetParam().args);
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_TRUE(GetParam().holds(p.options));
}

INSTANTIATE_TEST_SUITE_P(
    Table, EdgeOfRange,
    ::testing::Values(
        GoodLine{"framesOne", {"--frames", "1"}, [](const nebula::Options& o) { return o.frames == 1; }},
        GoodLine{
            "framesLargest", {"--frames", kLongMax}, [](const nebula::Options& o) { return o.frames == LLONG_MAX; }},
        GoodLine{"secondsTiny", {"--seconds", "0.001"}, [](const nebula::Options& o) { return o.seconds == 0.001; }},
        GoodLine{"secondsLongest", {"--seconds", "1e7"}, [](const nebula::Options& o) { return o.seconds == 1e7; }},
        GoodLine{"seedZero", {"--seed", "0"}, [](const nebula::Options& o) { return o.seed == 0; }},
        GoodLine{"seedLargest",
                 {"--seed", "18446744073709551615"},
                 [](const nebula::Options& o) { return o.seed == 18446744073709551615ull; }},
        GoodLine{"levelFirst", {"--level", "1"}, [](const nebula::Options& o) { return o.level == 1; }},
        GoodLine{"levelLast", {"--level", "50"}, [](const nebula::Options& o) { return o.level == 50; }},
        GoodLine{"powerBounds", {"--power", "9"}, [](const nebula::Options& o) { return o.power == 9; }},
        GoodLine{"sizeBounds",
                 {"--width", "120", "--height", "8192"},
                 [](const nebula::Options& o) { return o.width == 120 && o.height == 8192; }},
        GoodLine{"screenshotLatest",
                 {"--screenshot", "a.png@10000000"},
                 [](const nebula::Options& o) { return o.screenshots.size() == 1 && o.screenshots[0].seconds == 1e7; }},
        GoodLine{"campaignToTheLastLevel",
                 {"--headless", "--autoplay", "--level", "41", "--campaign", "10"},
                 [](const nebula::Options& o) { return o.level == 41 && o.campaign == 10; }},
        GoodLine{"campaignDefaultsToOne", {}, [](const nebula::Options& o) { return o.campaign == 1; }}),
    [](const auto& info) { return info.param.name; });

// The built program, next to this test program in the build folder.
class Program : public ::testing::Test {
protected:
    void SetUp() override {
        binary = fs::read_symlink("/proc/self/exe").parent_path() / "nebula";
        if (!fs::exists(binary)) GTEST_SKIP() << "no nebula program next to the tests";
        dir = fs::temp_directory_path() / ("nebula_cmdline_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    struct Result {
        int status = -1;
        std::string out, err;
    };
    // Runs the program with the arguments (single-quoted for the shell).
    Result run(const std::vector<std::string>& args) {
        std::string command = "'" + binary.string() + "'";
        for (const auto& a : args) command += " '" + a + "'";
        command += " >'" + (dir / "out").string() + "' 2>'" + (dir / "err").string() + "' </dev/null";
        const int raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir / "out");
        r.err = slurp(dir / "err");
        return r;
    }
    static std::string slurp(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int lines(const std::string& text, const std::string& part) {
        int n = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
        return n;
    }

    fs::path binary;
    fs::path dir;
};

TEST_F(Program, BadLinesExitNonZeroWithTheOptionOnStderr) {
    const Result level = run({"--headless", "--level", "x"});
    EXPECT_NE(level.status, 0);
    EXPECT_NE(level.err.find("--level: expected a whole number from 1 to 50, got 'x'"), std::string::npos) << level.err;
    EXPECT_NE(level.err.find("Run 'nebula --help'"), std::string::npos);

    const Result missing = run({"--headless", "--seconds"});
    EXPECT_NE(missing.status, 0);
    EXPECT_NE(missing.err.find("--seconds"), std::string::npos) << missing.err;
}

TEST_F(Program, UnusableDataDirGivesOneErrorAndPlaysOnInMemory) {
    const fs::path file = dir / "not-a-folder";
    std::ofstream(file) << "keep me";
    const std::pair<fs::path, std::string> places[] = {
        {file, "playing on without saving"},
        {file / "below", "playing on without saving"},
        // A folder that takes no files, even for root; the level writes progress at once.
        {"/proc/self", "keeping changes in memory"},
    };
    for (const auto& [place, says] : places) {
        const Result r =
            run({"--headless", "--autoplay", "--level", "1", "--frames", "100", "--data-dir", place.string()});
        EXPECT_EQ(r.status, 0) << place << "\n" << r.err;
        EXPECT_EQ(lines(r.err, place.string()), 1) << r.err;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("level=1 result="), std::string::npos) << r.out;
    }
    EXPECT_EQ(slurp(file), "keep me");
}

}  // namespace
