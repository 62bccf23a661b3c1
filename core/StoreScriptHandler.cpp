/*
 * Keeps two totals in fields and in the preference store, writing both on each set, with one
 * instance reachable through the static reference.
 */
#include "core/StoreScriptHandler.h"

#include "core/PrefsKeys.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"

namespace nebula {

engine::Ref<StoreScriptHandler> StoreScriptHandler::storeScript;

void StoreScriptHandler::onCreate() {
    // A second instance destroys its whole scene object, not just this component, and leaves the
    // reference alone.
    if (storeScript && !storeScript.refersTo(this)) {
        runtime().destroy(&object());
        return;
    }
    storeScript = this;
}

void StoreScriptHandler::setTotalEarnedCash(int temp) {
    totalEarnedCash = temp;
    prefs().setInt(keys::kStoreCoins.name, temp);
    prefs().flush();
}

int StoreScriptHandler::getTotalEarnedCash() {
    // The stored total replaces the field; a missing key gives 0.
    totalEarnedCash = prefs().getInt(keys::kStoreCoins.name, keys::kStoreCoins.fallback);
    return totalEarnedCash;
}

void StoreScriptHandler::setTotalEarnedGems(int temp) {
    totalEarnedGems = temp;
    prefs().setInt(keys::kStoreGems.name, temp);
    prefs().flush();
}

}  // namespace nebula
