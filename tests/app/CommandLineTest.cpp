// Bad command lines stop with status 2 and a message naming the option; values at the edges
// of their ranges still run; the real program exits 2 on every kind of bad line and 4 when
// the progress of its run could not be saved.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Options.h"
#include "tests/app/ParseOptions.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;

using optionstest::Parsed;
using optionstest::parse;

// One row of the table of refused lines: the arguments without the program's name, and what the
// error must say.
struct BadLine {
    // Becomes the test's name, so it must be unique in its table and hold letters, digits and
    // underscores only, as GoogleTest requires.
    std::string name;
    std::vector<std::string> args;
    std::string message;  // part of the error text
};

// Adds nothing to the base, but gives this table a suite of its own with BadLine as the parameter.
class BadCommandLine : public ::testing::TestWithParam<BadLine> {};

TEST_P(BadCommandLine, StopsWithStatusTwoNamingTheOption) {
    const Parsed p = parse(GetParam().args);
    // The code is an optional that stays empty when the line is accepted. The assertion stops the
    // test there, because the next line dereferences it.
    ASSERT_TRUE(p.code) << "ran anyway";
    EXPECT_EQ(*p.code, 2);
    // A search for a part of the text, so a row may quote the whole message or just the option
    // where the rest of the wording does not matter.
    EXPECT_NE(p.err.find(GetParam().message), std::string::npos) << p.err;
    // rfind from position 0 can match at the very start only, which makes this a test for the
    // prefix.
    EXPECT_EQ(p.err.rfind("nebula: ", 0), 0u) << p.err;
    // Errors belong on the error stream; a script that reads the output must get nothing from a
    // refused line.
    EXPECT_TRUE(p.out.empty());
}

// Built from LLONG_MAX so that the expected message and the largest accepted value follow the
// width of the type instead of a copied number.
const std::string kLongMax = std::to_string(LLONG_MAX);

// The rows cover text that is not a number, values just outside a range, values too large for the
// type, missing values and rules between options. For example, 18446744073709551616 is one more
// than 64 unsigned bits can hold. Ten levels from level 42 would end at 42 + 10 - 1 = 51, one past
// the last. A new option needs rows here for its refusals and in the table of accepted edges for
// its limits.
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
                "excludes"},
        BadLine{"campaignWithTap",
                {"--headless", "--autoplay", "--level", "1", "--campaign", "2", "--tap", "Home@1"},
                "excludes"},
        BadLine{"screenshotNotPng", {"--screenshot", "shot.jpg@1"}, "--screenshot: expected FILE.png@SECONDS"},
        BadLine{"screenshotFolderMissing",
                {"--screenshot", "/no-such-folder-for-nebula/shot.png@1"},
                "--screenshot: cannot save /no-such-folder-for-nebula/shot.png: the folder "
                "/no-such-folder-for-nebula does not exist"},
        BadLine{"dumpNotJson", {"--dump-ui", "ui.txt@1"}, "--dump-ui: expected FILE.json@SECONDS, got 'ui.txt@1'"},
        BadLine{"dumpFolderMissing", {"--dump-ui", "/no-such-folder-for-nebula/ui.json@1"}, "the folder"},
        BadLine{"tapNoMoment", {"--tap", "Home"}, "--tap: expected TARGET@SECONDS, got 'Home'"},
        BadLine{"tapNoTarget", {"--tap", "@1"}, "--tap: expected TARGET@SECONDS"},
        BadLine{"tapEmptyName", {"--tap", "PausePanel//Resume@1"}, "--tap: expected TARGET@SECONDS"},
        BadLine{"tapNegative", {"--tap", "Home@-1"}, "--tap: expected TARGET@SECONDS"},
        BadLine{"typeNoText", {"--type", "NameField@1"}, "--type: expected TARGET=TEXT@SECONDS, got 'NameField@1'"},
        BadLine{"typeEmptyText", {"--type", "NameField=@1"}, "--type: expected TARGET=TEXT@SECONDS"},
        BadLine{"typeNoTarget", {"--type", "=Ada@1"}, "--type: expected TARGET=TEXT@SECONDS"},
        BadLine{"recordFolderMissing",
                {"--record", "/no-such-folder-for-nebula/run.jsonl"},
                "--record: cannot save /no-such-folder-for-nebula/run.jsonl: the folder /no-such-folder-for-nebula "
                "does not exist"},
        BadLine{"recordIntoAFolder", {"--record", "/tmp"}, "--record: '/tmp' is a folder, not a file"},
        BadLine{"recordEmpty", {"--record", ""}, "--record: expected a file name, got an empty name"},
        BadLine{"recordACampaign",
                {"--headless", "--autoplay", "--level", "1", "--campaign", "2", "--record", "r.jsonl"},
                "excludes"},
        BadLine{"replayEmpty", {"--replay", ""}, "--replay: expected a replay file, got an empty name"},
        // A replay brings its own level, seed, data, services and input.
        BadLine{"replayWithLevel", {"--replay", "r.jsonl", "--level", "2"}, "--level excludes --replay"},
        BadLine{"replayWithSeed", {"--replay", "r.jsonl", "--seed", "2"}, "--seed excludes --replay"},
        BadLine{"replayWithBot", {"--replay", "r.jsonl", "--autoplay"}, "--autoplay excludes --replay"},
        BadLine{"replayWithDataDir", {"--replay", "r.jsonl", "--data-dir", "/tmp"}, "--data-dir excludes --replay"},
        BadLine{"replayWithTap", {"--replay", "r.jsonl", "--tap", "Home@1"}, "--tap excludes --replay"},
        BadLine{"replayWithPower", {"--replay", "r.jsonl", "--power", "9"}, "--power excludes --replay"},
        BadLine{"replayWhileRecording", {"--replay", "r.jsonl", "--record", "s.jsonl"}, "excludes"},
        // Never a place for a folder: a file, or a path below one.
        BadLine{"dataDirIsAFile", {"--data-dir", "/dev/null"}, "--data-dir: '/dev/null' is a file, not a folder"},
        BadLine{"dataDirBelowAFile",
                {"--data-dir", "/dev/null/progress"},
                "--data-dir: '/dev/null/progress' cannot be a folder: '/dev/null' is a file"}),
    [](const auto& info) { return info.param.name; });

// The ends of every range are still accepted (the checks are not off by one).
struct GoodLine {
    std::string name;
    std::vector<std::string> args;
    // A predicate rather than an expected value, so that one row can check several fields, or
    // fields of different types.
    std::function<bool(const nebula::Options&)> holds;
};

// A separate suite, because its parameter type and its expectation are the opposite of those for
// the refused lines.
class EdgeOfRange : public ::testing::TestWithParam<GoodLine> {};

TEST_P(EdgeOfRange, Runs) {
    const Parsed p = parse(GetParam().args);
    // A refused line stops the test here with its error text, since options from such a line would
    // say nothing about the edge.
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_TRUE(GetParam().holds(p.options));
}

// These rows mirror the refusals from the other side of each limit. Ten levels from level 41 end
// at 41 + 10 - 1 = 50, the last one, where a start at 42 is refused. Seconds may be written as 1e7
// although frames refuse 1e3, because only the former is read as a real number. A data folder that
// does not exist yet is accepted, while one below a file is not.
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
        GoodLine{"campaignDefaultsToOne", {}, [](const nebula::Options& o) { return o.campaign == 1; }},
        GoodLine{"dataDirNotYetMade", {"--data-dir", "/tmp/nebula-not-made-yet/a/b"},
                 [](const nebula::Options& o) { return o.dataDir == "/tmp/nebula-not-made-yet/a/b"; }},
        GoodLine{"scheduledAtZero",
                 {"--tap", "Home@0", "--type", "NameField=a=b@c@0", "--dump-ui", "ui.JSON@0"},
                 [](const nebula::Options& o) {
                     // The target ends at the first equals sign and the moment starts after the
                     // last at sign, so NameField=a=b@c@0 gives the text a=b@c at second 0.
                     // Splitting at any other sign would cut the text short. The dump's ending in
                     // capitals is accepted as well, and a moment of 0 is valid.
                     return o.taps.size() == 1 && o.types.size() == 1 && o.types[0].text == "a=b@c" &&
                            o.types[0].seconds == 0 && o.dumps.size() == 1;
                 }}),
    [](const auto& info) { return info.param.name; });

using programtest::Program;

// Every kind of bad line the parser meets (a value, a missing value, an unknown option, a
// rule between options, a stray argument) ends the real program with the one status, 2.
TEST_F(Program, EveryBadLineExitsTwoWithTheOptionOnStderr) {
    // Each entry pairs the arguments with a piece of the expected error. The in-process tables
    // cover the wording in depth; these few lines check that the status and the streams survive
    // the way through the real main function.
    const std::vector<std::pair<std::vector<std::string>, std::string>> lines = {
        {{"--headless", "--level", "x"}, "--level: expected a whole number from 1 to 50, got 'x'"},
        {{"--headless", "--seconds"}, "--seconds"},
        {{"--headless", "--frames", "10", "--seconds", "2"}, "excludes"},
        {{"--headless", "--level", "1", "--campaign", "2"}, "--campaign requires --autoplay"},
        {{"--headless", "--bogus"}, "--bogus"},
        {{"--headless", "stray"}, "stray"},
        {{"--headless", "--data-dir", "/dev/null"}, "is a file, not a folder"},
        {{"--headless", "--screenshot", "nowhere/x.png@1"}, "the folder nowhere does not exist"},
    };
    for (const auto& [args, says] : lines) {
        const Result r = run(args);
        // The second argument labels a failure, so each line in the list needs at least two
        // arguments.
        EXPECT_EQ(r.status, 2) << args[1] << "\n" << r.err;
        EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
        // The pointer to the help has to follow whichever kind of error was met, so it is checked
        // for each line.
        EXPECT_NE(r.err.find("Run 'nebula --help'"), std::string::npos);
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// Progress that cannot be written is not a success: one line says what and where, the run
// ends with status 4, and the summary still comes.
TEST_F(Program, ProgressThatCannotBeSavedEndsWithStatusFour) {
    // A folder where the temporary file should go; the folder itself is fine.
    const fs::path blocked = dir / "blocked";
    // A folder already holding the temporary file's name cannot be opened as a file for writing,
    // so the save fails although the data folder itself accepts files.
    fs::create_directories(blocked / "prefs.json.tmp");
    // The file inside keeps the folder from being empty, so a plain remove cannot clear it out of
    // the way. Its content is checked at the end.
    std::ofstream(blocked / "prefs.json.tmp" / "x") << "keep me";
    const std::pair<fs::path, std::string> places[] = {
        {blocked, "prefs.json"},
        // A folder that takes no files, even for root; the level writes progress at once.
        {"/proc/self", "prefs.json"},
    };
    // Both places must fail alike: one blocks the temporary file alone, the other refuses new
    // files altogether.
    for (const auto& [place, file] : places) {
        // The bot has to play a level here, because a run without progress has nothing to save and
        // would end with status 0. A hundred frames stop it before the level is decided, hence the
        // stopped result below.
        const Result r = run({"--headless", "--autoplay", "--level", "1", "--frames", "100", "--data-dir", place.string()});
        EXPECT_EQ(r.status, 4) << place << "\n" << r.err;
        // Each of the three texts is expected exactly once. A save that was tried again and logged
        // each time would push the count above 1.
        EXPECT_EQ(lines(r.err, "Could not save preferences to " + (place / file).string()), 1) << r.err;
        EXPECT_EQ(lines(r.err, "Progress not saved: "), 1) << r.err;
        EXPECT_EQ(lines(r.err, (place / file).string() + "; exit status 4"), 1) << r.err;
        // The summary must still be the last line of the output, and it must start that line. The
        // closing space makes sure that the result is the whole word.
        EXPECT_EQ(lastLine(r.out).rfind("level=1 result=stopped ", 0), 0u) << r.out;
    }
    // Neither failed save may delete or overwrite what stood in its way.
    EXPECT_EQ(slurp(blocked / "prefs.json.tmp" / "x"), "keep me");

    // A run that changes nothing has lost nothing.
    const Result quiet = run({"--headless", "--frames", "3", "--data-dir", "/proc/self"});
    // The folder is the same one that ended with status 4 above. The difference is that three
    // frames without a level write no progress, so the failure status depends on lost data and not
    // on the folder.
    EXPECT_EQ(quiet.status, 0) << quiet.err;
}

// A folder that cannot be made lets the run play on in memory, and says at the end that
// its progress is lost.
TEST_F(Program, ADataFolderThatCannotBeMadePlaysOnAndEndsWithStatusFour) {
    const fs::path file = dir / "not-a-folder";
    // A plain file stands where the folder should be. Its text lets the test prove that neither
    // run replaced it.
    std::ofstream(file) << "keep me";
    const Result refused = run({"--headless", "--data-dir", file.string()});
    // Named on the command line, the bad folder is a usage error and the game never starts, hence
    // 2 and not 4.
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(slurp(file), "keep me");

    // Through XDG_DATA_HOME the folder is not the command line's to refuse.
    const std::string line = "export XDG_DATA_HOME='" + file.string() + "'; " +
                             command({"--headless", "--autoplay", "--level", "1", "--frames", "100"});
    // The shell sets the variable for this one command, so the test process and the tests after it
    // keep their own environment.
    const int raw = std::system(line.c_str());
    // std::system returns a wait status, not the exit code, so the code has to be unpacked. A run
    // killed by a signal gives -1, which cannot pass for 4.
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 4);
    // std::system hands back no text, so the messages are read from the file that holds the run's
    // error output.
    const std::string err = slurp(dir / "run.err");
    // The notice at the start and the report at the end are separate messages, and each must
    // appear once: the player is told early that nothing will be kept, and a script learns it from
    // the end of the run.
    EXPECT_EQ(lines(err, "playing on without saving"), 1) << err;
    EXPECT_EQ(lines(err, "Progress not saved: "), 1) << err;
    EXPECT_EQ(slurp(file), "keep me");
}

// A current level far out of range in a hand-edited save: the bot's summary never wraps it
// to a negative level.
TEST_F(Program, ALevelNumberFromADamagedSaveNeverWraps) {
    const std::string data = savedData("data");
    {
        engine::PreferenceStore store(data);
        // The largest 32-bit int. Adding 1 to it as an int overflows, which on common machines
        // shows up as -2147483648. The block closes the store before the program opens the same
        // folder.
        store.setInt(nebula::keys::kLevelNo.name, 2147483647);
    }
    // No level is given, so the number in the save is the one that the run has to work with.
    const Result r = run({"--headless", "--autoplay", "--frames", "5", "--data-dir", data});
    EXPECT_EQ(r.status, 0) << r.err;
    // A wrapped number would be printed with a minus sign straight after the equals sign.
    EXPECT_EQ(lastLine(r.out).find("level=-"), std::string::npos) << r.out;
    // The result must begin at the first space of the line, so the level is a single token with
    // nothing between it and the result.
    EXPECT_EQ(lastLine(r.out).find(" result=stopped "), lastLine(r.out).find(' ')) << r.out;
    // The undefined behaviour sanitizer prints this phrase when an int overflows, so a build that
    // uses it catches an overflow even if the printed level looks right.
    EXPECT_EQ(r.err.find("runtime error"), std::string::npos) << r.err;
}

// --font naming a file that is no font: the default font, with one warning, and the run
// goes on with its text.
TEST_F(Program, AMissingFontFallsBackToTheDefaultWithOneWarning) {
    // The parser refuses just an empty font name, so a missing file gets through to the run. The
    // screenshot makes the run draw a picture, and with it the fallback font is put to use.
    const Result r = run({"--headless", "--font", "/no/such/font.ttf", "--screenshot", "shot.png@0.1"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The path appears once, so the failed load is not repeated and logged again for each text or
    // frame.
    EXPECT_EQ(lines(r.err, "/no/such/font.ttf"), 1) << r.err;
    EXPECT_EQ(lines(r.err, "using the default font"), 1) << r.err;
    // Rules out the worse outcome, in which the default font fails too and the game goes on
    // without any text.
    EXPECT_EQ(lines(r.err, "text is not drawn"), 0) << r.err;
    EXPECT_TRUE(fs::exists(dir / "shot.png"));
}

}  // namespace
