/*
 * Checks the preference store's typed values, its limits and the way changes reach the disk. A
 * store made without a folder lives in memory; one made with a folder loads what was saved there,
 * so file tests usually write with one store and read back with a second. A change marks the store
 * dirty, and it is written by flush, by a tick once the change is a second old, or when the store
 * goes out of scope. Refused input must leave both the values in memory and the last good file as
 * they were. The last test sets environment variables to check where the default folder lies.
 */
#include "platform/prefs/PreferenceStore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "tests/prefs/PrefsTestFolder.h"

namespace {

using engine::PreferenceStore;
using prefstest::readFile;
namespace fs = std::filesystem;

// Compares floats by their bits, since == calls 0.0 and -0.0 equal and a NaN unequal to itself.
std::uint32_t bitsOf(float f) { return std::bit_cast<std::uint32_t>(f); }

TEST(PreferenceStoreValues, MissingKeysReadAsTheCallersDefault) {
    PreferenceStore store;
    EXPECT_EQ(store.getInt("coins", 100), 100);
    EXPECT_EQ(store.getInt("coins"), 0);
    EXPECT_EQ(store.getFloat("volume", -3.5f), -3.5f);
    EXPECT_EQ(store.getString("PlayerRank", "Rookie"), "Rookie");
    // Reading with a default must not store that default.
    EXPECT_FALSE(store.hasKey("coins"));
}

// Values are not converted between types: the int 7 read as a float gives the caller's 9, not 7.
// The key still counts as present, so hasKey alone does not tell whether a typed read will find a
// value.
TEST(PreferenceStoreValues, AKeyOfAnotherTypeReadsAsTheDefault) {
    PreferenceStore store;
    store.setInt("n", 7);
    store.setFloat("f", 2.5f);
    store.setString("s", "text");
    EXPECT_EQ(store.getFloat("n", 9.0f), 9.0f);
    EXPECT_EQ(store.getString("n", "d"), "d");
    EXPECT_EQ(store.getInt("f", 4), 4);
    EXPECT_EQ(store.getString("f", "d"), "d");
    EXPECT_EQ(store.getInt("s", 4), 4);
    EXPECT_EQ(store.getFloat("s", 1.0f), 1.0f);
    EXPECT_TRUE(store.hasKey("n"));

    // setting another type replaces the value and its type
    store.setFloat("n", 1.25f);
    // A key holds one value of one type, so the float has replaced the int 7 and the int read
    // falls back to -1.
    EXPECT_EQ(store.getInt("n", -1), -1);
    EXPECT_EQ(store.getFloat("n"), 1.25f);
}

TEST(PreferenceStoreValues, KeysAreCaseSensitive) {
    PreferenceStore store;
    store.setInt("coins", 100);
    store.setInt("Coins", 5);
    EXPECT_EQ(store.getInt("coins"), 100);
    EXPECT_EQ(store.getInt("Coins"), 5);
    EXPECT_FALSE(store.hasKey("COINS"));
    // Deleting must match case as well, or the other key would go with it.
    store.deleteKey("Coins");
    EXPECT_EQ(store.getInt("coins"), 100);
    EXPECT_FALSE(store.hasKey("Coins"));
}

TEST(PreferenceStoreValues, DeleteAndDeleteAll) {
    PreferenceStore store;
    store.setInt("a", 1);
    store.setString("b", "x");
    store.deleteKey("a");
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_EQ(store.getInt("a", 3), 3);
    EXPECT_TRUE(store.hasKey("b"));
    store.deleteAll();
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.getString("b", "gone"), "gone");
}

// With nowhere to write, flush still reports success and clears the dirty mark, so callers need no
// special case for a store in memory.
TEST(PreferenceStoreValues, AStoreWithoutAFolderNeverWrites) {
    PreferenceStore store;
    store.setInt("coins", 1);
    EXPECT_TRUE(store.dirty());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(store.filePath().empty());
}

// The limit is inclusive and counted in bytes: 65536 is accepted and 65537 refused. Nothing is cut
// to fit; a refused value leaves an existing key at its old value and does not create a new one.
TEST(PreferenceStoreValues, AStringOverTheLimitIsRefusedWholeAndTheOldValueKept) {
    PreferenceStore store;
    const std::string atLimit(PreferenceStore::kMaxStringBytes, 'a');
    EXPECT_TRUE(store.setString("PlayerRank", atLimit));
    EXPECT_EQ(store.getString("PlayerRank"), atLimit);

    // Starts after the accepted write, so the captured errors belong to the two refusals below.
    engine::LogCapture log;
    EXPECT_FALSE(store.setString("PlayerRank", std::string(50 * 1024 * 1024, 'r')));
    EXPECT_FALSE(store.setString("fresh", atLimit + "b"));
    EXPECT_EQ(store.getString("PlayerRank"), atLimit);
    EXPECT_FALSE(store.hasKey("fresh"));
    EXPECT_EQ(log.lines(engine::LogLevel::Error),
              (std::vector<std::string>{
                  "Preference \"PlayerRank\" is too long (52428800 bytes, at most 65536); the old value is kept",
                  "Preference \"fresh\" is too long (65537 bytes, at most 65536); the old value is kept"}));
}

// Keys share the byte limit of string values. A refused key must not mark the store dirty, or a
// later flush would have work to do for a change that never happened.
TEST(PreferenceStoreValues, AKeyOverTheLimitIsRefusedForEveryType) {
    PreferenceStore store;
    const std::string key(PreferenceStore::kMaxStringBytes + 1, 'k');
    engine::LogCapture log;
    EXPECT_FALSE(store.setInt(key, 1));
    EXPECT_FALSE(store.setFloat(key, 1.0f));
    EXPECT_FALSE(store.setString(key, "x"));
    EXPECT_EQ(store.size(), 0u);
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(log.errorCount(), 3);
}

using PreferenceStoreFile = prefstest::PrefsFolderTest;

TEST_F(PreferenceStoreFile, ValuesSurviveANewStore) {
    // The bytes 0xff and 0xfe never occur in valid UTF-8, and JSON text has to be UTF-8, so such a
    // string cannot go into the file as it is. It is used below both as a value and as a key.
    const std::string notUtf8 = "\xff\xfe name";
    {
        PreferenceStore store(dir());
        store.setInt("coins", 100);
        store.setInt("min", std::numeric_limits<std::int32_t>::min());
        store.setInt("max", std::numeric_limits<std::int32_t>::max());
        store.setFloat("volume", -20.0f);
        store.setString("PlayerName", "Ada \"Ace\" \\ Lovelace\n\xc3\xa9\xe2\x98\x85");
        store.setString("empty", "");
        // The length is given because a string built from the literal alone would end at the zero
        // byte.
        store.setString("nul", std::string("a\0b", 3));
        store.setString("raw", notUtf8);
        store.setInt(notUtf8, 12);
        store.setInt("", 3);
        store.setInt("gone", 1);
        store.deleteKey("gone");
        ASSERT_TRUE(store.flush());
    }
    PreferenceStore again(dir());
    // Eleven keys were set and one deleted again, which leaves ten; the empty key counts like the
    // others.
    EXPECT_EQ(again.size(), 10u);
    EXPECT_EQ(again.getInt("coins"), 100);
    EXPECT_EQ(again.getInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(again.getInt("max"), std::numeric_limits<std::int32_t>::max());
    // The default differs from the saved value, so a lost key could not pass for a saved one.
    EXPECT_EQ(again.getFloat("volume", 1.0f), -20.0f);
    EXPECT_EQ(again.getString("PlayerName"), "Ada \"Ace\" \\ Lovelace\n\xc3\xa9\xe2\x98\x85");
    EXPECT_TRUE(again.hasKey("empty"));
    EXPECT_EQ(again.getString("nul"), std::string("a\0b", 3));
    EXPECT_EQ(again.getString("raw"), notUtf8);
    EXPECT_EQ(again.getInt(notUtf8), 12);
    EXPECT_EQ(again.getInt("", -1), 3);
    EXPECT_FALSE(again.hasKey("gone"));
    // Loading fills the store without counting as a change, so opening and closing it causes no
    // write.
    EXPECT_FALSE(again.dirty());
}

TEST_F(PreferenceStoreFile, TheFileIsReadableJsonThatKeepsTypes) {
    {
        PreferenceStore store(dir());
        store.setInt("coins", 100);
        store.setFloat("volume", 0.0f);
        store.setString("PlayerName", "x");
        store.setFloat("odd", std::numeric_limits<float>::quiet_NaN());
        store.setFloat("big", std::numeric_limits<float>::infinity());
    }  // quitting writes
    // Each value is an object whose one member names the type, which keeps a float 0.0 apart from
    // an int 0. JSON has no number for NaN or infinity, so those two are stored as words.
    const auto doc = nlohmann::json::parse(readFile(file()));
    EXPECT_EQ(doc["format"], 1);
    EXPECT_EQ(doc["values"]["coins"]["int"], 100);
    EXPECT_EQ(doc["values"]["volume"]["float"], 0.0);
    EXPECT_EQ(doc["values"]["PlayerName"]["string"], "x");
    EXPECT_EQ(doc["values"]["odd"]["float"], "nan");
    EXPECT_EQ(doc["values"]["big"]["float"], "inf");
}

TEST_F(PreferenceStoreFile, AwkwardFloatsComeBackBitForBit) {
    // Picks values that short decimal text easily loses: neighbours of 1 and FLT_MAX, denormals,
    // the sign of zero, and NaNs whose extra bits differ. 16777216 and 16777218 are neighbouring
    // floats, so one wrong rounding turns one into the other.
    const std::vector<float> floats = {
        0.0f, -0.0f, 0.1f, -0.1f, 1.0f / 3.0f, 0.3f, 3.0f, -20.5f, 16777216.0f, 16777218.0f,
        std::nextafter(1.0f, 2.0f), std::nextafter(1.0f, 0.0f), 3.14159274f, 1e10f, 1e-10f, 123456.789f,
        FLT_MAX, -FLT_MAX, std::nextafter(FLT_MAX, 0.0f), FLT_MIN, std::nextafter(FLT_MIN, 0.0f),
        std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::denorm_min(), 3.4028235e38f,
        std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::quiet_NaN(), std::bit_cast<float>(0x7fc12345u), std::bit_cast<float>(0xffc00001u),
        std::bit_cast<float>(0x7f800001u),  // signalling NaN
    };
    {
        PreferenceStore store(dir());
        for (std::size_t i = 0; i < floats.size(); ++i) store.setFloat("f" + std::to_string(i), floats[i]);
        ASSERT_TRUE(store.flush());
    }
    // The special values must not break the file as JSON, whatever form they are written in.
    ASSERT_TRUE(nlohmann::json::accept(readFile(file())));
    PreferenceStore again(dir());
    for (std::size_t i = 0; i < floats.size(); ++i) {
        SCOPED_TRACE("float " + std::to_string(i) + " bits " + std::to_string(bitsOf(floats[i])));
        // Reads the stored variant instead of calling getFloat, which would hide a missing key or
        // a wrong type behind its default.
        const auto it = again.values().find("f" + std::to_string(i));
        ASSERT_NE(it, again.values().end());
        ASSERT_TRUE(std::holds_alternative<float>(it->second));
        EXPECT_EQ(bitsOf(std::get<float>(it->second)), bitsOf(floats[i]));
    }
}

// An emptied store is a change like others: if it were skipped as having nothing to write, the
// coins would come back on the next load.
TEST_F(PreferenceStoreFile, DeleteAllIsSavedToo) {
    {
        PreferenceStore store(dir());
        store.setInt("coins", 5);
        ASSERT_TRUE(store.flush());
        store.deleteAll();
        ASSERT_TRUE(store.flush());
    }
    PreferenceStore again(dir());
    EXPECT_EQ(again.size(), 0u);
}

TEST_F(PreferenceStoreFile, TheFolderIsCreatedWhenMissing) {
    const fs::path nested = dir() / "a" / "b";
    {
        // Neither "a" nor "a/b" has to exist. The write happens as the store leaves this scope,
        // without a flush.
        PreferenceStore store(nested);
        store.setInt("levelNo", 4);
    }
    EXPECT_EQ(PreferenceStore(nested).getInt("levelNo"), 4);
}

// A clean store has nothing to save, so flush succeeds without even creating the file.
TEST_F(PreferenceStoreFile, AFlushWithoutChangesDoesNotTouchTheFile) {
    PreferenceStore store(dir());
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(file()));
}

// The wait runs from the first unsaved change. Coins change at 10.0, so 10.999 is too early and
// 11.0 writes. If the gems set at 10.5 restarted the wait, steady changes could put off the write
// for as long as they went on.
TEST_F(PreferenceStoreFile, TickWritesOnlyOnceAChangeIsASecondOld) {
    PreferenceStore store(dir());
    store.tick(10.0);
    store.setInt("coins", 150);
    store.tick(10.5);
    store.setInt("gems", 3);  // a later change does not push the write back
    store.tick(10.999);
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_TRUE(store.dirty());
    store.tick(11.0);
    ASSERT_FALSE(store.dirty());
    PreferenceStore reader(dir());
    EXPECT_EQ(reader.getInt("coins"), 150);
    EXPECT_EQ(reader.getInt("gems"), 3);

    // the next change starts its own second
    store.setInt("coins", 160);
    // The coins changed after the tick at 11.0, so they are due at 12.0 and the file still holds
    // 150 here.
    store.tick(11.9);
    EXPECT_EQ(PreferenceStore(dir()).getInt("coins"), 150);
    store.tick(12.0);
    EXPECT_EQ(PreferenceStore(dir()).getInt("coins"), 160);
}

// Before the first tick the store knows no time, so the wait starts at that tick: 500.0 begins it
// and 501.0 ends it. Counting from zero would write at once.
TEST_F(PreferenceStoreFile, AChangeBeforeTheFirstTickWaitsASecondOfTicks) {
    PreferenceStore store(dir());
    store.setInt("coins", 1);
    store.tick(500.0);
    store.tick(500.9);
    EXPECT_FALSE(fs::exists(file()));
    store.tick(501.0);
    EXPECT_TRUE(fs::exists(file()));
}

TEST_F(PreferenceStoreFile, SettingTheSameValueIsNotAChange) {
    PreferenceStore store(dir());
    store.setInt("coins", 1);
    ASSERT_TRUE(store.flush());
    store.setInt("coins", 1);
    EXPECT_FALSE(store.dirty());
    store.setFloat("volume", 0.0f);
    ASSERT_TRUE(store.flush());
    store.setFloat("volume", 0.0f);
    EXPECT_FALSE(store.dirty());
    // Equality by == would miss this change and lose the sign of the zero.
    store.setFloat("volume", -0.0f);  // other bits, so a real change
    EXPECT_TRUE(store.dirty());
}

TEST_F(PreferenceStoreFile, AWholeGameOfKeysRoundTrips) {
    // the shape of a real save: arrays by prefix and index, plus the scalar settings
    {
        PreferenceStore store(dir());
        for (int i = 0; i < 50; ++i) {
            store.setInt("bestScoreLevelNo_" + std::to_string(i), 1000 + i);
            // Sevenths have no exact binary form, so the exact comparison after loading needs
            // every bit of the float to survive the text.
            store.setFloat("bestTimeLevelNo_" + std::to_string(i), 3.0f + static_cast<float>(i) / 7.0f);
            store.setInt("starsOfLevel_" + std::to_string(i), i % 4);
        }
        for (int i = 0; i < 12; ++i) store.setInt("purchasedDronesNo_" + std::to_string(i), i % 2);
        store.setFloat("volume", -12.75f);
        store.setString("LastRewardTime", "2024-05-01T10:00:00");
        ASSERT_TRUE(store.flush());
    }
    PreferenceStore again(dir());
    for (int i = 0; i < 50; ++i) {
        // The default of 3 is not among the saved scores, which start at 1000, so a missing key
        // would show.
        EXPECT_EQ(again.getInt("bestScoreLevelNo_" + std::to_string(i), 3), 1000 + i);
        EXPECT_EQ(again.getFloat("bestTimeLevelNo_" + std::to_string(i), 3.0f), 3.0f + static_cast<float>(i) / 7.0f);
    }
    EXPECT_EQ(again.getInt("purchasedDronesNo_11"), 1);
    EXPECT_EQ(again.getFloat("volume"), -12.75f);
    EXPECT_EQ(again.getString("LastRewardTime"), "2024-05-01T10:00:00");
}

TEST_F(PreferenceStoreFile, ValuesTooManyForTheReaderAreNeverWrittenOverAGoodFile) {
    PreferenceStore store(dir());
    store.setInt("coins", 7);
    ASSERT_TRUE(store.flush());
    const std::string before = readFile(file());
    const std::string chunk(PreferenceStore::kMaxStringBytes, 'x');
    // Runs one chunk past the limit: 67108864 / 65536 = 1024, and i goes from 0 to 1024, which
    // makes 1025 chunks. Each is allowed by itself; only their sum is too large.
    for (std::size_t i = 0; i * chunk.size() <= PreferenceStore::kMaxFileBytes; ++i)
        store.setString("s" + std::to_string(i), chunk);
    engine::LogCapture log;
    EXPECT_FALSE(store.flush());
    // Still dirty after the failed flush, so the values are not taken for saved and a later flush
    // tries again.
    EXPECT_TRUE(store.dirty());
    EXPECT_EQ(readFile(file()), before);
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_NE(log.lines(engine::LogLevel::Error)[0].find("more than the 67108864 bytes a preference file may hold"),
              std::string::npos);
    // back under the limit, everything is written again
    for (std::size_t i = 1; store.hasKey("s" + std::to_string(i)); ++i) store.deleteKey("s" + std::to_string(i));
    // Only s0 is left of the chunks, as the deletion began at 1, so the same store can save again
    // without being reopened.
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(PreferenceStore(dir()).getString("s0"), chunk);
}

// Sets an environment variable for one scope and puts the old value back.
class EnvOverride {
public:
    // Copies the old value before changing the variable, because setenv may invalidate the pointer
    // getenv returned. A null value removes the variable for the scope.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    // A variable that was not set before is removed again, not left behind as an empty one.
    ~EnvOverride() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the string literals used
    // below do.
    const char* name_;
    std::optional<std::string> old_;
};

// An absolute XDG_DATA_HOME wins; if it is unset or relative, the folder is built from HOME plus
// .local/share. The XDG rules call for relative paths to be ignored.
TEST(PreferenceStoreFolder, DefaultFolderFollowsXdgThenHome) {
    {
        EnvOverride xdg("XDG_DATA_HOME", "/data/home");
        EXPECT_EQ(PreferenceStore::defaultFolder(), fs::path("/data/home/nebula-drones"));
    }
    // Stays in force to the end of the test, so both fallback checks see the same home while the
    // other variable changes.
    EnvOverride home("HOME", "/home/pilot");
    {
        EnvOverride xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(PreferenceStore::defaultFolder(), fs::path("/home/pilot/.local/share/nebula-drones"));
    }
    EnvOverride xdg("XDG_DATA_HOME", "relative/ignored");
    EXPECT_EQ(PreferenceStore::defaultFolder(), fs::path("/home/pilot/.local/share/nebula-drones"));
}

}  // namespace
