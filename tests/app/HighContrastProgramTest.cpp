// The pause screen's high-contrast switch in the real program: a tap or the keys switch it
// and it is saved, and it changes drawing only: a seeded run plays to the same summary line
// and the same state hash every second with it on, off, or switched during the run.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using programtest::Program;

// The wall clock fixed too: two recordings are compared, not a recording and its replay.
const std::vector<std::string> kLevelFive = {"--headless", "--autoplay", "--level", "5",
                                             "--seed",     "3",          "--now",   "2027-01-05T10:00:00"};

// The first line where two texts part, or nothing when they are the same (the hash lines of a
// whole run are too many to print).
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int n = 1;; ++n) {
        const bool ha = static_cast<bool>(std::getline(ia, la)), hb = static_cast<bool>(std::getline(ib, lb));
        if (!ha && !hb) return "";
        if (ha != hb || la != lb) return "line " + std::to_string(n) + ": " + la + " | " + lb;
    }
}

class HighContrastProgram : public Program {
protected:
    // A returning player's data folder with the switch stored as given (-1: never stored).
    std::string data(const std::string& name, int contrast) const {
        const std::string d = savedData(name);
        if (contrast >= 0) {
            engine::PreferenceStore store{fs::path(d)};
            store.setInt(nebula::keys::kHighContrastBullets.name, contrast);
            store.flush();
        }
        return d;
    }
    int stored(const std::string& folder) const {
        engine::PreferenceStore store{fs::path(folder)};
        return store.getInt(nebula::keys::kHighContrastBullets.name, -1);
    }
    // The summary line and the recorded hash lines of one seeded run of the bot.
    std::string recorded(const std::string& name, int contrast, const std::vector<std::string>& more = {}) {
        std::vector<std::string> args = kLevelFive;
        const fs::path file = dir / (name + ".jsonl");
        for (const std::string& a :
             {std::string("--data-dir"), data(name, contrast), std::string("--record"), file.string()})
            args.push_back(a);
        args.insert(args.end(), more.begin(), more.end());
        const Result r = run(args, name);
        EXPECT_EQ(r.status, 0) << r.err;
        std::string out = lastLine(r.out) + "\n";
        std::istringstream in(slurp(file));
        for (std::string line; std::getline(in, line);)
            if (line.find("\"hash\"") != std::string::npos) out += line + "\n";
        return out;
    }
};

TEST_F(HighContrastProgram, ASeededRunPlaysAlikeWithTheSwitchOnOffOrSwitchedMidway) {
    const std::string off = recorded("off", 0);
    ASSERT_GT(lines(off, "\"hash\""), 60) << off.substr(0, 500);
    EXPECT_EQ(firstDifference(recorded("on", 1), off), "");
    EXPECT_EQ(firstDifference(recorded("never", -1), off), "");
    // The same taps in a pause (a tap is a finger the level hears) switch it on in one run
    // and off in the other.
    const std::vector<std::string> flip = {"--tap", "HUD/PauseButton@20",
                                           "--tap", "PausePanel/Panel/HighContrast@20.25",
                                           "--tap", "PausePanel/Panel/Resume@20.5"};
    const std::string switchedOn = recorded("switchedOn", 0, flip);
    EXPECT_NE(firstDifference(switchedOn, off), "") << "the pause itself shows in the run";
    EXPECT_EQ(firstDifference(recorded("switchedOff", 1, flip), switchedOn), "");
}

TEST_F(HighContrastProgram, ATapOrTheKeysSwitchItAndItIsSaved) {
    struct Case {
        const char* what;
        int before;
        std::vector<std::string> press;
        const char* shown;
        int after;
    };
    const Case cases[] = {
        {"a tap switches it on", -1, {"--tap", "PausePanel/Panel/HighContrast@1.5"}, "ON", 1},
        {"a tap switches it off", 1, {"--tap", "PausePanel/Panel/HighContrast@1.5"}, "OFF", 0},
        // The switch is the element nearest the middle of the screen, where the focus starts.
        {"an arrow and Enter switch it", 0, {"--key", "down@1.5", "--key", "enter@1.7"}, "ON", 1},
        {"a stored choice shows at once", 1, {}, "ON", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "case" + std::to_string(n++);
        const std::string folder = data(name, c.before);
        std::vector<std::string> args = {"--headless", "--level",           "1",         "--data-dir",    folder,
                                         "--tap",      "HUD/PauseButton@1", "--dump-ui", name + ".json@2"};
        args.insert(args.end(), c.press.begin(), c.press.end());
        const Result r = run(args, name);
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
        const auto state = element(json(name + ".json"), "PausePanel/Panel/HighContrast/State");
        ASSERT_FALSE(state.is_null()) << c.what;
        EXPECT_EQ(state["text"], c.shown) << c.what;
        EXPECT_EQ(stored(folder), c.after) << c.what;
    }
}

}  // namespace
