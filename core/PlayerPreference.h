#pragma once
// The saved progress: balances and settings straight from the preference store, the
// per-level, per-drone and per-item rows cached for the whole process.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/PrefsKeys.h"
#include "platform/engine/Ref.h"
#include "platform/prefs/PreferenceStore.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace nebula {

class PlayerPreference {
public:
    PlayerPreference() = delete;

    static inline int initialDamageForDrone = 50;
    static inline int initialShieldForDrone = 2;
    static inline int tempGemsOrCoins = 0;
    static inline bool openLevelSelectionAtStart = false;
    static inline std::array<int, kLevelCount> allLevelsStars{};
    static inline std::array<int, kLevelCount> bestScore{};
    static inline std::array<float, kLevelCount> bestTime{};
    static inline std::array<int, kDroneCount> purchasedDrones{};
    static inline std::array<int, kDroneCount> dronesLevel{};
    static inline std::array<int, kDroneCount> adsWatchedForDrones{};
    static inline std::array<int, kPowerItemCount> adsWatchedForPowers{};
    static inline std::array<int, kBoostCount> powerUps{};
    // The most stars each level has earned, 0 to kMaxStars (see KeepBestStars).
    static inline std::array<int, kLevelCount> bestStars{};
    static inline bool isFirstTimeRewards = false;

    // Persisted values: each get reads its key (with the key's default), each set writes it.
    // Each keeps its range, whatever the store holds: "levelCleared" 0 to 50, "levelNo" 0 to
    // 49, "selectedDrone" a drone number (0 when it is none), "vibration" and
    // "highContrastBullets" 0 or 1 (any other number reads as on), "volume" kVolumeMinDb to
    // kVolumeMaxDb (NaN reads as the default).
    // A set outside the range stores the nearest value in it, with one warning line.
    static int Coin();
    static void Coin(int value);
    static int Gem();
    static void Gem(int value);
    static int selectedDrone();
    static void selectedDrone(int value);
    static int levelCleared();
    static void levelCleared(int value);
    static int levelNo();
    static void levelNo(int value);
    static int vibration();
    static void vibration(int value);
    static int highContrastBullets();
    static void highContrastBullets(int value);
    static float volume();
    static void volume(float value);

    // Fills every cached row from the store; drone 0 is always owned. A stored value outside
    // its range (the values above, drone upgrade levels 0 to kMaxDroneLevel, a selected drone
    // that is not owned) is put back in it, in the store too, with one warning line each.
    static void LoadData();
    // Writes every cached row back (247 keys); the store writes them out in its own time.
    static void SaveData();

    // Stars a play of a level earned become its best when they beat the stored best; true
    // when they did. A level outside the rows keeps nothing.
    static bool KeepBestStars(int levelNo, int stars);

    // Grants and lifetime counters saturate: an add stops at the largest value an int holds
    // (and a negative delta at the smallest), so a balance never wraps. Every add to a
    // balance, a stock or a counter goes through these.
    static int SaturatingAdd(int value, int delta);
    // A grant (a positive delta) is also added to the ledger ("CoinsEarned", "GemsEarned").
    static void AddCoins(int delta);
    static void AddGems(int delta);
    // Pays coins for something used up (a revive, a boost), noted in "CoinsOnConsumables".
    static void PayCoinsForConsumable(int price);
    // Adds to any int key of the key table (a counter such as "TotalKills").
    static void AddInt(const keys::IntKey& key, int delta) { writeInt(key, SaturatingAdd(readInt(key), delta)); }
    // Adds to an element of a row (a boost stock); out of range changes nothing and returns false.
    template <std::size_t N>
    static bool AddAt(std::array<int, N>& row, int index, int delta) {
        int* slot = at(row, index);
        if (!slot) return false;
        *slot = SaturatingAdd(*slot, delta);
        return true;
    }

    static bool GetBool(int num) { return num != 0; }
    static int GetInt(bool num) { return num ? 1 : 0; }

    // {damage, shield} for upgrade levels 0 to 4; nothing for any other level.
    static std::optional<std::array<int, 2>> DronesStatsData(int droneLevel);
    // Price of the next upgrade; 0 once there is none.
    static int DronesStatsUpgradePrice(int droneLevel);

    // offAllArray: hide all, then show element index; otherwise show all, then hide it.
    // An index of -1 touches no single element.
    static void SetArrayActive(std::vector<engine::Ref<engine::SceneObject>>& array, int index, bool offAllArray);
    static void SetArrayActive(std::span<const engine::Ref<engine::SceneObject>> array, int index, bool offAllArray);
    static void SetArrayActive(const std::vector<engine::SceneObject*>& array, int index, bool offAllArray);

    // Indices that come from saved or scene data are checked before they reach a row.
    static bool validLevel(int levelNo) { return levelNo >= 0 && levelNo < kLevelCount; }
    static bool validDrone(int droneNo) { return droneNo >= 0 && droneNo < kDroneCount; }
    static bool validPowerItem(int itemId) { return itemId >= 0 && itemId < kPowerItemCount; }
    static bool validBoost(int boostIndex) { return boostIndex >= 0 && boostIndex < kBoostCount; }

    // The element of one of the rows above, or nullptr after one error line naming the row.
    template <class T, std::size_t N>
    static T* at(std::array<T, N>& row, int index) {
        if (index >= 0 && static_cast<std::size_t>(index) < N) return &row[static_cast<std::size_t>(index)];
        reportOutOfRange(&row, index);
        return nullptr;
    }
    // Reads an element; out of range gives the fallback (and the error line).
    template <class T, std::size_t N>
    static T valueAt(const std::array<T, N>& row, int index, T fallback = T{}) {
        if (index >= 0 && static_cast<std::size_t>(index) < N) return row[static_cast<std::size_t>(index)];
        reportOutOfRange(&row, index);
        return fallback;
    }
    // Writes an element; out of range changes nothing and returns false.
    template <class T, std::size_t N>
    static bool setAt(std::array<T, N>& row, int index, T value) {
        T* slot = at(row, index);
        if (!slot) return false;
        *slot = value;
        return true;
    }

    // Typed access to any key of the key table, through the current runtime's store.
    static int readInt(const keys::IntKey& key);
    static void writeInt(const keys::IntKey& key, int value);
    static float readFloat(const keys::FloatKey& key);
    static void writeFloat(const keys::FloatKey& key, float value);
    static std::string readString(const keys::StringKey& key);
    static void writeString(const keys::StringKey& key, const std::string& value);
    // Asks the store to write out now (for the writers that must reach the disk at once).
    static bool flush();
    // The current runtime's store, or nullptr (with one error line) when no runtime runs.
    static engine::PreferenceStore* store();
    // The type every key of the key table holds, for the store to check when it loads a file.
    static engine::PreferenceStore::KeyTypes keyTypes();

    // Back to the values the process starts with (tests share these statics).
    static void ResetForTests();

private:
    static void addToBalance(const keys::IntKey& balance, const keys::IntKey& earned, int delta);
    static void reportOutOfRange(const void* row, int index);
    // Puts every stored value that has a range back in it; one warning line per change.
    static void keepInRange(engine::PreferenceStore& store);
};

}  // namespace nebula
