#include "core/PlayerPreference.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"

namespace nebula {

namespace {

constexpr std::array<std::array<int, 2>, 5> kDroneStats{{{50, 2}, {60, 4}, {70, 6}, {80, 8}, {90, 10}}};
// Level 0 is paid in coins, the later ones in gems (the hangar decides the currency).
constexpr std::array<int, 4> kUpgradePrice{1000, 3, 4, 5};

template <class T, std::size_t N>
void loadRow(engine::PreferenceStore& store, std::array<T, N>& row, const keys::IntRow& key) {
    for (std::size_t i = 0; i < N; ++i) row[i] = store.getInt(keys::at(key, static_cast<int>(i)), key.fallback);
}

template <class T, std::size_t N>
void saveRow(engine::PreferenceStore& store, const std::array<T, N>& row, const keys::IntRow& key) {
    for (std::size_t i = 0; i < N; ++i) store.setInt(keys::at(key, static_cast<int>(i)), row[i]);
}

// Element `index` of a row of scene objects, whether held by Ref or by pointer.
engine::SceneObject* elementOf(std::span<const engine::Ref<engine::SceneObject>> array, std::size_t i) {
    return array[i].get();
}
engine::SceneObject* elementOf(const std::vector<engine::SceneObject*>& array, std::size_t i) { return array[i]; }

template <class Row>
void setRowActive(const Row& array, int index, bool offAllArray) {
    bool missing = false;
    for (std::size_t i = 0; i < array.size(); ++i) {
        if (auto* o = elementOf(array, i)) {
            o->setActive(!offAllArray);
        } else {
            missing = true;
        }
    }
    if (missing) engine::logError("SetArrayActive: an element of the array is not assigned.");
    if (index == -1) return;
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) {
        engine::logError("SetArrayActive: index out of range = " + std::to_string(index));
        return;
    }
    if (auto* o = elementOf(array, static_cast<std::size_t>(index))) o->setActive(offAllArray);
}

}  // namespace

// ------------------------------------------------------------ the store

int PlayerPreference::SaturatingAdd(int value, int delta) {
    const long long sum = static_cast<long long>(value) + delta;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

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
bool PlayerPreference::flush() {
    auto* s = store();
    return s && s->flush();
}

// ------------------------------------------------------------ persisted values

int PlayerPreference::Coin() { return readInt(keys::kCoin); }
void PlayerPreference::Coin(int value) { writeInt(keys::kCoin, value); }
int PlayerPreference::Gem() { return readInt(keys::kGem); }
void PlayerPreference::Gem(int value) { writeInt(keys::kGem, value); }
int PlayerPreference::selectedDrone() { return readInt(keys::kSelectedDrone); }
void PlayerPreference::selectedDrone(int value) { writeInt(keys::kSelectedDrone, value); }
int PlayerPreference::levelCleared() { return readInt(keys::kLevelCleared); }
void PlayerPreference::levelCleared(int value) { writeInt(keys::kLevelCleared, value); }
int PlayerPreference::levelNo() { return readInt(keys::kLevelNo); }
void PlayerPreference::levelNo(int value) { writeInt(keys::kLevelNo, value); }
int PlayerPreference::vibration() { return readInt(keys::kVibration); }
void PlayerPreference::vibration(int value) { writeInt(keys::kVibration, value); }
float PlayerPreference::volume() { return readFloat(keys::kVolume); }
void PlayerPreference::volume(float value) { writeFloat(keys::kVolume, value); }

// ------------------------------------------------------------ the rows

void PlayerPreference::LoadData() {
    auto* s = store();
    if (!s) return;
    loadRow(*s, powerUps, keys::kPowerUpRow);
    loadRow(*s, bestScore, keys::kBestScoreRow);
    for (int i = 0; i < kLevelCount; ++i)
        bestTime[static_cast<std::size_t>(i)] =
            s->getFloat(keys::at(keys::kBestTimeRow, i), keys::kBestTimeRow.fallback);
    loadRow(*s, allLevelsStars, keys::kStarsRow);
    loadRow(*s, purchasedDrones, keys::kPurchasedDroneRow);
    purchasedDrones[0] = 1;  // the first drone is always owned, whatever was stored
    loadRow(*s, adsWatchedForDrones, keys::kAdsWatchedForDronesRow);
    loadRow(*s, adsWatchedForPowers, keys::kAdsWatchedForPowersRow);
    loadRow(*s, dronesLevel, keys::kDroneLevelRow);
    loadRow(*s, bestStars, keys::kBestStarsRow);
    for (int i = 0; i < kLevelCount; ++i) {
        int& stars = bestStars[static_cast<std::size_t>(i)];
        const int kept = std::clamp(stars, 0, kMaxStars);
        if (kept == stars) continue;
        engine::logWarning(keys::at(keys::kBestStarsRow, i) + " = " + std::to_string(stars) + " is outside 0 to " +
                           std::to_string(kMaxStars) + "; " + std::to_string(kept) + " is used.");
        stars = kept;
    }
}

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
    int* best = at(bestStars, levelNo);
    if (!best) return false;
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

int PlayerPreference::DronesStatsUpgradePrice(int droneLevel) {
    if (droneLevel < 0 || droneLevel >= static_cast<int>(kUpgradePrice.size())) return 0;
    return kUpgradePrice[static_cast<std::size_t>(droneLevel)];
}

void PlayerPreference::SetArrayActive(std::vector<engine::Ref<engine::SceneObject>>& array, int index,
                                      bool offAllArray) {
    setRowActive(std::span<const engine::Ref<engine::SceneObject>>(array), index, offAllArray);
}

void PlayerPreference::SetArrayActive(std::span<const engine::Ref<engine::SceneObject>> array, int index,
                                      bool offAllArray) {
    setRowActive(array, index, offAllArray);
}

void PlayerPreference::SetArrayActive(const std::vector<engine::SceneObject*>& array, int index, bool offAllArray) {
    setRowActive(array, index, offAllArray);
}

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
