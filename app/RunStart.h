#pragma once
// What a level run starts from, taken at the moment scene 2 is about to be built: the clock,
// the random generator, the drone and boosts handed to the level, the score carried in, the
// saved progress (the store's values and the cached rows), the fingers the input still holds,
// the state of the ads and the wall clock. A replay puts all of it into a fresh runtime and
// loads the level from there, so the level sees exactly what the recorded one saw.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "app/Options.h"
#include "core/PrefsKeys.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/DesktopAdService.h"
#include "platform/services/WallTime.h"

namespace engine {
class Runtime;
}

namespace nebula {

// The rows PlayerPreference caches: the level reads these, not the store.
struct ProgressRows {
    std::array<int, kLevelCount> allLevelsStars{};
    std::array<int, kLevelCount> bestScore{};
    std::array<float, kLevelCount> bestTime{};
    std::array<int, kLevelCount> bestStars{};
    std::array<int, kDroneCount> purchasedDrones{};
    std::array<int, kDroneCount> dronesLevel{};
    std::array<int, kDroneCount> adsWatchedForDrones{};
    std::array<int, kPowerItemCount> adsWatchedForPowers{};
    std::array<int, kBoostCount> powerUps{};
    bool operator==(const ProgressRows&) const = default;
};

struct RunStart {
    // The services and options a run was made with that decide it.
    struct Setup {
        AdsSetting ads = AdsSetting::Ready;
        CallerIdSetting callerId = CallerIdSetting::Absent;
        std::optional<int> power;  // --power
    };

    int levelNo = 0;
    std::uint64_t seed = 1;
    engine::Random::State random;
    engine::Time clock;
    int drone = 0;  // the drone handed to the level, and its upgrade level
    int droneLevel = 0;
    // The boosts chosen for this run (the game manager's flags).
    bool doubleBullets = false;
    bool shield = false;
    bool electrocution = false;
    int score = 0;  // the game manager's score as the level found it
    Setup setup;
    // The store's values of the known keys, the player's name left out (no level reads it,
    // and a replay may be shared).
    std::map<std::string, engine::PreferenceStore::Value, std::less<>> store;
    ProgressRows rows;
    engine::Input::Held input;
    std::optional<engine::DesktopAdService::State> ads;  // the stand-in's stock; none when absent
    std::optional<engine::WallTime> wallClock;

    // Keys the snapshot leaves out of the store.
    static bool leftOut(const std::string& key);
    // The key table (PlayerPreference::keyTypes), made once.
    static const engine::PreferenceStore::KeyTypes& knownKeys();

    // The state now, as the level about to be built will read it.
    static RunStart capture(engine::Runtime& runtime, const Setup& setup);
    // Into a runtime whose scenes are registered and whose store and services are fresh:
    // the progress, the services' state, the game manager with the drone and the boosts, the
    // random generator and the clock, then scene 2 loads at once. False (one error line) when
    // the level cannot start.
    bool restore(engine::Runtime& runtime) const;
};

}  // namespace nebula
