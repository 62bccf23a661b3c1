// The real program recording and playing back replays: a level-5 run of the bot recorded and
// replayed to the same summary line and hash, a recording that leaves the run as it was,
// edited input named by the first second that differs, a file of an older build played on,
// bad files refused with status 2, the result screen's save, and the player's own saved
// progress never touched by a replay.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>

#include "app/BuildInfo.h"
#include "app/ReplayFile.h"
#include "app/ReplayLibrary.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using programtest::Program;

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The parts of the file's end line.
struct End {
    long long frames = -1;
    std::string hash;
    std::string summary;
};
End endOf(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const auto lines = linesOf(text.str());
    if (lines.empty()) return {};
    const auto j = nlohmann::json::parse(lines.back(), nullptr, false);
    if (!j.is_object() || !j.contains("end")) return {};
    return {j["end"]["frames"].get<long long>(), j["end"]["hash"].get<std::string>(),
            j["end"]["summary"].get<std::string>()};
}

const std::vector<std::string> kLevelFive = {"--headless", "--autoplay", "--level", "5", "--seed", "3"};

class ReplayProgram : public Program {
protected:
    std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more) const {
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // Records the bot's level 5 once per test (in the test's folder).
    fs::path recordLevelFive(std::string* summary = nullptr) {
        const fs::path file = dir / "level5.jsonl";
        const Result r = run(with(kLevelFive, {"--data-dir", savedData("rec"), "--record", file.string()}), "record");
        EXPECT_EQ(r.status, 0) << r.err;
        if (summary) *summary = lastLine(r.out);
        return file;
    }
    Result replay(const fs::path& file, const std::string& tag = "replay") const {
        return run({"--headless", "--replay", file.string()}, tag);
    }
};

TEST_F(ReplayProgram, ALevelFiveRunOfTheBotReplaysToItsSummaryLineAndHash) {
    const Result plain = run(with(kLevelFive, {"--data-dir", savedData("plain")}), "plain");
    ASSERT_EQ(plain.status, 0) << plain.err;
    std::string recorded;
    const fs::path file = recordLevelFive(&recorded);
    EXPECT_EQ(recorded, lastLine(plain.out)) << "recording changes nothing in the run";
    ASSERT_TRUE(std::regex_match(recorded, std::regex(R"(level=5 result=won score=\d+ time=\d+\.\d kills=\d+)")))
        << recorded;

    const End end = endOf(file);
    ASSERT_GT(end.frames, 60 * 60);
    EXPECT_EQ(end.summary, recorded);
    const auto lines = linesOf(slurp(file));
    int hashes = 0, events = 0;
    for (std::size_t i = 3; i + 1 < lines.size(); ++i) {
        const auto j = nlohmann::json::parse(lines[i]);
        if (j.contains("hash")) {
            EXPECT_EQ(j["f"].get<long long>(), 60LL * hashes) << "one hash a second, from the start";
            ++hashes;
        } else {
            ++events;
        }
    }
    EXPECT_EQ(hashes, end.frames / 60 + 1);
    EXPECT_GT(events, 100) << "the bot's finger";

    const Result played = replay(file);
    EXPECT_EQ(played.status, 0) << played.err;
    const auto out = linesOf(played.out);
    ASSERT_EQ(out.size(), 2u) << played.out;
    EXPECT_EQ(out[0], recorded);
    EXPECT_EQ(out[1], "replay=matched hash=" + end.hash + " frames=" + std::to_string(end.frames));
    EXPECT_EQ(played.err.find("another build"), std::string::npos);
    EXPECT_EQ(played.err.find("may play differently"), std::string::npos) << "the same build says nothing";

    // Cut short, it checks what it played and says it stopped.
    const Result cut = run({"--headless", "--replay", file.string(), "--seconds", "10"}, "cut");
    EXPECT_EQ(cut.status, 0) << cut.err;
    ASSERT_EQ(linesOf(cut.out).size(), 2u) << cut.out;
    EXPECT_TRUE(std::regex_match(linesOf(cut.out)[1], std::regex(R"(replay=stopped hash=[0-9a-f]{16} frames=600)")))
        << cut.out;
}

// An edit to the recorded input changes the run from a known frame on; the replay names the
// second whose hash first differs.
TEST_F(ReplayProgram, EditedInputNamesTheFirstSecondThatDiffers) {
    const fs::path file = recordLevelFive();
    const std::vector<std::string> lines = linesOf(slurp(file));
    struct Edit {
        std::string name;
        // Changes the lines and returns the first frame whose state the edit changes.
        std::function<long long(std::vector<std::string>&)> apply;
    };
    // The first press of the bot's finger from frame `from` on: the line of its down and the
    // lines of everything that finger did until its up.
    const auto press = [](const std::vector<std::string>& ls, long long from) {
        std::vector<std::size_t> at;
        int finger = 0;
        for (std::size_t i = 3; i + 1 < ls.size(); ++i) {
            const auto j = nlohmann::json::parse(ls[i]);
            if (!j.contains("e") || j["f"].get<long long>() < from) continue;
            if (at.empty()) {
                if (j["e"] != "down") continue;
                finger = j["id"].get<int>();
                at.push_back(i);
            } else if (j.contains("id") && j["id"].get<int>() == finger) {
                at.push_back(i);
                if (j["e"] == "up") break;
            }
        }
        return at;
    };
    const std::vector<Edit> edits = {
        {"anEscapeKeyPausesTheLevel",
         [&](std::vector<std::string>& ls) {
             // Before the first line of frame 2000 or later.
             for (std::size_t i = 3; i < ls.size(); ++i) {
                 const auto j = nlohmann::json::parse(ls[i]);
                 if (j.contains("f") && j["f"].get<long long>() >= 2000) {
                     ls.insert(ls.begin() + static_cast<std::ptrdiff_t>(i), R"({"f":2000,"e":"key","key":"Escape"})");
                     break;
                 }
             }
             return 2001LL;
         }},
        {"aPressOfTheFingerIsLeftOut",
         [&](std::vector<std::string>& ls) {
             const auto at = press(ls, 3000);
             // Its first move that goes somewhere moves the drone in the next frame.
             long long changed = -1;
             for (std::size_t k = 1; k < at.size() && changed < 0; ++k) {
                 const auto prev = nlohmann::json::parse(ls[at[k - 1]]);
                 const auto j = nlohmann::json::parse(ls[at[k]]);
                 if (j["x"] != prev["x"] || j["y"] != prev["y"]) changed = j["f"].get<long long>() + 1;
             }
             for (auto it = at.rbegin(); it != at.rend(); ++it) ls.erase(ls.begin() + static_cast<std::ptrdiff_t>(*it));
             return changed;
         }},
        {"theFingerHoldsStillHalfwayThroughADrag",
         [&](std::vector<std::string>& ls) {
             const auto at = press(ls, 5000);
             // From its first move on the finger stays where that move put it: the drone
             // stops at the first move that would have taken it further.
             const auto first = nlohmann::json::parse(ls[at.at(1)]);
             long long changed = -1;
             for (std::size_t k = 2; k < at.size(); ++k) {
                 auto j = nlohmann::json::parse(ls[at[k]]);
                 if (changed < 0 && (j["x"] != first["x"] || j["y"] != first["y"]) && j["e"] == "move")
                     changed = j["f"].get<long long>() + 1;
                 j["x"] = first["x"];
                 j["y"] = first["y"];
                 ls[at[k]] = j.dump();
             }
             return changed;
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        std::vector<std::string> changed = lines;
        const long long first = edit.apply(changed);
        ASSERT_GT(first, 0);
        const fs::path edited = dir / (edit.name + ".jsonl");
        std::ofstream(edited) << joined(changed);
        const Result r = replay(edited, edit.name);
        EXPECT_EQ(r.status, 5) << r.err;
        // The first hash taken after the edit's frame is the first that can differ.
        const long long second = (first + 59) / 60;
        const std::string named = "replay=diverged at=" + std::to_string(second) + " ";
        ASSERT_EQ(linesOf(r.out).size(), 2u) << r.out;
        EXPECT_EQ(linesOf(r.out)[1].rfind(named, 0), 0u) << r.out << r.err;
        EXPECT_NE(r.err.find("Replay diverges at " + std::to_string(second) + " s (frame " +
                             std::to_string(second * 60) + "): the state hash is "),
                  std::string::npos)
            << r.err;
    }
}

// A file recorded by another build (this one is checked in, with an id no build has) is
// played all the same, with one line saying whose it is.
TEST_F(ReplayProgram, AReplayFromAnotherBuildSaysSoAndPlaysOn) {
    const fs::path file = fs::path(NEBULA_SOURCE_DIR) / "tests/app/data/replay-older-build.jsonl";
    const Result r = replay(file);
    EXPECT_TRUE(r.status == 0 || r.status == 5) << r.status << r.err;
    EXPECT_EQ(lines(r.err, "Replay " + file.string() +
                               " was recorded by nebula 0.1.0 build 5e1f0c2a9b3d4e67; this is "
                               "nebula " +
                               nebula::gameVersion() + " build " + nebula::buildId() +
                               ", so it may play differently. It plays on."),
              1)
        << r.err;
    const auto out = linesOf(r.out);
    ASSERT_EQ(out.size(), 2u) << r.out;
    EXPECT_EQ(out[0].rfind("level=1 result=stopped ", 0), 0u) << out[0];
    EXPECT_TRUE(
        std::regex_match(out[1], std::regex(R"(replay=(matched|diverged at=\d+) hash=[0-9a-f]{16} frames=180)")))
        << out[1];
}

TEST_F(ReplayProgram, BadFilesAreRefusedWithStatusTwoAndNoRun) {
    const fs::path good = recordLevelFive();
    const std::string text = slurp(good);
    struct Bad {
        std::string name;
        std::function<std::string()> make;
        std::string message;
    };
    const auto replaced = [&text](const std::string& from, const std::string& to) {
        std::string t = text;
        const auto at = t.find(from);
        return at == std::string::npos ? std::string("missing ") + from : t.replace(at, from.size(), to);
    };
    const std::vector<Bad> cases = {
        {"truncated", [&] { return text.substr(0, text.size() / 2); }, "cut short"},
        {"newerFormat", [&] { return replaced("\"format\":1", "\"format\":9"); },
         "line 1: the replay is format 9; this build reads format 1"},
        {"negativeFrame", [&] { return replaced("{\"f\":60,\"hash\"", "{\"f\":-60,\"hash\""); },
         "an event \"f\" must be a whole number from 0 to 5184000, got -60"},
        {"levelZero", [&] { return replaced("\"level\":5", "\"level\":0"); },
         "line 2: the start \"level\" must be a whole number from 1 to 50, got 0"},
        {"notAReplay", [] { return std::string("level=5 result=won\n"); }, "line 1: this is not a replay file"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / (c.name + ".jsonl");
        std::ofstream(file) << c.make();
        const Result r = replay(file, c.name);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.empty()) << r.out;
        EXPECT_EQ(lines(r.err, "Replay not played: " + file.string() + ", "), 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Larger than any replay: refused before a byte is read.
    const fs::path huge = dir / "huge.jsonl";
    std::ofstream(huge) << text;
    fs::resize_file(huge, nebula::ReplayFile::kMaxBytes + 1);
    const Result r = replay(huge, "huge");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Replay not played: " + huge.string() + ": it is larger than the 64 MiB a replay may hold"),
              std::string::npos)
        << r.err;
    // And on the command line: a replay decides the level, the seed and the data folder itself.
    const Result both = run({"--headless", "--replay", good.string(), "--level", "3"}, "both");
    EXPECT_EQ(both.status, 2);
    EXPECT_NE(both.err.find("--level excludes --replay"), std::string::npos) << both.err;
}

// --record with no level played (the splash and the menu only) has nothing to write: status 1.
TEST_F(ReplayProgram, ARecordingWithNoLevelIsNotWritten) {
    const fs::path file = dir / "none.jsonl";
    const Result r = run({"--headless", "--frames", "30", "--data-dir", savedData("d"), "--record", file.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(lines(r.err, "Replay " + file.string() + " not written: no level was played"), 1) << r.err;
    EXPECT_FALSE(fs::exists(file));
}

// The result screen's small button saves the run just played into the data folder's
// replays/, and that file plays back to the same summary line.
TEST_F(ReplayProgram, TheResultScreenSavesTheRunAndItReplays) {
    const std::string data = savedData("player");
    // The bot's level 1 ends at about 58 s; the run goes on for the taps.
    const Result r = run({"--headless", "--autoplay", "--level", "1", "--seed", "1", "--data-dir", data, "--tap",
                          "WinLosePanel/Panel/SaveReplay@64", "--dump-ui", "saved.json@65"},
                         "play");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json dump = json("saved.json");
    EXPECT_EQ(element(dump, "WinLosePanel/Panel/SaveReplayStatus")["text"], "REPLAY SAVED");
    EXPECT_EQ(element(dump, "WinLosePanel/Panel/SaveReplay")["interactable"], false) << "saved once is enough";
    const fs::path saved = fs::path(data) / "replays" / "replay-000001-level01.jsonl";
    ASSERT_TRUE(fs::exists(saved));
    EXPECT_EQ(endOf(saved).summary, lastLine(r.out));

    const Result played = replay(saved);
    EXPECT_EQ(played.status, 0) << played.err;
    ASSERT_EQ(linesOf(played.out).size(), 2u) << played.out;
    EXPECT_EQ(linesOf(played.out)[0], lastLine(r.out));
    EXPECT_EQ(linesOf(played.out)[1].rfind("replay=matched hash=" + endOf(saved).hash, 0), 0u) << played.out;
}

// A replay runs in a scratch folder of its own, gone afterwards: the player's saved progress
// (the default data folder) is neither read nor written, even by a replay whose run saved a
// replay of its own from the result screen.
TEST_F(ReplayProgram, ThePlayersSavedProgressIsNeverTouched) {
    const std::string data = savedData("player");
    const Result r = run({"--headless", "--autoplay", "--level", "1", "--seed", "1", "--data-dir", data, "--tap",
                          "WinLosePanel/Panel/SaveReplay@64"},
                         "play");
    ASSERT_EQ(r.status, 0) << r.err;
    const fs::path saved = fs::path(data) / "replays" / "replay-000001-level01.jsonl";
    ASSERT_TRUE(fs::exists(saved));

    // The player's own folder where the program looks by default, and a temporary folder to see
    // the scratch folder come and go.
    const fs::path home = dir / "xdg";
    const fs::path own = home / "nebula-drones";
    fs::create_directories(own);
    std::ofstream(own / "prefs.json") << R"({"format":1,"values":{"coins":{"int":77777}}})"
                                      << "\n";
    const std::string before = slurp(own / "prefs.json");
    const fs::path tmp = dir / "tmp";
    fs::create_directories(tmp);
    struct Env {
        std::string name;
        std::optional<std::string> old;
        Env(const char* n, const std::string& value) : name(n) {
            if (const char* v = std::getenv(n)) old = v;
            ::setenv(n, value.c_str(), 1);
        }
        ~Env() {
            if (old) {
                ::setenv(name.c_str(), old->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    };
    {
        const Env xdg("XDG_DATA_HOME", home.string());
        const Env temp("TMPDIR", tmp.string());
        const Result played = replay(saved);
        EXPECT_EQ(played.status, 0) << played.err;
        EXPECT_EQ(linesOf(played.out).at(1).rfind("replay=matched", 0), 0u) << played.out;
    }
    EXPECT_EQ(slurp(own / "prefs.json"), before);
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(home)) left.push_back(e.path().string());
    EXPECT_EQ(left, (std::vector<std::string>{own.string(), (own / "prefs.json").string()}));
    EXPECT_TRUE(fs::is_empty(tmp)) << "the scratch folder is gone";
    EXPECT_EQ(nebula::ReplayLibrary::list(fs::path(data) / "replays").size(), 1u)
        << "nor is the recording's folder written";
}

}  // namespace
