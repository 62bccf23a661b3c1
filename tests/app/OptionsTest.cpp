// The command line: what runs, what stops with a message, and the screenshot requests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "app/Options.h"
#include "tests/app/ParseOptions.h"

namespace {

using optionstest::Parsed;
using optionstest::parse;

// Feeds argument lists to the option parser and single texts to the parsers of scheduled requests,
// then checks the values or the error that come out. A parse that sets no code lets the program
// run; a set code is its exit status, 0 for help and version and the usage status for a bad
// argument. The scheduled requests, namely screenshots, taps, typed text, dumps and keys, end in
// @SECONDS, and the tests pin down how each text is split and which moments are refused.
struct RejectCase {
    std::vector<std::string> args;
    std::string message;  // part of the error text
};

class OptionsRejected : public ::testing::TestWithParam<RejectCase> {};

TEST_P(OptionsRejected, StopsWithAClearMessage) {
    const Parsed p = parse(GetParam().args);
    ASSERT_TRUE(p.code);
    EXPECT_EQ(*p.code, nebula::exitcode::kUsage);
    // A part of the text is enough, mostly the option's name, so the wording can change without
    // breaking the rows. The rows that spell out more fix that wording.
    EXPECT_NE(p.err.find(GetParam().message), std::string::npos) << p.err;
    EXPECT_NE(p.err.find("Run 'nebula --help'"), std::string::npos);
}

// The bad values cover an unknown option, text that is no number, numbers out of range (0 frames,
// level 51), a fraction where a whole number is needed, and two options that exclude each other.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsRejected,
    ::testing::Values(RejectCase{{"--bogus"}, "--bogus"}, RejectCase{{"--frames", "abc"}, "--frames"},
                      RejectCase{{"--frames", "0"}, "--frames"}, RejectCase{{"--frames", "1.5"}, "--frames"},
                      RejectCase{{"--seconds", "-2"}, "--seconds"}, RejectCase{{"--seed", "-1"}, "--seed"},
                      RejectCase{{"--width", "50"}, "--width"}, RejectCase{{"--height", "tall"}, "--height"},
                      RejectCase{{"--frames", "10", "--seconds", "2"}, "excludes"},
                      RejectCase{{"--screenshot", "shot.png"}, "expected FILE.png@SECONDS, got 'shot.png'"},
                      RejectCase{{"--screenshot", "shot.png@soon"}, "expected FILE.png@SECONDS"},
                      RejectCase{{"--level", "51"}, "--level"}, RejectCase{{"--ads", "maybe"}, "--ads"},
                      RejectCase{{"--caller-id", "yes"}, "--caller-id"}));

TEST(Options, DefaultsRun) {
    const Parsed p = parse({});
    EXPECT_FALSE(p.code);
    EXPECT_FALSE(p.options.headless);
    EXPECT_FALSE(p.options.frames);
    EXPECT_EQ(p.options.seed, 1u);
    EXPECT_EQ(p.options.width, 540);
    EXPECT_EQ(p.options.height, 960);
    EXPECT_TRUE(p.options.font.empty());
}

TEST(Options, EveryRunOptionIsRead) {
    const Parsed p = parse({"--headless", "--seconds", "2.5", "--seed", "42", "--data-dir", "/tmp/nd", "--showcase",
                            "--width", "1080", "--height", "1920", "--font", "/fonts/x.ttf", "--screenshot",
                            "late.png@3", "--screenshot", "early.png@0.5"});
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_TRUE(p.options.headless);
    EXPECT_DOUBLE_EQ(*p.options.seconds, 2.5);
    EXPECT_EQ(p.options.seed, 42u);
    EXPECT_EQ(p.options.dataDir, "/tmp/nd");
    EXPECT_TRUE(p.options.showcase);
    EXPECT_EQ(p.options.width, 1080);
    EXPECT_EQ(p.options.height, 1920);
    EXPECT_EQ(p.options.font, "/fonts/x.ttf");
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(p.options.screenshots.size(), 2u);
    // Requests stay in command-line order and are not sorted by moment: late.png at 3 s comes
    // before early.png at 0.5 s.
    EXPECT_EQ(p.options.screenshots[0].path, "late.png");
    EXPECT_DOUBLE_EQ(p.options.screenshots[0].seconds, 3);
    EXPECT_EQ(p.options.screenshots[1].path, "early.png");
}

TEST(Options, TheServiceStandInsAreChosenByName) {
    const Parsed defaults = parse({});
    EXPECT_EQ(defaults.options.ads, nebula::AdsSetting::Ready);
    EXPECT_EQ(defaults.options.callerId, nebula::CallerIdSetting::Absent);
    struct Case {
        std::vector<std::string> args;
        nebula::AdsSetting ads;
        nebula::CallerIdSetting callerId;
    };
    // The three rows name each value of both settings once. The last one spells out the defaults,
    // so naming them must give the same result as leaving the options away.
    for (const Case& c : {Case{{"--ads", "not-ready", "--caller-id", "unmet"}, nebula::AdsSetting::NotReady,
                               nebula::CallerIdSetting::Unmet},
                          Case{{"--ads", "absent", "--caller-id", "met"}, nebula::AdsSetting::Absent,
                               nebula::CallerIdSetting::Met},
                          Case{{"--ads", "ready", "--caller-id", "absent"}, nebula::AdsSetting::Ready,
                               nebula::CallerIdSetting::Absent}}) {
        const Parsed p = parse(c.args);
        ASSERT_FALSE(p.code) << p.err;
        // The rows keep the order --ads VALUE --caller-id VALUE, so args[1] and args[3] label a
        // failure with the value that was given. A row in another shape would break these indexes.
        EXPECT_EQ(p.options.ads, c.ads) << c.args[1];
        EXPECT_EQ(p.options.callerId, c.callerId) << c.args[3];
    }
}

TEST(Options, HelpAndVersionStopWithZero) {
    const Parsed help = parse({"--help"});
    ASSERT_TRUE(help.code);
    EXPECT_EQ(*help.code, 0);
    // Help and version go to the ordinary output, not to the error text that the rejected
    // arguments use.
    EXPECT_NE(help.out.find("--screenshot"), std::string::npos);
    const Parsed version = parse({"--version"});
    ASSERT_TRUE(version.code);
    EXPECT_EQ(*version.code, 0);
    EXPECT_NE(version.out.find("nebula "), std::string::npos);
}

// path and seconds count only when ok is true; rejected rows fill them with placeholders that are
// not compared.
struct ShotCase {
    std::string text;
    bool ok;
    std::string path;
    double seconds;
};

class ScreenshotParse : public ::testing::TestWithParam<ShotCase> {};

TEST_P(ScreenshotParse, FileAtSeconds) {
    const auto& c = GetParam();
    const auto r = nebula::parseScreenshot(c.text);
    ASSERT_EQ(r.has_value(), c.ok) << c.text;
    // A rejected text has no result to look into, and the assert above has already confirmed that
    // this was expected.
    if (!r) return;
    EXPECT_EQ(r->path, c.path);
    EXPECT_DOUBLE_EQ(r->seconds, c.seconds);
}

INSTANTIATE_TEST_SUITE_P(Table, ScreenshotParse,
                         ::testing::Values(ShotCase{"shot.png@2.5", true, "shot.png", 2.5},
                                           ShotCase{"/tmp/a@b.png@1", true, "/tmp/a@b.png", 1},
                                           ShotCase{"shot.png@0", true, "shot.png", 0},
                                           ShotCase{"shot.png@.5", true, "shot.png", 0.5},
                                           ShotCase{"shot.png@1e1", true, "shot.png", 10},
                                           ShotCase{"@1", false, "", 0}, ShotCase{"shot.png@", false, "", 0},
                                           ShotCase{"shot.png", false, "", 0}, ShotCase{"shot.png@-1", false, "", 0},
                                           ShotCase{"shot.png@ 1", false, "", 0},
                                           ShotCase{"shot.png@1.5s", false, "", 0},
                                           ShotCase{"shot.png@0x10", false, "", 0},
                                           ShotCase{"shot.png@nan", false, "", 0},
                                           ShotCase{"shot.png@inf", false, "", 0},
                                           ShotCase{"shot.png@1e400", false, "", 0},
                                           ShotCase{"SHOT.PNG@1", true, "SHOT.PNG", 1},
                                           ShotCase{"shot.jpg@1", false, "", 0},
                                           ShotCase{".png@1", false, "", 0},
                                           ShotCase{"shot@1", false, "", 0}));

// The other scheduled options share the moment's rules; each adds its own shape.
TEST(Options, TapTypeAndDumpShapes) {
    const auto tap = nebula::parseTap("PausePanel/Panel/Offer[1]@2.5");
    ASSERT_TRUE(tap);
    EXPECT_EQ(tap->target, "PausePanel/Panel/Offer[1]");
    EXPECT_DOUBLE_EQ(tap->seconds, 2.5);
    EXPECT_TRUE(nebula::parseTap("Name With Spaces@0"));
    // A target is a path of names joined by slashes, and no part of it may be empty: a leading,
    // trailing or doubled slash is refused, as is a missing or negative moment.
    for (const char* bad : {"Home", "@1", "/Home@1", "Home/@1", "a//b@1", "Home@x", "Home@-1"})
        EXPECT_FALSE(nebula::parseTap(bad)) << bad;

    // The first = ends the target and the last @ starts the moment, so the typed text may hold
    // both signs: here the text is everything from Ada to home, and the moment is 3.
    const auto type = nebula::parseType("NameField=Ada = Byron @ home@3");
    ASSERT_TRUE(type);
    EXPECT_EQ(type->target, "NameField");
    EXPECT_EQ(type->text, "Ada = Byron @ home");
    EXPECT_DOUBLE_EQ(type->seconds, 3);
    // Target, text and moment must all be there, and the target follows the same path rules as a
    // tap's.
    for (const char* bad : {"NameField@1", "=Ada@1", "NameField=@1", "NameField=Ada", "a//b=x@1"})
        EXPECT_FALSE(nebula::parseType(bad)) << bad;

    const auto dump = nebula::parseDump("out/ui.json@0");
    ASSERT_TRUE(dump);
    EXPECT_EQ(dump->path, "out/ui.json");
    for (const char* bad : {"ui.json", "ui.png@1", ".json@1", "ui.json@inf"})
        EXPECT_FALSE(nebula::parseDump(bad)) << bad;
}

// A key by the name the docs give it, pressed for one frame at its moment.
TEST(Options, KeysAreNamedAndScheduled) {
    const auto key = nebula::parseKey("down@2.5");
    ASSERT_TRUE(key);
    EXPECT_EQ(key->key, engine::Key::Down);
    EXPECT_DOUBLE_EQ(key->seconds, 2.5);
    EXPECT_EQ(nebula::parseKey("1@0")->key, engine::Key::Digit1);
    // Key names are matched by case, so Down is refused where down is accepted.
    for (const char* bad : {"down", "Down@1", "@1", "jump@1", "enter@-1", "escape@later"})
        EXPECT_FALSE(nebula::parseKey(bad)) << bad;

    const Parsed p = parse({"--headless", "--key", "escape@2", "--key", "enter@1"});
    ASSERT_FALSE(p.code) << p.err;
    ASSERT_EQ(p.options.keys.size(), 2u);
    EXPECT_EQ(p.options.keys[0].key, engine::Key::Escape);
    EXPECT_EQ(p.options.keys[1].key, engine::Key::Enter);
    // The latest moment counts, not the last one listed: escape at 2 s is frame 120 at 60 frames a
    // second, while enter at 1 s is only frame 60.
    EXPECT_EQ(nebula::FrameLoop::lastScheduledFrame(p.options), 120);

    const Parsed bad = parse({"--key", "fire@1"});
    ASSERT_TRUE(bad.code);
    EXPECT_NE(bad.err.find("KEY@SECONDS"), std::string::npos) << bad.err;
}

}  // namespace
