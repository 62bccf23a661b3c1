// The real program driven from its command line: --tap presses what a finger would, or says
// why it could not and exits 3; --type types into a field by the field's own rules;
// --dump-ui writes what is on the screen; everything runs on the run's clock, on through a
// pause, and a headless run lasts until a second after the last of them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using programtest::Program;
using Json = nlohmann::json;

class UiDriver : public Program {
protected:
    // A level straight away, on a save that has done the tutorial.
    std::vector<std::string> level(std::vector<std::string> more) {
        std::vector<std::string> args = {"--headless", "--level", "1", "--seed", "3", "--data-dir", savedData("data")};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
};

struct Refusal {
    const char* name;
    std::vector<std::string> taps;  // --tap values, all on level 1 at its start
    std::string says;               // the one error line
};

class TapRefused : public UiDriver, public ::testing::WithParamInterface<Refusal> {};

TEST_P(TapRefused, PrintsOneLineNamingItAndExitsThreeAtTheEnd) {
    std::vector<std::string> args = {"--dump-ui", "after.json@4"};
    for (const std::string& t : GetParam().taps) args.insert(args.end(), {"--tap", t});
    const Result r = run(level(args));
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(lines(r.err, GetParam().says), 1) << r.err;
    EXPECT_EQ(lines(r.err, "--tap "), 1) << r.err;
    // The run went on to its end all the same.
    EXPECT_EQ(json("after.json")["seconds"], 4.0);
    EXPECT_EQ(lastLine(r.out).rfind("scene=2 name=\"Gameplay.\" time=5.0 taps=", 0), 0u) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TapRefused,
    ::testing::Values(
        Refusal{"hiddenButton",
                {"RevivePanel/Panel/Decline@2"},
                "--tap RevivePanel/Panel/Decline@2: hidden: 'RevivePanel' is inactive"},
        Refusal{"hiddenByName", {"Decline@2"}, "--tap Decline@2: hidden: 'RevivePanel' is inactive"},
        Refusal{"underAnOpenPanel",
                {"HUD/PauseButton@1", "HUD/PauseButton@2"},
                "--tap HUD/PauseButton@2: covered by 'PausePanel' at its centre"},
        Refusal{"missingPath", {"HUD/PlayButton@1"}, "--tap HUD/PlayButton@1: missing: nothing named 'PlayButton' under 'HUD'"},
        Refusal{"missingName", {"PlayButton@1"}, "--tap PlayButton@1: missing: no UI element has this name"},
        // Every button of the open pause panel has a "Caption".
        Refusal{"ambiguousName",
                {"HUD/PauseButton@1", "Caption@2"},
                "--tap Caption@2: ambiguous: 6 active elements have this name (PausePanel/Panel/Vibration/Caption, "},
        Refusal{"notATapTarget", {"HUD/Score@1"}, "--tap HUD/Score@1: not interactable: a text takes no taps"}),
    [](const auto& info) { return std::string(info.param.name); });

// The pause button and then Resume, with the game frozen between: the run's clock goes on.
TEST_F(UiDriver, ATapDoesWhatAFingerDoesThroughAPause) {
    const Result r = run(level({"--tap", "HUD/PauseButton@2", "--dump-ui", "paused.json@3", "--screenshot",
                                "paused.png@3", "--tap", "PausePanel/Panel/Resume@4", "--dump-ui", "resumed.json@4.5"}));
    EXPECT_EQ(r.status, 0) << r.err;
    const Json paused = json("paused.json");
    EXPECT_EQ(paused["timeScale"], 0.0);
    EXPECT_EQ(element(paused, "PausePanel/Panel/Resume")["tappable"], true);
    EXPECT_EQ(element(paused, "HUD/PauseButton")["tappable"], false) << "the panel covers it";
    EXPECT_TRUE(fs::exists(dir / "paused.png")) << "a paused screen is photographed on time";
    const Json resumed = json("resumed.json");
    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_TRUE(element(resumed, "PausePanel/Panel/Resume").is_null());
    EXPECT_EQ(lastLine(r.out), "scene=2 name=\"Gameplay.\" time=5.5 taps=2 types=0");
}

// --key presses a key as the keyboard would: Escape pauses, the arrows walk the pause screen
// with the ring drawn around the focus, Enter presses it.
TEST_F(UiDriver, KeysPauseWalkThePauseScreenAndResume) {
    const Result r =
        run(level({"--key", "escape@2", "--key", "down@2.2", "--key", "down@2.4", "--dump-ui", "ring.json@2.6",
                   "--screenshot", "ring.png@2.6", "--key", "enter@3", "--dump-ui", "resumed.json@3.5"}));
    EXPECT_EQ(r.status, 0) << r.err;
    const Json paused = json("ring.json");
    EXPECT_EQ(paused["timeScale"], 0.0);
    const Json resume = element(paused, "PausePanel/Panel/Resume");
    const Json top = element(paused, "Frame/Top");  // the ring's top edge
    ASSERT_FALSE(resume.is_null());
    ASSERT_FALSE(top.is_null()) << "no focus ring on the screen";
    const double resumeTop = resume["rect"]["y"];
    const double ringBottom = static_cast<double>(top["rect"]["y"]) + static_cast<double>(top["rect"]["height"]);
    EXPECT_LE(ringBottom, resumeTop);
    EXPECT_GE(ringBottom, resumeTop - 12);
    EXPECT_LE(top["rect"]["x"], resume["rect"]["x"]);
    EXPECT_FALSE(top["interactable"]);
    EXPECT_TRUE(fs::exists(dir / "ring.png"));
    const Json resumed = json("resumed.json");
    EXPECT_EQ(resumed["timeScale"], 1.0);
    EXPECT_TRUE(element(resumed, "Frame/Top").is_null()) << "nothing to focus in play: no ring";
    EXPECT_EQ(lastLine(r.out), "scene=2 name=\"Gameplay.\" time=4.5 taps=0 types=0");
}

// --seconds caps the run even before what is scheduled: what never came is an error.
TEST_F(UiDriver, WhatTheCapCutsOffIsNotDone) {
    const Result r = run(level({"--seconds", "4", "--tap", "HUD/PauseButton@30", "--dump-ui", "late.json@31"}));
    EXPECT_EQ(r.status, 3) << r.err;
    EXPECT_EQ(lines(r.err, "--tap HUD/PauseButton@30: not done: the run ended at 4.000 s, before 30.000 s"), 1) << r.err;
    EXPECT_EQ(lines(r.err, "UI dump late.json not written: the run ended at 4.000 s, before 31.000 s"), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir / "late.json"));
    const Result dumpOnly = run(level({"--seconds", "4", "--dump-ui", "late.json@31"}), "dump");
    EXPECT_EQ(dumpOnly.status, 1) << "a missing dump alone is a missing output";
}

// The home screen as a player finds it after the splash: scene, balances and elements with
// their places.
TEST_F(UiDriver, TheDumpOfTheHomeScreen) {
    const Result r = run({"--headless", "--data-dir", savedData("data", 1234, 56), "--dump-ui", "ui.json@8"});
    EXPECT_EQ(r.status, 0) << r.err;
    const Json ui = json("ui.json");
    ASSERT_TRUE(ui.is_object()) << slurp(dir / "ui.json");
    EXPECT_EQ(ui["scene"], (Json{{"index", 1}, {"name", "MainMenu"}}));
    EXPECT_EQ(ui["coins"], 1234);
    EXPECT_EQ(ui["gems"], 56);
    EXPECT_EQ(ui["seconds"], 8.0);
    EXPECT_EQ(ui["frame"], 480);
    EXPECT_EQ(ui["rects"], "logical pixels from the top left corner, y down");
    EXPECT_EQ(element(ui, "Screens/Home/CoinsPill/Amount")["text"], "1234");
    EXPECT_EQ(element(ui, "Screens/Home/GemsPill/Amount")["kind"], "text");
    const Json play = element(ui, "Screens/Home/PlayButton");
    EXPECT_EQ(play["kind"], "button");
    EXPECT_EQ(play["text"], "PLAY");
    EXPECT_EQ(play["rect"], (Json{{"x", 120.0}, {"y", 554.0}, {"width", 300.0}, {"height", 92.0}}));
    EXPECT_EQ(play["interactable"], true);
    EXPECT_EQ(play["tappable"], true);
    EXPECT_TRUE(element(ui, "Screens/Map").is_null()) << "the map is not shown yet";
    EXPECT_TRUE(element(ui, "MainMenu").is_null()) << "not a UI element";
    EXPECT_EQ(lastLine(r.out), "scene=1 name=\"MainMenu\" time=9.0 taps=0 types=0");
}

// Typing into the showcase's name field (12 characters): the tab and the control character
// go, and the twelfth character is a two-byte one that fits whole.
TEST_F(UiDriver, TypingFollowsTheFieldsRules) {
    const Result r = run({"--headless", "--showcase", "--type", "NameField=Zo\xC3\xAB\tNystr\xC3\xB6m\x01-\xC3\x85kesson@0.5",
                          "--dump-ui", "ui.json@1"});
    EXPECT_EQ(r.status, 0) << r.err;
    const Json field = element(json("ui.json"), "NameField");
    EXPECT_EQ(field["kind"], "text field");
    EXPECT_EQ(field["text"], "Zo\xC3\xAB" "Nystr\xC3\xB6m-\xC3\x85");
    EXPECT_EQ(field["focused"], true);
    EXPECT_EQ(lastLine(r.out), "scene=0 name=\"Showcase\" time=2.0 taps=0 types=1");

    const Result notAField = run({"--headless", "--showcase", "--type", "Button Play=abc@0.5"}, "button");
    EXPECT_EQ(notAField.status, 3);
    EXPECT_EQ(lines(notAField.err, "--type Button Play@0.5: it is a button, not a text field"), 1) << notAField.err;
}

// A bot-played level followed by taps on its result screen: the run waits for them.
TEST_F(UiDriver, TapsAfterTheBotsLevelLandOnTheResultScreen) {
    const Result r = run(level({"--autoplay", "--dump-ui", "result.json@60", "--tap", "WinLosePanel/Panel/Home@60.5",
                                "--dump-ui", "home.json@62"}));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lastLine(r.out).rfind("level=1 result=won ", 0), 0u) << r.out;
    const Json result = json("result.json");
    EXPECT_EQ(element(result, "WinLosePanel/Panel/Home")["tappable"], true);
    EXPECT_EQ(element(result, "WinLosePanel/Panel/TitleWin")["text"], "LEVEL COMPLETE");
    EXPECT_EQ(json("home.json")["scene"]["name"], "MainMenu");
    EXPECT_EQ(json("home.json")["coins"], result["coins"]);
}

// Without the bot and with nothing scheduled a headless run stops at once and says so.
TEST_F(UiDriver, APlainHeadlessRunStopsAtOnceAndSaysWhatItDid) {
    const Result r = run({"--headless", "--data-dir", savedData("data")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(lastLine(r.out), "scene=0 name=\"Splash\" time=0.0 taps=0 types=0");
    const Result timed = run({"--headless", "--data-dir", savedData("data"), "--seconds", "7.5"}, "timed");
    EXPECT_EQ(lastLine(timed.out), "scene=1 name=\"MainMenu\" time=7.5 taps=0 types=0");
}

// When saving fails the player is told on screen, once, above everything and for a while.
TEST_F(UiDriver, ASaveThatFailsShowsANoticeOnce) {
    fs::create_directories(dir / "blocked" / "prefs.json.tmp");
    std::ofstream(dir / "blocked" / "prefs.json.tmp" / "x") << "x";
    const Result r = run({"--headless", "--level", "1", "--data-dir", (dir / "blocked").string(), "--dump-ui",
                          "early.json@0.5", "--dump-ui", "shown.json@3", "--dump-ui", "gone.json@12"});
    EXPECT_EQ(r.status, 4) << r.err;
    EXPECT_TRUE(element(json("early.json"), "Notice").is_null());
    const Json notice = element(json("shown.json"), "Notice/Message");
    EXPECT_EQ(notice["text"], "Progress cannot be saved: the data folder cannot be written.");
    EXPECT_EQ(element(json("shown.json"), "Notice")["tappable"], false) << "the game under it takes the touches";
    EXPECT_TRUE(element(json("gone.json"), "Notice").is_null());
}

}  // namespace
