/*
 * Takes a snapshot of the state a level is about to start from and later puts it into another
 * runtime. The capture side leaves a default or an empty optional where the game manager, the
 * drone entry or the desktop ad service is absent. The restore side works in two stages: the store
 * and the ads go in first, because the game manager and the drone entry load from the store, and
 * the rest is applied in the callback given to startLevelDirectly. The state hash uses the same
 * key table and the same exclusion, so both agree on which stored values count.
 */
#include "app/RunStart.h"

#include <variant>

#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AdService.h"
#include "platform/services/WallClock.h"
#include "scenes/GameScenes.h"

namespace nebula {

namespace {

// Paired with putRows: a row added to ProgressRows needs a line in both, or a replay would keep
// what the store loaded for it.
ProgressRows rowsNow() {
    ProgressRows r;
    r.allLevelsStars = PlayerPreference::allLevelsStars;
    r.bestScore = PlayerPreference::bestScore;
    r.bestTime = PlayerPreference::bestTime;
    r.bestStars = PlayerPreference::bestStars;
    r.purchasedDrones = PlayerPreference::purchasedDrones;
    r.dronesLevel = PlayerPreference::dronesLevel;
    r.adsWatchedForDrones = PlayerPreference::adsWatchedForDrones;
    r.adsWatchedForPowers = PlayerPreference::adsWatchedForPowers;
    r.powerUps = PlayerPreference::powerUps;
    return r;
}

void putRows(const ProgressRows& r) {
    PlayerPreference::allLevelsStars = r.allLevelsStars;
    PlayerPreference::bestScore = r.bestScore;
    PlayerPreference::bestTime = r.bestTime;
    PlayerPreference::bestStars = r.bestStars;
    PlayerPreference::purchasedDrones = r.purchasedDrones;
    PlayerPreference::dronesLevel = r.dronesLevel;
    PlayerPreference::adsWatchedForDrones = r.adsWatchedForDrones;
    PlayerPreference::adsWatchedForPowers = r.adsWatchedForPowers;
    PlayerPreference::powerUps = r.powerUps;
}

// The entry the level will take: the newest copy the game manager keeps (as the level's own
// GetSelectedDroneDataFromGamePlay finds it).
const DronesData* handedOver(const GameManager& gm) {
    // New copies are taken to be the last child. The result is null when there are no children or
    // the last one carries no DronesData, and capture then keeps drone 0 at level 0.
    const int count = gm.object().childCount();
    const engine::SceneObject* newest = count > 0 ? gm.object().child(count - 1) : nullptr;
    return newest ? newest->getComponent<DronesData>() : nullptr;
}

}  // namespace

// Also consulted by StateHash::of: a restored store lacks this key, so hashing it would make a
// replay differ from its recording.
bool RunStart::leftOut(const std::string& key) { return key == keys::kPlayerName.name; }

// Built on the first call and then shared, so the reference stays good for the rest of the
// program.
const engine::PreferenceStore::KeyTypes& RunStart::knownKeys() {
    static const engine::PreferenceStore::KeyTypes table = PlayerPreference::keyTypes();
    return table;
}

RunStart RunStart::capture(engine::Runtime& runtime, const Setup& setup) {
    RunStart s;
    s.setup = setup;
    s.levelNo = PlayerPreference::levelNo();
    s.seed = runtime.random().seed();
    s.random = runtime.random().state();
    s.clock = runtime.time();
    if (const GameManager* gm = GameManager::instance.get()) {
        s.doubleBullets = gm->isDoubleBullets;
        s.shield = gm->isShield;
        s.electrocution = gm->isElectricutuion;
        s.score = gm->scoreLevel;
        if (const DronesData* entry = handedOver(*gm)) {
            s.drone = entry->droneNo;
            s.droneLevel = entry->droneLevel;
        }
    }
    const engine::PreferenceStore& store = runtime.prefs();
    // Walking the known keys rather than the store drops entries the table does not list. A known
    // key that was never set is left out too, so the replay finds it unset instead of holding a
    // zero or an empty text.
    for (const auto& [key, type] : knownKeys()) {
        (void)type;
        if (leftOut(key)) continue;
        const auto it = store.values().find(key);
        if (it != store.values().end()) s.store.emplace(key, it->second);
    }
    s.rows = rowsNow();
    s.input = engine::Input::of(runtime).held();
    // With another ad service the cast gives null and ads stays empty, which tells restore to
    // leave the service alone.
    if (auto* ads = dynamic_cast<engine::DesktopAdService*>(&engine::AdService::of(runtime))) s.ads = ads->state();
    s.wallClock = engine::WallClock::of(runtime).now();
    return s;
}

bool RunStart::restore(engine::Runtime& runtime) const {
    engine::PreferenceStore& store = runtime.prefs();
    for (const auto& entry : this->store) {
        const std::string& key = entry.first;
        const auto& value = entry.second;
        // The setter is picked by the type held in the variant, so an int goes back as an int and
        // a float as a float; whatever is neither is written as a string.
        std::visit(
            [&store, &key](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int32_t>) {
                    store.setInt(key, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    store.setFloat(key, v);
                } else {
                    store.setString(key, v);
                }
            },
            value);
    }
    if (ads) {
        if (auto* desktop = dynamic_cast<engine::DesktopAdService*>(&engine::AdService::of(runtime))) {
            desktop->restore(*ads);
        } else {
            engine::logWarning("The replay's ads ran on the sample ad network; this run has none.");
        }
    }
    // Written only inside the callback. If the callback never runs this stays true, and the
    // failure has to come from started.
    bool restored = true;
    const bool started = startLevelDirectly(runtime, levelNo, [&](DronesData& entry) {
        entry.droneNo = drone;
        entry.droneLevel = droneLevel;
        // Looked up here and not before the call, because in a fresh runtime the game manager is
        // made on the way to this callback.
        if (GameManager* gm = GameManager::instance.get()) {
            gm->isDoubleBullets = doubleBullets;
            gm->isShield = shield;
            gm->isElectricutuion = electrocution;
            gm->scoreLevel = score;
        }
        // After the game manager and the entry have loaded the rows from the store: the level
        // reads the rows as the recorded run had them cached.
        putRows(rows);
        engine::Input::of(runtime).restoreHeld(input);
        // Last, so nothing made on the way here draws numbers or moves the clock.
        restored = runtime.random().setState(random) && runtime.restoreClock(clock);
        // A recording without a wall clock leaves the runtime's own running.
        if (wallClock) engine::WallClock::of(runtime).startAt(*wallClock);
    });
    // A level that did not start and a generator or clock state that was refused end in the same
    // error. levelNo counts from 0, so level index 4 is reported as level 5.
    if (!started || !restored) {
        engine::logError("The replay's level " + std::to_string(levelNo + 1) + " could not be started.");
        return false;
    }
    return true;
}

}  // namespace nebula
