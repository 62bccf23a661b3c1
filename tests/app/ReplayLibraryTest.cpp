// The replays folder the result screen saves into: numbered files, the newest ten kept, and
// nothing else in the folder ever touched.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/ReplayFile.h"
#include "app/ReplayLibrary.h"
#include "core/ReplayShelf.h"

namespace {

namespace fs = std::filesystem;
using nebula::ReplayLibrary;

// Saves small replays into a scratch data folder and checks the names they get, which files are
// dropped and where the numbering goes on. The replays come from `replayOfLevel()`, which sets
// little more than the level and a random state that is not all zero, since the reader refuses one
// that is. The fixture's `names()` then shows what the library counts as its own, while direct
// checks on the folder show that other entries stay.
nebula::Replay replayOfLevel(int levelNo) {
    nebula::Replay r;
    r.game = "0.1.0";
    r.build = "b";
    r.start.levelNo = levelNo;
    r.start.random = {1, 2};
    r.frames = 60;
    r.summary = "level=" + std::to_string(levelNo + 1);
    return r;
}

class Replays : public ::testing::Test {
protected:
    void SetUp() override {
        data = fs::temp_directory_path() / ("nebula_replays_" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
    }
    void TearDown() override { fs::remove_all(data); }
    // Keeps the order `list` gives, lowest number first, so `front()` is the oldest replay and
    // `back()` the newest.
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const fs::path& p : ReplayLibrary::list(data / "replays")) out.push_back(p.filename().string());
        return out;
    }
    fs::path data;
};

TEST(ReplayNames, OnlyTheNamesSaveGivesAreNumbered) {
    // The number is padded to six digits and grows beyond them when needed. The level is written
    // from 1, so 4 becomes 05.
    EXPECT_EQ(ReplayLibrary::nameFor(7, 4), "replay-000007-level05.jsonl");
    EXPECT_EQ(ReplayLibrary::nameFor(1234567, 49), "replay-1234567-level50.jsonl");
    EXPECT_EQ(ReplayLibrary::numberOf("replay-000007-level05.jsonl"), 7);
    EXPECT_EQ(ReplayLibrary::numberOf("replay-1234567-level50.jsonl"), 1234567);
    // Each name breaks one part of the pattern: the ending, the digits of the number, the level's
    // digits (none, or three) or the start.
    for (const char* other :
         {"replay-7-level05.json", "notes.txt", "replay--level05.jsonl", "replay-00a7-level05.jsonl",
          "replay-000007-level.jsonl", "replay-000007-level123.jsonl", "xreplay-000007-level05.jsonl"})
        EXPECT_FALSE(ReplayLibrary::numberOf(other)) << other;
}

TEST_F(Replays, TheNewestTenAreKeptAndTheNumbersGoOn) {
    // If this folder counted, the first save would be number 100 instead of 1. Making it also
    // creates "replays", which the two files below need.
    fs::create_directories(data / "replays" / "replay-000099-level01.jsonl");  // a folder: not ours
    std::ofstream(data / "replays" / "notes.txt") << "mine";
    std::ofstream(data / "replays" / "replay-best-level01.jsonl") << "mine too";
    for (int i = 0; i < 12; ++i) {
        std::string error;
        const auto path = ReplayLibrary::save(data, replayOfLevel(i % 3), nebula::ReplayShelf::kKept, &error);
        ASSERT_TRUE(path) << error;
        EXPECT_EQ(path->filename().string(), ReplayLibrary::nameFor(i + 1, i % 3));
        std::string why;
        const auto back = nebula::ReplayFile::load(*path, &why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(back->start.levelNo, i % 3);
    }
    const std::vector<std::string> kept = names();
    // Twelve saves leave numbers 3 to 12. The levels repeat every three saves, so number 3 (i = 2)
    // and number 12 (i = 11) are both level03.
    ASSERT_EQ(kept.size(), 10u);
    EXPECT_EQ(kept.front(), "replay-000003-level03.jsonl");
    EXPECT_EQ(kept.back(), "replay-000012-level03.jsonl");
    EXPECT_TRUE(fs::exists(data / "replays" / "notes.txt"));
    EXPECT_TRUE(fs::exists(data / "replays" / "replay-best-level01.jsonl"));
    EXPECT_TRUE(fs::is_directory(data / "replays" / "replay-000099-level01.jsonl"));

    // The numbers go on from the newest one there, whatever was removed by hand.
    fs::remove(data / "replays" / kept.back());
    std::string error;
    EXPECT_EQ(ReplayLibrary::save(data, replayOfLevel(0), 10, &error)->filename().string(),
              "replay-000012-level01.jsonl");
    fs::remove(data / "replays" / "replay-000012-level01.jsonl");
    fs::remove(data / "replays" / "replay-000011-level02.jsonl");
    // With 12 and 11 gone the newest is 10, so 11 is given out a second time: the next number
    // comes from the files present, not from a stored counter.
    EXPECT_EQ(ReplayLibrary::save(data, replayOfLevel(0), 10, &error)->filename().string(),
              "replay-000011-level01.jsonl");
}

TEST_F(Replays, NothingIsSavedWhereTheFolderCannotBe) {
    std::ofstream(data / "replays") << "a file in the way";
    std::string error;
    EXPECT_FALSE(ReplayLibrary::save(data, replayOfLevel(0), 10, &error));
    EXPECT_NE(error.find("cannot be made"), std::string::npos) << error;
    // An empty data path has a reason of its own, which must replace the text left in `error` by
    // the call before.
    EXPECT_FALSE(ReplayLibrary::save(fs::path(), replayOfLevel(0), 10, &error));
    EXPECT_EQ(error, "this run has no data folder");
}

}  // namespace
