#pragma once
// What the bots read of the save about the hangar and the store, by the game's own rules:
// drone 0 is always owned, and a power-up counts while its count is exactly 1.
#include "core/PrefsKeys.h"
#include "platform/prefs/PreferenceStore.h"

namespace nebula {

inline bool savedDroneOwned(const engine::PreferenceStore& store, int drone) {
    return drone == 0 || store.getInt(keys::at(keys::kPurchasedDroneRow, drone), 0) == 1;
}

inline bool savedItemOwned(const engine::PreferenceStore& store, int item) {
    return store.getInt(keys::at(keys::kAdsWatchedForPowersRow, item), 0) == 1;
}

}  // namespace nebula
