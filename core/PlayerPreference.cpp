/*
 * Keeps the player's progress in two ways. Single values such as the coin balance go to the
 * current runtime's preference store on each get and set, while the per-level, per-drone and
 * per-item rows live in static arrays. LoadData fills those arrays and repairs values outside
 * their range; SaveData writes them back, so a changed row element stays in memory until then.
 * LoadData has to come first, or SaveData replaces the saved rows with the zeros the arrays start
 * with. The ranged settings use the same rule on get, set and load. Drone upgrade tables and a
 * show/hide helper for scene objects sit beside this.
 */
#include "core/PlayerPreference.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"

namespace nebula {

namespace {

// Indexed by upgrade level, each row {damage, shield}: level 2 gives 70 and 6.
constexpr std::array<std::array<int, 2>, 5> kDroneStats{{{50, 2}, {60, 4}, {70, 6}, {80, 8}, {90, 10}}};
// Level 0 is paid in coins, the later ones in gems (the hangar decides the currency).
constexpr std::array<int, 4> kUpgradePrice{1000, 3, 4, 5};

// Raising kMaxDroneLevel without adding a row stops the build here, so a level that passes
// droneLevelRule has stats.
static_assert(kDroneStats.size() == kMaxDroneLevel + 1, "one stats row per upgrade level");

// The rule of each ranged value: the nearest value inside the range.
int levelClearedRule(int v) { return std::clamp(v, 0, kLevelCount); }
int levelNoRule(int v) { return std::clamp(v, 0, kLevelCount - 1); }
// Unlike the clamped values, a bad drone number does not move to its nearest neighbour: 12 becomes
// 0, not 11. Ownership is not looked at here; keepInRange does that once the rows are loaded.
int droneRule(int v) { return PlayerPreference::validDrone(v) ? v : 0; }  // drone 0 is always owned
// The round trip through bool turns any nonzero number into 1, so -3 and 7 both read as on. The
// high contrast setting shares this rule.
int vibrationRule(int v) { return PlayerPreference::GetInt(PlayerPreference::GetBool(v)); }
int droneLevelRule(int v) { return std::clamp(v, 0, kMaxDroneLevel); }
float volumeRule(float db) {
    // NaN has to be caught first: it compares false with both limits, so std::clamp would hand it
    // back unchanged.
    return std::isnan(db) ? keys::kVolume.fallback : std::clamp(db, kVolumeMinDb, kVolumeMaxDb);
}

// A ranged int value, its rule and the range in words for the log line.
struct IntRule {
    // A reference is enough because the keys are namespace constants that live as long as the
    // program.
    const keys::IntKey& key;
    int (*rule)(int);
    const char* range;
};
// Changing either limit stops the build until the range texts below are rewritten to match.
static_assert(kLevelCount == 50 && kDroneCount == 12, "the ranges below are written out in words");
const IntRule kLevelClearedRule{keys::kLevelCleared, levelClearedRule, "outside 0 to 50"};
const IntRule kLevelNoRule{keys::kLevelNo, levelNoRule, "outside 0 to 49"};
const IntRule kSelectedDroneRule{keys::kSelectedDrone, droneRule, "outside the drones 0 to 11"};
const IntRule kVibrationRule{keys::kVibration, vibrationRule, "neither 0 (off) nor 1 (on)"};
const IntRule kHighContrastRule{keys::kHighContrastBullets, vibrationRule, "neither 0 (off) nor 1 (on)"};
// The list keepInRange walks on load. A new ranged int needs an entry here as well as its getter
// and setter, or a bad stored value is never repaired in the store. Volume is a float and is
// handled apart.
const IntRule* const kIntRules[] = {&kLevelClearedRule, &kLevelNoRule, &kSelectedDroneRule, &kVibrationRule,
                                    &kHighContrastRule};

// Stream formatting keeps the log short: -40 prints as "-40", where std::to_string would give
// "-40.000000".
std::string numberText(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// For values found bad in the store during a load; a refused set has its own wording in
// writeRuled.
void reportKept(const std::string& name, const std::string& was, const std::string& why, const std::string& now) {
    engine::logWarning("\"" + name + "\" was " + was + ", " + why + "; now " + now);
}

// Stores a ruled value, warning when the rule had to change what the caller asked for.
void writeRuled(const IntRule& r, int value) {
    // The rule also serves as the range test: a value it returns unchanged was valid. levelNo(50)
    // gives 49, so a warning is logged and 49 is stored; levelNo(49) is stored silently.
    const int kept = r.rule(value);
    if (kept != value)
        engine::logWarning("\"" + std::string(r.key.name) + "\" cannot be " + std::to_string(value) + ", " + r.range +
                           "; storing " + std::to_string(kept));
    PlayerPreference::writeInt(r.key, kept);
}

// Fills a row from the keys prefix + 0 to prefix + (N - 1); an element whose key is missing gets
// the row's fallback, so a fresh save starts with 3 of each power-up. The length comes from the
// array type, so row and key count cannot drift apart.
template <class T, std::size_t N>
void loadRow(engine::PreferenceStore& store, std::array<T, N>& row, const keys::IntRow& key) {
    for (std::size_t i = 0; i < N; ++i) row[i] = store.getInt(keys::at(key, static_cast<int>(i)), key.fallback);
}

// The mirror of loadRow: it must build the same key names, and it writes every element, changed or
// not.
template <class T, std::size_t N>
void saveRow(engine::PreferenceStore& store, const std::array<T, N>& row, const keys::IntRow& key) {
    for (std::size_t i = 0; i < N; ++i) store.setInt(keys::at(key, static_cast<int>(i)), row[i]);
}

// Element `index` of a row of scene objects, whether held by Ref or by pointer.
engine::SceneObject* elementOf(std::span<const engine::Ref<engine::SceneObject>> array, std::size_t i) {
    return array[i].get();
}
engine::SceneObject* elementOf(const std::vector<engine::SceneObject*>& array, std::size_t i) { return array[i]; }

// Works in two passes: the whole row gets one state, then the chosen element gets the opposite.
// With three elements, index 1 and offAllArray true, all three are switched off and then element 1
// is switched on. The chosen element is therefore set twice.
template <class Row>
void setRowActive(const Row& array, int index, bool offAllArray) {
    bool missing = false;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (auto* o = elementOf(array, i)) {
            o->setActive(!offAllArray);
        } else {
            // Empty slots are skipped and remembered, so a row with several of them logs a single
            // error and the other elements are still set.
            missing = true;
        }
    }
    if (missing) engine::logError("SetArrayActive: an element of the array is not assigned.");
    // Tested before the range check, because -1 is a valid request for the whole row and must not
    // log an error.
    if (index == -1) return;
    // The negative test comes before the cast, which would turn a negative index into a huge
    // unsigned number. By now the first pass has already been applied to the row, and it stays so.
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) {
        engine::logError("SetArrayActive: index out of range = " + std::to_string(index));
        return;
    }
    if (auto* o = elementOf(array, static_cast<std::size_t>(index))) o->setActive(offAllArray);
}

}  // namespace

// ------------------------------------------------------------ the store

int PlayerPreference::SaturatingAdd(int value, int delta) {
    // Adding in a wider type avoids signed int overflow, which is undefined. 2147483640 + 100 is
    // 2147483740 here, above the int limit, so 2147483647 is returned.
    const long long sum = static_cast<long long>(value) + delta;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

// The runtime is looked up on every call and not cached, so the result follows whichever runtime
// is current. Callers must handle nullptr: reads then give the key's fallback and writes are
// dropped.
engine::PreferenceStore* PlayerPreference::store() {
    engine::Runtime* runtime = engine::Runtime::current();
    if (!runtime) {
        engine::logError("No runtime is running: the preference store cannot be reached.");
        return nullptr;
    }
    return &runtime->prefs();
}

int PlayerPreference::readInt(const keys::IntKey& key) {
    auto* s = store();
    return s ? s->getInt(key.name, key.fallback) : key.fallback;
}
void PlayerPreference::writeInt(const keys::IntKey& key, int value) {
    if (auto* s = store()) s->setInt(key.name, value);
}
float PlayerPreference::readFloat(const keys::FloatKey& key) {
    auto* s = store();
    return s ? s->getFloat(key.name, key.fallback) : key.fallback;
}
void PlayerPreference::writeFloat(const keys::FloatKey& key, float value) {
    if (auto* s = store()) s->setFloat(key.name, value);
}
std::string PlayerPreference::readString(const keys::StringKey& key) {
    auto* s = store();
    return s ? s->getString(key.name, key.fallback) : std::string(key.fallback);
}
void PlayerPreference::writeString(const keys::StringKey& key, const std::string& value) {
    if (auto* s = store()) s->setString(key.name, value);
}
// False means either that no runtime is running or that the store reported failure.
bool PlayerPreference::flush() {
    auto* s = store();
    return s && s->flush();
}

// ------------------------------------------------------------ persisted values

void PlayerPreference::AddCoins(int delta) { addToBalance(keys::kCoin, keys::kCoinsEarned, delta); }
void PlayerPreference::AddGems(int delta) { addToBalance(keys::kGem, keys::kGemsEarned, delta); }

// The ledger gets the change that really happened, not the one asked for. With a balance of
// 2147483600 and a delta of 100, the balance stops at 2147483647 and 47 is added to the ledger. A
// negative delta lowers the balance and leaves the ledger alone.
void PlayerPreference::addToBalance(const keys::IntKey& balance, const keys::IntKey& earned, int delta) {
    const int before = readInt(balance);
    const int after = SaturatingAdd(before, delta);
    writeInt(balance, after);
    // Written in the same call as the balance, so both reach the file in the same write.
    if (after > before) AddInt(earned, after - before);
}

void PlayerPreference::PayCoinsForConsumable(int price) {
    // The negated price takes the spending path of addToBalance, so the earned ledger does not
    // move. The price is expected to be positive.
    AddCoins(-price);
    AddInt(keys::kCoinsOnConsumables, price);
}

// Coins and gems have no range rule: the stored number is returned and written as it is.
int PlayerPreference::Coin() { return readInt(keys::kCoin); }
void PlayerPreference::Coin(int value) { writeInt(keys::kCoin, value); }
int PlayerPreference::Gem() { return readInt(keys::kGem); }
void PlayerPreference::Gem(int value) { writeInt(keys::kGem, value); }
// The ranged getters correct only what they return; they neither log nor change the store. That
// keeps them in range even before LoadData has run.
int PlayerPreference::selectedDrone() { return droneRule(readInt(keys::kSelectedDrone)); }
// Accepts any valid drone number, owned or not; ownership is checked on the next LoadData.
void PlayerPreference::selectedDrone(int value) { writeRuled(kSelectedDroneRule, value); }
int PlayerPreference::levelCleared() { return levelClearedRule(readInt(keys::kLevelCleared)); }
void PlayerPreference::levelCleared(int value) { writeRuled(kLevelClearedRule, value); }
int PlayerPreference::levelNo() { return levelNoRule(readInt(keys::kLevelNo)); }
void PlayerPreference::levelNo(int value) { writeRuled(kLevelNoRule, value); }
int PlayerPreference::vibration() { return vibrationRule(readInt(keys::kVibration)); }
void PlayerPreference::vibration(int value) { writeRuled(kVibrationRule, value); }
int PlayerPreference::highContrastBullets() { return vibrationRule(readInt(keys::kHighContrastBullets)); }
void PlayerPreference::highContrastBullets(int value) { writeRuled(kHighContrastRule, value); }
float PlayerPreference::volume() { return volumeRule(readFloat(keys::kVolume)); }
void PlayerPreference::volume(float value) {
    const float kept = volumeRule(value);
    // Comparing bits shows whether the rule changed anything, NaN included: NaN becomes the
    // fallback, whose bits differ, so it is reported. A request for 5 dB stores 0 with a warning.
    if (std::bit_cast<std::uint32_t>(kept) != std::bit_cast<std::uint32_t>(value))
        engine::logWarning("\"volume\" cannot be " + numberText(value) + " dB, outside " + numberText(kVolumeMinDb) +
                           " to " + numberText(kVolumeMaxDb) + " dB; storing " + numberText(kept));
    writeFloat(keys::kVolume, kept);
}

// ------------------------------------------------------------ the rows

void PlayerPreference::LoadData() {
    auto* s = store();
    // Without a store the cached rows keep their present contents.
    if (!s) return;
    loadRow(*s, powerUps, keys::kPowerUpRow);
    loadRow(*s, bestScore, keys::kBestScoreRow);
    // Best times are floats, so they need getFloat and cannot go through loadRow.
    for (int i = 0; i < kLevelCount; ++i)
        bestTime[static_cast<std::size_t>(i)] =
            s->getFloat(keys::at(keys::kBestTimeRow, i), keys::kBestTimeRow.fallback);
    loadRow(*s, allLevelsStars, keys::kStarsRow);
    loadRow(*s, purchasedDrones, keys::kPurchasedDroneRow);
    // Must come before keepInRange, which reads this row to decide whether the selected drone is
    // owned; drone 0 is what it falls back to.
    purchasedDrones[0] = 1;  // the first drone is always owned, whatever was stored
    loadRow(*s, adsWatchedForDrones, keys::kAdsWatchedForDronesRow);
    loadRow(*s, adsWatchedForPowers, keys::kAdsWatchedForPowersRow);
    loadRow(*s, dronesLevel, keys::kDroneLevelRow);
    loadRow(*s, bestStars, keys::kBestStarsRow);
    for (int i = 0; i < kLevelCount; ++i) {
        // A reference into the cached row, so the correction below changes the cache. The store
        // keeps the old number until SaveData writes the row.
        int& stars = bestStars[static_cast<std::size_t>(i)];
        const int kept = std::clamp(stars, 0, kMaxStars);
        if (kept == stars) continue;
        engine::logWarning(keys::at(keys::kBestStarsRow, i) + " = " + std::to_string(stars) + " is outside 0 to " +
                           std::to_string(kMaxStars) + "; " + std::to_string(kept) + " is used.");
        stars = kept;
    }
    // Runs last because it needs the purchasedDrones and dronesLevel rows already filled.
    keepInRange(*s);
}

void PlayerPreference::keepInRange(engine::PreferenceStore& s) {
    // A missing key reads as its default, which is always inside the range.
    for (const IntRule* r : kIntRules) {
        if (!s.hasKey(r->key.name)) continue;
        const int stored = s.getInt(r->key.name, r->key.fallback);
        // Example: a stored "levelCleared" of 73 is logged and rewritten as 50, so the next load
        // finds it in range and stays silent.
        const int kept = r->rule(stored);
        if (kept == stored) continue;
        reportKept(r->key.name, std::to_string(stored), r->range, std::to_string(kept));
        s.setInt(r->key.name, kept);
    }
    // Read again after the loop above, which has already forced this key into 0 to 11; that is
    // what makes it fit to index purchasedDrones. A missing key gives 0, the drone that is always
    // owned.
    const int drone = s.getInt(keys::kSelectedDrone.name, keys::kSelectedDrone.fallback);
    // Exactly 1 means owned; any other stored number counts as not owned.
    if (purchasedDrones[static_cast<std::size_t>(drone)] != 1) {
        reportKept(keys::kSelectedDrone.name, std::to_string(drone), "a drone not owned", "0");
        s.setInt(keys::kSelectedDrone.name, 0);
    }
    if (s.hasKey(keys::kVolume.name)) {
        const float stored = s.getFloat(keys::kVolume.name, keys::kVolume.fallback);
        const float kept = volumeRule(stored);
        if (std::bit_cast<std::uint32_t>(kept) != std::bit_cast<std::uint32_t>(stored)) {
            reportKept(keys::kVolume.name, numberText(stored) + " dB",
                       "outside " + numberText(kVolumeMinDb) + " to " + numberText(kVolumeMaxDb) + " dB",
                       numberText(kept) + " dB");
            s.setFloat(keys::kVolume.name, kept);
        }
    }
    for (int i = 0; i < kDroneCount; ++i) {
        int& level = dronesLevel[static_cast<std::size_t>(i)];
        const int kept = droneLevelRule(level);
        if (kept == level) continue;
        const std::string key = keys::at(keys::kDroneLevelRow, i);
        reportKept(key, std::to_string(level), "outside 0 to " + std::to_string(kMaxDroneLevel), std::to_string(kept));
        // Both copies are corrected: the cached row was filled before this ran, and the store
        // would otherwise bring the bad level back on the next load.
        level = kept;
        s.setInt(key, kept);
    }
}

// Built from the key table alone, without a store, so it can be called when no runtime is running.
// A key added to the table has to be added here too.
engine::PreferenceStore::KeyTypes PlayerPreference::keyTypes() {
    using Type = engine::PreferenceStore::ValueType;
    engine::PreferenceStore::KeyTypes types;
    static const keys::IntKey* const kInts[] = {
        &keys::kCoin, &keys::kGem, &keys::kSelectedDrone, &keys::kLevelCleared, &keys::kLevelNo, &keys::kVibration,
        &keys::kHighContrastBullets,
        &keys::kTutorialLevel, &keys::kFirstTime, &keys::kIsFirstTimeConscent, &keys::kModeTimerStarted,
        &keys::kFirstGO, &keys::kTotalKills, &keys::kTotalWavesFaced, &keys::kPlayerImage, &keys::kPattyPower,
        &keys::kMayyoPower, &keys::kBurgerPower, &keys::kDronePurchased, &keys::kCoinPowerPurchased,
        &keys::kStoreCoins, &keys::kStoreGems, &keys::kNewbie, &keys::kCurrentLevel, &keys::kUnlockedLevels,
        &keys::kNewLevelReward, &keys::kMyRewardKey, &keys::kLastReward, &keys::kDebugTime,
        &keys::kCoinsEarned, &keys::kGemsEarned, &keys::kCoinsOnConsumables};
    for (const keys::IntKey* k : kInts)
        types.emplace(k->name, Type::Int);
    types.emplace(keys::kVolume.name, Type::Float);
    for (const keys::StringKey* k :
         {&keys::kPlayerRank, &keys::kCurrentPlanet, &keys::kPlayerName, &keys::kLastRewardTime})
        types.emplace(k->name, Type::String);
    // Takes the prefix as a generic parameter because int rows and float rows are different types,
    // each with its own keys::at.
    const auto row = [&types](const auto& prefix, int count, Type type) {
        for (int i = 0; i < count; ++i) types.emplace(keys::at(prefix, i), type);
    };
    row(keys::kPowerUpRow, kBoostCount, Type::Int);
    row(keys::kBestScoreRow, kLevelCount, Type::Int);
    row(keys::kBestTimeRow, kLevelCount, Type::Float);
    row(keys::kStarsRow, kLevelCount, Type::Int);
    row(keys::kPurchasedDroneRow, kDroneCount, Type::Int);
    row(keys::kAdsWatchedForDronesRow, kDroneCount, Type::Int);
    row(keys::kAdsWatchedForPowersRow, kPowerItemCount, Type::Int);
    row(keys::kDroneLevelRow, kDroneCount, Type::Int);
    row(keys::kBestStarsRow, kLevelCount, Type::Int);
    return types;
}

// Writes the same rows under the same keys as LoadData. A row added to one must be added to the
// other, or it is lost between sessions.
void PlayerPreference::SaveData() {
    auto* s = store();
    if (!s) return;
    saveRow(*s, powerUps, keys::kPowerUpRow);
    saveRow(*s, bestScore, keys::kBestScoreRow);
    for (int i = 0; i < kLevelCount; ++i)
        s->setFloat(keys::at(keys::kBestTimeRow, i), bestTime[static_cast<std::size_t>(i)]);
    saveRow(*s, allLevelsStars, keys::kStarsRow);
    saveRow(*s, purchasedDrones, keys::kPurchasedDroneRow);
    saveRow(*s, adsWatchedForDrones, keys::kAdsWatchedForDronesRow);
    saveRow(*s, adsWatchedForPowers, keys::kAdsWatchedForPowersRow);
    saveRow(*s, dronesLevel, keys::kDroneLevelRow);
    saveRow(*s, bestStars, keys::kBestStarsRow);
}

bool PlayerPreference::KeepBestStars(int levelNo, int stars) {
    // A bad level number is logged by at() and ends here as false.
    int* best = at(bestStars, levelNo);
    if (!best) return false;
    // Clamped before the comparison, so 5 stars count as 3 and do not beat a best of 3. An equal
    // result is not a new best and returns false. Only the cached row changes, so the caller still
    // needs SaveData.
    stars = std::clamp(stars, 0, kMaxStars);
    if (stars <= *best) return false;
    *best = stars;
    return true;
}

// ------------------------------------------------------------ tables and helpers

std::optional<std::array<int, 2>> PlayerPreference::DronesStatsData(int droneLevel) {
    if (droneLevel < 0 || droneLevel >= static_cast<int>(kDroneStats.size())) return std::nullopt;
    return kDroneStats[static_cast<std::size_t>(droneLevel)];
}

// The index is the drone's present level: at level 0 the step to 1 costs 1000, at level 3 the step
// to 4 costs 5. Level 4 has no entry and gives 0, as does a negative level, so 0 means no upgrade
// and not a free one.
int PlayerPreference::DronesStatsUpgradePrice(int droneLevel) {
    if (droneLevel < 0 || droneLevel >= static_cast<int>(kUpgradePrice.size())) return 0;
    return kUpgradePrice[static_cast<std::size_t>(droneLevel)];
}

void PlayerPreference::SetArrayActive(std::vector<engine::Ref<engine::SceneObject>>& array, int index,
                                      bool offAllArray) {
    // The span only views the vector, so no Ref is copied.
    setRowActive(std::span<const engine::Ref<engine::SceneObject>>(array), index, offAllArray);
}

void PlayerPreference::SetArrayActive(std::span<const engine::Ref<engine::SceneObject>> array, int index,
                                      bool offAllArray) {
    setRowActive(array, index, offAllArray);
}

void PlayerPreference::SetArrayActive(const std::vector<engine::SceneObject*>& array, int index, bool offAllArray) {
    setRowActive(array, index, offAllArray);
}

// The templates at() and valueAt() pass just the row's address, and comparing it with each known
// array recovers the name for the log. A row not listed here is still reported, but as "row".
void PlayerPreference::reportOutOfRange(const void* row, int index) {
    const char* name = "row";
    if (row == &allLevelsStars)
        name = "allLevelsStars";
    else if (row == &bestScore)
        name = "bestScore";
    else if (row == &bestTime)
        name = "bestTime";
    else if (row == &purchasedDrones)
        name = "purchasedDrones";
    else if (row == &dronesLevel)
        name = "dronesLevel";
    else if (row == &adsWatchedForDrones)
        name = "adsWatchedForDrones";
    else if (row == &adsWatchedForPowers)
        name = "adsWatchedForPowers";
    else if (row == &powerUps)
        name = "powerUps";
    else if (row == &bestStars)
        name = "bestStars";
    engine::logError(std::string(name) + ": index out of range = " + std::to_string(index));
}

// Resets only the statics and leaves the store alone. The rows go to zero, not to their key
// fallbacks, so drone 0 is not marked as owned until LoadData runs again. A new static needs a
// line here, or its value carries over from one test to the next.
void PlayerPreference::ResetForTests() {
    initialDamageForDrone = 50;
    initialShieldForDrone = 2;
    tempGemsOrCoins = 0;
    openLevelSelectionAtStart = false;
    allLevelsStars.fill(0);
    bestScore.fill(0);
    bestTime.fill(0.0f);
    purchasedDrones.fill(0);
    dronesLevel.fill(0);
    adsWatchedForDrones.fill(0);
    adsWatchedForPowers.fill(0);
    powerUps.fill(0);
    bestStars.fill(0);
    isFirstTimeRewards = false;
}

}  // namespace nebula
