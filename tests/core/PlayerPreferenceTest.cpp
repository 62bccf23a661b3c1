/*
 * Tests how player progress moves between static in-memory rows and the preference store of the
 * current runtime. LoadData fills the rows from the store and mends stored values that are out of
 * range, while SaveData writes the rows back. Scalars such as the coin balance have no row here:
 * their getters and setters go straight to the store. Because the rows are static they outlive a
 * test, so the fixture clears them before and after each one. Most tests plant raw values under
 * literal key names, call one of these paths, then check the rows, the store and the captured log
 * lines together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "core/PlayerPreference.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"

using nebula::PlayerPreference;
using nebula::kVolumeMaxDb;
using nebula::kVolumeMinDb;

namespace {

// A fresh runtime (and so an empty in-memory store) and the static rows back at zero.
class PlayerPreferenceTest : public ::testing::Test {
protected:
    // The rows are static, so values left by an earlier test would otherwise show up here. The
    // reset leaves them at zero, which differs from several load defaults (power-ups load as 3),
    // so a test can tell a loaded row from an untouched one.
    void SetUp() override { PlayerPreference::ResetForTests(); }
    void TearDown() override { PlayerPreference::ResetForTests(); }

    // This is the store of the fixture's own runtime, not of whichever runtime is current. A test
    // that makes a second runtime has to ask that one for its store.
    engine::PreferenceStore& store() { return rt.prefs(); }

    // Constructing a runtime makes it the current one, which is how the static PlayerPreference
    // calls reach this store without being handed it.
    engine::Runtime rt;
    engine::LogCapture log;
};

// Literal spellings on purpose: saved games depend on them, not on the constants.
std::vector<std::string> expectedSavedKeys() {
    // The counts add up to 3 + 50 + 50 + 50 + 12 + 12 + 8 + 12 + 50 = 247 keys, the total that the
    // save tests check. A new row or a longer one has to be added here and in that number.
    std::vector<std::string> out;
    // Indices run from 0 to n - 1 and are appended without padding, so a row of 12 ends at
    // "purchasedDronesNo_11".
    auto row = [&out](const std::string& prefix, int n) {
        for (int i = 0; i < n; ++i) out.push_back(prefix + std::to_string(i));
    };
    row("powerUpNo_", 3);
    row("bestScoreLevelNo_", 50);
    row("bestTimeLevelNo_", 50);
    row("starsOfLevel_", 50);
    row("purchasedDronesNo_", 12);
    row("adsWatchedForDrones", 12);
    row("adsWatchedForPowers", 8);
    row("dronesLevelOfNo_", 12);
    row("bestStarsOfLevel_", 50);
    return out;
}

TEST_F(PlayerPreferenceTest, EmptyStoreLoadsTheFreshInstallValues) {
    PlayerPreference::LoadData();

    EXPECT_EQ(PlayerPreference::Coin(), 100);
    EXPECT_EQ(PlayerPreference::Gem(), 10);
    EXPECT_EQ(PlayerPreference::selectedDrone(), 0);
    EXPECT_EQ(PlayerPreference::levelNo(), 0);
    EXPECT_EQ(PlayerPreference::levelCleared(), 0);
    EXPECT_EQ(PlayerPreference::vibration(), 1);
    EXPECT_EQ(PlayerPreference::highContrastBullets(), 0);
    EXPECT_EQ(PlayerPreference::volume(), 0.0f);
    EXPECT_EQ(PlayerPreference::readInt(nebula::keys::kTutorialLevel), 0);

    // Drone 0 is the one drone owned from the start, which gives the default selection of 0
    // something valid to point at.
    EXPECT_EQ(PlayerPreference::purchasedDrones[0], 1);
    for (int i = 1; i < nebula::kDroneCount; ++i) EXPECT_EQ(PlayerPreference::purchasedDrones[i], 0) << i;
    for (int v : PlayerPreference::dronesLevel) EXPECT_EQ(v, 0);
    for (int v : PlayerPreference::adsWatchedForDrones) EXPECT_EQ(v, 0);
    for (int v : PlayerPreference::adsWatchedForPowers) EXPECT_EQ(v, 0);
    // Power-ups, best scores and best times load as 3 rather than 0 when their keys are absent, so
    // a zero here would mean that LoadData had not filled the row.
    for (int v : PlayerPreference::powerUps) EXPECT_EQ(v, 3);
    for (int v : PlayerPreference::bestScore) EXPECT_EQ(v, 3);
    for (float v : PlayerPreference::bestTime) EXPECT_EQ(v, 3.0f);
    for (int v : PlayerPreference::allLevelsStars) EXPECT_EQ(v, 0);
    for (int v : PlayerPreference::bestStars) EXPECT_EQ(v, 0);
    // Loading reads only: nothing was written.
    EXPECT_EQ(store().size(), 0u);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(PlayerPreferenceTest, DroneZeroIsOwnedWhateverIsStoredAndSavedBackAsOwned) {
    // An explicit 0 is a harder case than a missing key: the load has to override what is stored,
    // not just supply a default.
    store().setInt("purchasedDronesNo_0", 0);
    store().setInt("purchasedDronesNo_5", 1);
    PlayerPreference::LoadData();
    EXPECT_EQ(PlayerPreference::purchasedDrones[0], 1);
    EXPECT_EQ(PlayerPreference::purchasedDrones[5], 1);

    // SaveData writes from the rows, so the 1 forced in memory replaces the stored 0. The -1
    // fallback below keeps a missing key from passing as either value.
    PlayerPreference::SaveData();
    EXPECT_EQ(store().getInt("purchasedDronesNo_0", -1), 1);
    EXPECT_EQ(store().getInt("purchasedDronesNo_5", -1), 1);
}

TEST_F(PlayerPreferenceTest, RowKeysHaveNoLeadingZerosAndTheAdsPrefixesNoUnderscore) {
    // The real key and its decoy hold different numbers, so reading the wrong spelling gives a
    // wrong value instead of passing by luck: bestScore[10] must be 777, not 1.
    store().setInt("bestScoreLevelNo_10", 777);
    store().setInt("bestScoreLevelNo_010", 1);  // a decoy with a leading zero
    store().setInt("adsWatchedForPowers3", 4);
    store().setInt("adsWatchedForPowers_3", 9);  // a decoy with an underscore
    store().setInt("adsWatchedForDrones7", 2);
    store().setInt("adsWatchedForDrones_7", 9);
    // Index 49 is the last level, so this also catches a loop that stops one short. 61.25 is exact
    // in binary, which makes the plain equality check below sound.
    store().setFloat("bestTimeLevelNo_49", 61.25f);
    store().setInt("starsOfLevel_3", 2);
    store().setInt("dronesLevelOfNo_11", 4);
    // A stored 0 has to win over the default of 3, so a used-up power-up does not come back after
    // a load.
    store().setInt("powerUpNo_2", 0);

    PlayerPreference::LoadData();
    EXPECT_EQ(PlayerPreference::bestScore[10], 777);
    EXPECT_EQ(PlayerPreference::adsWatchedForPowers[3], 4);
    EXPECT_EQ(PlayerPreference::adsWatchedForDrones[7], 2);
    EXPECT_EQ(PlayerPreference::bestTime[49], 61.25f);
    EXPECT_EQ(PlayerPreference::allLevelsStars[3], 2);
    EXPECT_EQ(PlayerPreference::dronesLevel[11], 4);
    EXPECT_EQ(PlayerPreference::powerUps[2], 0);
}

TEST_F(PlayerPreferenceTest, ScalarPropertiesUseTheirOwnKeys) {
    PlayerPreference::Coin(250);
    PlayerPreference::Gem(7);
    // Drone 4 is not owned here and is stored all the same: the setter checks the range 0 to 11,
    // while ownership is checked in LoadData.
    PlayerPreference::selectedDrone(4);
    PlayerPreference::levelCleared(12);
    PlayerPreference::levelNo(11);
    PlayerPreference::vibration(0);
    PlayerPreference::volume(-12.5f);

    EXPECT_EQ(store().getInt("coins", -1), 250);
    EXPECT_EQ(store().getInt("gems", -1), 7);
    EXPECT_EQ(store().getInt("selectedDrone", -1), 4);
    EXPECT_EQ(store().getInt("levelCleared", -1), 12);
    EXPECT_EQ(store().getInt("levelNo", -1), 11);
    EXPECT_EQ(store().getInt("vibration", -1), 0);
    // The fallback of 1.0 lies above the allowed maximum of 0 dB, so it cannot be mistaken for a
    // value that the setter stored.
    EXPECT_EQ(store().getFloat("volume", 1.0f), -12.5f);
    // "Coins" belongs to the store script, not to the balance.
    EXPECT_FALSE(store().hasKey("Coins"));
    EXPECT_EQ(PlayerPreference::Coin(), 250);
}

TEST_F(PlayerPreferenceTest, SaveThenLoadGivesEveryRowBackUnchanged) {
    for (int i = 0; i < nebula::kLevelCount; ++i) {
        PlayerPreference::allLevelsStars[i] = i % 4;
        PlayerPreference::bestScore[i] = 1000 + 37 * i;
        // Most of these sums have no short decimal form, so a store that rounded floats on the way
        // through would fail the exact comparison below.
        PlayerPreference::bestTime[i] = 0.1f * static_cast<float>(i) + 1.0f / 3.0f;
    }
    for (int i = 0; i < nebula::kDroneCount; ++i) {
        // Indices 0, 3, 6 and 9 become owned. Index 0 has to be among them, because LoadData
        // forces it to 1 and the row would otherwise come back changed.
        PlayerPreference::purchasedDrones[i] = (i % 3 == 0) ? 1 : 0;
        // The pattern stays within 0 to 4, the range LoadData enforces. A larger level would be
        // clamped on the way back and break the comparison.
        PlayerPreference::dronesLevel[i] = i % 5;
        PlayerPreference::adsWatchedForDrones[i] = 2 * i;
    }
    for (int i = 0; i < nebula::kPowerItemCount; ++i) PlayerPreference::adsWatchedForPowers[i] = 10 + i;
    PlayerPreference::powerUps = {0, 5, 12};
    // The remainder keeps the stars within 0 to 3 for the same reason: level 1 gets 7 % 4 = 3 and
    // level 2 gets 14 % 4 = 2.
    for (int i = 0; i < nebula::kLevelCount; ++i) PlayerPreference::bestStars[i] = (i * 7) % 4;

    // These are copies, not references, since the reset below wipes the rows they are taken from.
    const auto stars = PlayerPreference::allLevelsStars;
    const auto scores = PlayerPreference::bestScore;
    const auto times = PlayerPreference::bestTime;
    const auto owned = PlayerPreference::purchasedDrones;
    const auto levels = PlayerPreference::dronesLevel;
    const auto adsDrones = PlayerPreference::adsWatchedForDrones;
    const auto adsPowers = PlayerPreference::adsWatchedForPowers;
    const auto boosts = PlayerPreference::powerUps;
    const auto earned = PlayerPreference::bestStars;

    PlayerPreference::SaveData();
    // Clears the rows but leaves the store alone. Without this step the comparison would pass even
    // if LoadData did nothing.
    PlayerPreference::ResetForTests();
    PlayerPreference::LoadData();

    EXPECT_EQ(PlayerPreference::allLevelsStars, stars);
    EXPECT_EQ(PlayerPreference::bestScore, scores);
    EXPECT_EQ(PlayerPreference::bestTime, times);  // bit for bit
    EXPECT_EQ(PlayerPreference::purchasedDrones, owned);
    EXPECT_EQ(PlayerPreference::dronesLevel, levels);
    EXPECT_EQ(PlayerPreference::adsWatchedForDrones, adsDrones);
    EXPECT_EQ(PlayerPreference::adsWatchedForPowers, adsPowers);
    EXPECT_EQ(PlayerPreference::powerUps, boosts);
    EXPECT_EQ(PlayerPreference::bestStars, earned);
}

TEST_F(PlayerPreferenceTest, AnOldSavesStarsAreNotTakenForEarnedOnesAndTheBestOnlyRises) {
    // This older key feeds allLevelsStars only. bestStars[3] has to stay 0, because a finished
    // level wrote this value whatever the player had earned.
    store().setInt("starsOfLevel_3", 2);  // what every finished level has always written
    store().setInt("bestStarsOfLevel_5", 2);
    store().setInt("bestStarsOfLevel_6", 9);  // hand-edited
    store().setInt("bestStarsOfLevel_7", -4);
    PlayerPreference::LoadData();
    EXPECT_EQ(PlayerPreference::allLevelsStars[3], 2);
    EXPECT_EQ(PlayerPreference::bestStars[3], 0);
    EXPECT_EQ(PlayerPreference::bestStars[5], 2);
    EXPECT_EQ(PlayerPreference::bestStars[6], 3);
    EXPECT_EQ(PlayerPreference::bestStars[7], 0);
    EXPECT_TRUE(log.contains("bestStarsOfLevel_6 = 9 is outside 0 to 3; 3 is used."));
    EXPECT_TRUE(log.contains("bestStarsOfLevel_7 = -4 is outside 0 to 3; 0 is used."));

    struct Case {
        int levelNo, stars;
        bool kept;
        int best;
    };
    // The cases share one row, so their order matters. Level 5 starts at 2: 1 is lower and 2 is
    // equal, so neither is kept, then 3 is. Level 3 starts at 0: 5 is cut to 3 and kept, and -1
    // then leaves that 3 in place.
    const Case cases[] = {{5, 1, false, 2}, {5, 2, false, 2}, {5, 3, true, 3}, {3, 5, true, 3}, {3, -1, false, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(PlayerPreference::KeepBestStars(c.levelNo, c.stars), c.kept) << c.levelNo << " " << c.stars;
        EXPECT_EQ(PlayerPreference::bestStars[static_cast<std::size_t>(c.levelNo)], c.best) << c.levelNo;
    }
    // 50 is one past the last level, so the call returns false and logs the index instead of
    // writing outside the row.
    EXPECT_FALSE(PlayerPreference::KeepBestStars(50, 3));
    EXPECT_TRUE(log.contains("bestStars: index out of range = 50"));
}

TEST_F(PlayerPreferenceTest, SaveWritesExactlyTheRowKeysWithTheirTypes) {
    PlayerPreference::LoadData();
    PlayerPreference::SaveData();

    const auto expected = expectedSavedKeys();
    // The size is checked on the list, before it becomes a set, because a set would quietly merge
    // a key listed twice.
    ASSERT_EQ(expected.size(), 247u);
    std::set<std::string> written;
    for (const auto& [key, value] : store().values()) written.insert(key);
    // Comparing whole sets catches a missing key as well as an extra one. It also shows that
    // SaveData writes the rows alone: no scalar such as "coins" may appear.
    EXPECT_EQ(written, std::set<std::string>(expected.begin(), expected.end()));
    for (const auto& [key, value] : store().values()) {
        // rfind with position 0 can match only at the start of the key, so this is a prefix test.
        // Best times are the one row stored as floats.
        const bool isTime = key.rfind("bestTimeLevelNo_", 0) == 0;
        EXPECT_EQ(std::holds_alternative<float>(value), isTime) << key;
    }
}

TEST_F(PlayerPreferenceTest, SaveDoesNotFlush) {
    // Putting the test's name in the folder keeps it apart from folders that other tests may use
    // in the same temp directory.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("nebula-pp-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left, since an old preference file would
    // make the check for no file fail.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    {
        // The inner scope ends this runtime, and with it the file-backed store, before the folder
        // is deleted.
        engine::Runtime fileRuntime;  // becomes current
        fileRuntime.setPrefs(std::make_unique<engine::PreferenceStore>(folder));
        PlayerPreference::SaveData();
        // Nothing was loaded, so the rows are all zero, and the full 247 keys are written even so:
        // SaveData does not skip zero values.
        EXPECT_EQ(fileRuntime.prefs().size(), 247u);
        EXPECT_TRUE(fileRuntime.prefs().dirty());
        // The values wait in memory, marked dirty, with no file on disk yet. Writing the file is a
        // separate step that SaveData leaves to its caller.
        EXPECT_FALSE(std::filesystem::exists(fileRuntime.prefs().filePath()));
    }
    std::filesystem::remove_all(folder);
    // The inner runtime took over as current, so the fixture's own is put back before TearDown
    // runs.
    rt.makeCurrent();
}

TEST_F(PlayerPreferenceTest, UpgradeTablesAndTheirEdges) {
    struct Row {
        int level;
        std::optional<std::array<int, 2>> stats;
        int price;
    };
    // Levels 0 to 4 exist, and the stats grow by 10 and 2 a level: level 3 gives 50 + 30 = 80 and
    // 2 + 6 = 8. The price is for leaving the given level, so it is 0 at level 4, the last, and
    // also outside the table, where the stats are empty.
    const Row rows[] = {
        {-1, std::nullopt, 0},
        {0, std::array<int, 2>{50, 2}, 1000},
        {1, std::array<int, 2>{60, 4}, 3},
        {2, std::array<int, 2>{70, 6}, 4},
        {3, std::array<int, 2>{80, 8}, 5},
        {4, std::array<int, 2>{90, 10}, 0},
        {5, std::nullopt, 0},
        {100, std::nullopt, 0},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(PlayerPreference::DronesStatsData(r.level), r.stats) << "level " << r.level;
        EXPECT_EQ(PlayerPreference::DronesStatsUpgradePrice(r.level), r.price) << "level " << r.level;
    }
    // Any nonzero number should count as true, so 5 is used rather than 1.
    EXPECT_TRUE(PlayerPreference::GetBool(5));
    EXPECT_FALSE(PlayerPreference::GetBool(0));
    EXPECT_EQ(PlayerPreference::GetInt(false), 0);
    EXPECT_EQ(PlayerPreference::GetInt(true), 1);
}

TEST_F(PlayerPreferenceTest, SetArrayActiveInItsThreeForms) {
    struct Case {
        int index;
        bool offAllArray;
        std::vector<bool> shown;
    };
    // With the flag set, everything goes off except the chosen index; with it clear, everything
    // goes on except that index. An index of -1 picks no element, which leaves all off or all on
    // and, as the error count below shows, is not reported as a mistake.
    const Case cases[] = {
        {-1, true, {false, false, false, false}},
        {2, true, {false, false, true, false}},
        {2, false, {true, true, false, true}},
        {-1, false, {true, true, true, true}},
    };
    for (const Case& c : cases) {
        // The same cases run through both element types, engine references and raw pointers, on
        // separate objects so that one call cannot hide a failure of the other.
        std::vector<engine::Ref<engine::SceneObject>> refs;
        std::vector<engine::SceneObject*> raw;
        for (int i = 0; i < 4; ++i) {
            auto& a = rt.createObject("ref" + std::to_string(i));
            auto& b = rt.createObject("raw" + std::to_string(i));
            // Start opposite to the expectation, so every element has to be touched.
            a.setActive(!c.shown[static_cast<std::size_t>(i)]);
            b.setActive(!c.shown[static_cast<std::size_t>(i)]);
            refs.emplace_back(&a);
            raw.push_back(&b);
        }
        PlayerPreference::SetArrayActive(refs, c.index, c.offAllArray);
        PlayerPreference::SetArrayActive(raw, c.index, c.offAllArray);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(refs[i]->activeSelf(), c.shown[i])
                << "index " << c.index << " off " << c.offAllArray << " #" << i;
            EXPECT_EQ(raw[i]->activeSelf(), c.shown[i]) << "index " << c.index << " off " << c.offAllArray << " #" << i;
        }
    }
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(PlayerPreferenceTest, SetArrayActiveSurvivesABadIndexAndMissingElements) {
    std::vector<engine::Ref<engine::SceneObject>> row{&rt.createObject("a"), nullptr, &rt.createObject("c")};
    // Index 7 is past the three elements, yet the row is still switched off. Neither the null
    // element nor the bad index may stop the others from being handled.
    PlayerPreference::SetArrayActive(row, 7, true);
    EXPECT_FALSE(row[0]->activeSelf());
    EXPECT_FALSE(row[2]->activeSelf());
    EXPECT_EQ(log.errorCount(), 2);  // the missing element and the index, one line each
    EXPECT_TRUE(log.contains("SetArrayActive: index out of range = 7"));
}

TEST_F(PlayerPreferenceTest, OutOfRangeIndicesAreLoggedOnceAndIgnored) {
    PlayerPreference::LoadData();
    const auto scores = PlayerPreference::bestScore;
    const auto levels = PlayerPreference::dronesLevel;

    // The three accessors report a bad index in their own way: at gives a null pointer, valueAt
    // gives the caller's fallback, and setAt gives false and leaves the row as it was.
    EXPECT_EQ(PlayerPreference::at(PlayerPreference::bestScore, nebula::kLevelCount), nullptr);
    EXPECT_EQ(PlayerPreference::valueAt(PlayerPreference::bestTime, -1, -5.0f), -5.0f);
    EXPECT_FALSE(PlayerPreference::setAt(PlayerPreference::dronesLevel, 12, 3));
    EXPECT_FALSE(PlayerPreference::setAt(PlayerPreference::adsWatchedForPowers, 8, 1));
    EXPECT_EQ(PlayerPreference::bestScore, scores);
    EXPECT_EQ(PlayerPreference::dronesLevel, levels);

    const auto errors = log.lines(engine::LogLevel::Error);
    // Comparing the whole list fixes the order and the number of lines: four bad calls, four
    // errors, each naming the row it was given.
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "bestScore: index out of range = 50",
                          "bestTime: index out of range = -1",
                          "dronesLevel: index out of range = 12",
                          "adsWatchedForPowers: index out of range = 8",
                      }));

    // In range they are the plain element.
    ASSERT_TRUE(PlayerPreference::setAt(PlayerPreference::dronesLevel, 11, 4));
    EXPECT_EQ(PlayerPreference::dronesLevel[11], 4);
    // No fallback is passed here, and the 3 is the default that LoadData put in the row, not a
    // value set by this test.
    EXPECT_EQ(PlayerPreference::valueAt(PlayerPreference::bestScore, 49), 3);
    EXPECT_TRUE(PlayerPreference::validLevel(49));
    EXPECT_FALSE(PlayerPreference::validLevel(50));
    EXPECT_FALSE(PlayerPreference::validDrone(-1));
    EXPECT_TRUE(PlayerPreference::validPowerItem(7));
    EXPECT_FALSE(PlayerPreference::validBoost(3));
}

constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// One stored value and what a load must turn it into. The warning text is compared in full, so
// changing the wording in LoadData means changing it here.
struct StoredInt {
    const char* key;
    int stored;
    int kept;
    const char* line;  // the warning LoadData writes; empty when the value is kept as it is
};

// Whatever a file says, loading keeps each ranged value in its range, in the store too.
TEST_F(PlayerPreferenceTest, LoadDataPutsEachStoredIntBackInItsRange) {
    // The rules differ by key. levelCleared may reach 50 but levelNo, an index, stops at 49. A bad
    // selectedDrone falls back to 0 instead of the nearest value, so 12 does not become 11. For
    // the switches any nonzero value counts as on, so -1 becomes 1 rather than 0. Values exactly
    // on a limit pass without a warning.
    const StoredInt cases[] = {
        {"levelCleared", -3, 0, "\"levelCleared\" was -3, outside 0 to 50; now 0"},
        {"levelCleared", 51, 50, "\"levelCleared\" was 51, outside 0 to 50; now 50"},
        {"levelCleared", 50, 50, ""},
        {"levelNo", kIntMax, 49, "\"levelNo\" was 2147483647, outside 0 to 49; now 49"},
        {"levelNo", kIntMin, 0, "\"levelNo\" was -2147483648, outside 0 to 49; now 0"},
        {"levelNo", 49, 49, ""},
        {"selectedDrone", 12, 0, "\"selectedDrone\" was 12, outside the drones 0 to 11; now 0"},
        {"selectedDrone", -1, 0, "\"selectedDrone\" was -1, outside the drones 0 to 11; now 0"},
        {"selectedDrone", 5, 0, "\"selectedDrone\" was 5, a drone not owned; now 0"},
        {"selectedDrone", 3, 3, ""},  // drone 3 is owned below
        {"vibration", 5, 1, "\"vibration\" was 5, neither 0 (off) nor 1 (on); now 1"},
        {"vibration", -1, 1, "\"vibration\" was -1, neither 0 (off) nor 1 (on); now 1"},
        {"vibration", 0, 0, ""},
        {"highContrastBullets", 2, 1, "\"highContrastBullets\" was 2, neither 0 (off) nor 1 (on); now 1"},
        {"highContrastBullets", 1, 1, ""},
        {"dronesLevelOfNo_3", 9, 4, "\"dronesLevelOfNo_3\" was 9, outside 0 to 4; now 4"},
        {"dronesLevelOfNo_11", -2, 0, "\"dronesLevelOfNo_11\" was -2, outside 0 to 4; now 0"},
        {"dronesLevelOfNo_0", 4, 4, ""},
    };
    for (const StoredInt& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        // All cases share one store, so a bad value left by the previous case would add its own
        // warning to this one.
        store().deleteAll();
        PlayerPreference::ResetForTests();
        log.clear();
        // Ownership is stored for every case so that selectedDrone 3 is legal while 5 is not.
        store().setInt("purchasedDronesNo_3", 1);
        store().setInt(c.key, c.stored);
        PlayerPreference::LoadData();
        EXPECT_EQ(store().getInt(c.key, -99), c.kept);
        const auto warnings = log.lines(engine::LogLevel::Warning);
        if (*c.line) {
            EXPECT_EQ(warnings, std::vector<std::string>{c.line});
        } else {
            EXPECT_TRUE(warnings.empty());
        }
        // a second load finds nothing more to mend
        log.clear();
        // The first load wrote the mended value back to the store. If it had corrected only
        // memory, the same warning would return here.
        PlayerPreference::LoadData();
        EXPECT_TRUE(log.lines(engine::LogLevel::Warning).empty());
    }
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(PlayerPreferenceTest, LoadDataKeepsTheRowsItMendedInMemoryToo) {
    store().setInt("dronesLevelOfNo_2", 7);
    PlayerPreference::LoadData();
    // The row must hold the mended level at once, without a second load: 7 is above the top level,
    // so 4 is used.
    EXPECT_EQ(PlayerPreference::dronesLevel[2], 4);
    EXPECT_EQ(PlayerPreference::selectedDrone(), 0);
    EXPECT_EQ(PlayerPreference::levelNo(), 0);
}

TEST_F(PlayerPreferenceTest, LoadDataPutsTheVolumeInsideTheSlidersRange) {
    // Values beyond either end go to that end, so minus infinity becomes -40. NaN has no nearest
    // end, as every ordered comparison with it is false, so it takes the default of 0.
    const std::pair<float, float> cases[] = {
        {20.0f, kVolumeMaxDb},
        {-100.0f, kVolumeMinDb},
        {-std::numeric_limits<float>::infinity(), kVolumeMinDb},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},  // the default: full volume
        {-12.5f, -12.5f},
        {kVolumeMinDb, kVolumeMinDb},
    };
    for (auto [stored, kept] : cases) {
        SCOPED_TRACE(stored);
        log.clear();
        store().setFloat("volume", stored);
        PlayerPreference::LoadData();
        EXPECT_EQ(store().getFloat("volume", 99.0f), kept);
        EXPECT_EQ(PlayerPreference::volume(), kept);
        // NaN compares unequal to everything, so this condition expects one warning for it as
        // well, while the two values already in range expect none.
        EXPECT_EQ(log.lines(engine::LogLevel::Warning).size(), stored == kept ? 0u : 1u);
    }
    log.clear();
    store().setFloat("volume", 20.0f);
    PlayerPreference::LoadData();
    EXPECT_EQ(log.lines(engine::LogLevel::Warning),
              std::vector<std::string>{"\"volume\" was 20 dB, outside -40 to 0 dB; now 0 dB"});
}

// Between loads, a getter never hands out a value outside its range either, and never wraps.
TEST_F(PlayerPreferenceTest, GettersHoldEveryValueInsideItsRangeWithoutALine) {
    // No LoadData is called, so these raw values are still in the store when the getters read
    // them.
    store().setInt("levelNo", kIntMax);
    store().setInt("levelCleared", -1);
    store().setInt("selectedDrone", 40);
    store().setInt("vibration", 5);
    store().setFloat("volume", 20.0f);
    EXPECT_EQ(PlayerPreference::levelNo(), 49);
    // Unclamped, adding 1 to the largest int would overflow, which is undefined behaviour in C++.
    EXPECT_EQ(PlayerPreference::levelNo() + 1, 50);  // what the screens and the summary line show
    EXPECT_EQ(PlayerPreference::levelCleared(), 0);
    EXPECT_EQ(PlayerPreference::selectedDrone(), 0);
    EXPECT_EQ(PlayerPreference::vibration(), 1);
    EXPECT_EQ(PlayerPreference::volume(), 0.0f);
    store().setFloat("volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(PlayerPreference::volume(), 0.0f);
    // The getters correct what they return without logging; warnings come from loading and from
    // the setters.
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(PlayerPreferenceTest, SettersStoreTheNearestValueInRangeWithOneLine) {
    PlayerPreference::levelNo(50);
    PlayerPreference::levelCleared(-4);
    PlayerPreference::vibration(5);
    PlayerPreference::volume(3.0f);
    // The exception among these setters: 12 becomes drone 0, not 11, matching what LoadData does
    // with a bad selection.
    PlayerPreference::selectedDrone(12);
    EXPECT_EQ(store().getInt("levelNo", -9), 49);
    EXPECT_EQ(store().getInt("levelCleared", -9), 0);
    EXPECT_EQ(store().getInt("vibration", -9), 1);
    EXPECT_EQ(store().getFloat("volume", -9.0f), 0.0f);
    EXPECT_EQ(store().getInt("selectedDrone", -9), 0);
    EXPECT_EQ(log.lines(engine::LogLevel::Warning),
              (std::vector<std::string>{"\"levelNo\" cannot be 50, outside 0 to 49; storing 49",
                                        "\"levelCleared\" cannot be -4, outside 0 to 50; storing 0",
                                        "\"vibration\" cannot be 5, neither 0 (off) nor 1 (on); storing 1",
                                        "\"volume\" cannot be 3 dB, outside -40 to 0 dB; storing 0",
                                        "\"selectedDrone\" cannot be 12, outside the drones 0 to 11; storing 0"}));
}

TEST_F(PlayerPreferenceTest, AddAtSaturatesAnElementAndRefusesAnIndexOutsideTheRow) {
    // The outer elements sit one step from the int limits, so adding 10 or -10 would wrap if done
    // plainly. The middle one shows an ordinary sum, 5 + 1 = 6.
    PlayerPreference::powerUps = {kIntMax - 1, 5, kIntMin + 1};
    EXPECT_TRUE(PlayerPreference::AddAt(PlayerPreference::powerUps, 0, 10));
    EXPECT_TRUE(PlayerPreference::AddAt(PlayerPreference::powerUps, 1, 1));
    EXPECT_TRUE(PlayerPreference::AddAt(PlayerPreference::powerUps, 2, -10));
    EXPECT_FALSE(PlayerPreference::AddAt(PlayerPreference::powerUps, 3, 1));
    EXPECT_EQ(PlayerPreference::powerUps, (std::array<int, 3>{kIntMax, 6, kIntMin}));
    EXPECT_EQ(log.lines(engine::LogLevel::Error), std::vector<std::string>{"powerUps: index out of range = 3"});
}

TEST_F(PlayerPreferenceTest, CountersAndBalancesSaturate) {
    // Only 5 below the limit, so adding 500 has to stop at the largest int instead of turning the
    // balance negative.
    store().setInt("coins", kIntMax - 5);
    store().setInt("gems", kIntMax);
    store().setInt("TotalKills", kIntMax);
    PlayerPreference::AddCoins(500);
    PlayerPreference::AddGems(1);
    PlayerPreference::AddInt(nebula::keys::kTotalKills, 1);
    EXPECT_EQ(PlayerPreference::Coin(), kIntMax);
    EXPECT_EQ(PlayerPreference::Gem(), kIntMax);
    EXPECT_EQ(PlayerPreference::readInt(nebula::keys::kTotalKills), kIntMax);
}

// The store checks each key of the table holds its type; the rows must be in it to the last index.
TEST_F(PlayerPreferenceTest, KeyTypesNameEveryKeyTheGameSavesWithItsType) {
    using Type = engine::PreferenceStore::ValueType;
    const auto types = PlayerPreference::keyTypes();
    PlayerPreference::LoadData();
    PlayerPreference::SaveData();
    for (const auto& [key, value] : store().values()) {
        const auto it = types.find(key);
        // This has to be an ASSERT, since the next line dereferences the iterator.
        ASSERT_NE(it, types.end()) << key;
        // Compares the enum's number with the variant's active index, so the ValueType enumerators
        // must stay in the same order as the variant's alternatives.
        EXPECT_EQ(static_cast<std::size_t>(it->second), value.index()) << key;
    }
    // The keys from here on are not written by SaveData, so the loop above does not cover them and
    // they are checked by name.
    EXPECT_EQ(types.at("coins"), Type::Int);
    EXPECT_EQ(types.at("volume"), Type::Float);
    EXPECT_EQ(types.at("PlayerRank"), Type::String);
    EXPECT_EQ(types.at("LastRewardTime"), Type::String);
    EXPECT_EQ(types.at("TotalWavesFaced"), Type::Int);
    EXPECT_EQ(types.count("Coins"), 1u);
    // 50 would be one past the last level, so the table must stop at bestTimeLevelNo_49.
    EXPECT_EQ(types.count("bestTimeLevelNo_50"), 0u);
}

// A plain TEST, because the fixture would bring a runtime of its own and this case needs none to
// be current.
TEST(PlayerPreferenceWithoutRuntime, ReadsGiveDefaultsAndWritesAreDropped) {
    if (engine::Runtime::current()) GTEST_SKIP() << "another runtime is alive";
    engine::LogCapture log;
    PlayerPreference::ResetForTests();
    EXPECT_EQ(PlayerPreference::Coin(), 100);
    PlayerPreference::Coin(5);
    PlayerPreference::LoadData();
    // Even an empty store would load 3 here, so the 0 left by the reset shows that LoadData
    // stopped before filling the rows.
    EXPECT_EQ(PlayerPreference::powerUps[0], 0);  // nothing loaded
    // The read, the write and the load share these three errors, so a load without a runtime must
    // not log a line for every key.
    EXPECT_EQ(log.errorCount(), 3);
}

}  // namespace

TEST(PlayerPreferenceSaturatingAdd, StopsAtTheLimitsInsteadOfWrapping) {
    struct Case {
        int value, delta, expected;
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // The pairs sit on both sides of each limit: kMax - 10 plus 10 just fits, plus 11 has to stop
    // at kMax. Operands of opposite sign cannot overflow, so kMax + kMin must come out as a true
    // -1 and not be clamped.
    const Case cases[] = {
        {100, 500, 600},    {kMax, 498, kMax},      {kMax - 10, 10, kMax}, {kMax - 10, 11, kMax},
        {kMin, -1, kMin},   {kMin + 5, -10, kMin},  {0, kMax, kMax},       {500, -500, 0},
        {kMax, kMin, -1},   {-100, 50, -50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nebula::PlayerPreference::SaturatingAdd(c.value, c.delta), c.expected)
            << c.value << " + " << c.delta;
}
