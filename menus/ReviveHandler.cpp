/*
 * Turns the revive offer into a respawned drone, paid for with saved coins or granted after a
 * video. The offer counts as open while its object is active in the hierarchy; both paths test
 * that first and hide the object after the respawn, so a repeated call finds the offer closed.
 */
#include "menus/ReviveHandler.h"

#include <string>

#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "menus/ButtonLookup.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace nebula {

engine::Ref<ReviveHandler> ReviveHandler::instance;

void ReviveHandler::onCreate() {
    // An instance already set is kept; a later one does not take its place.
    if (!instance) instance = this;
    reviveVideoButton = buttonOf(reviveVideo, "Revive video");
    reviveCoinsButton = buttonOf(reviveCoins, "Revive coins");
    if (reviveCoinsButton) reviveCoinsButton->onClick.addListener(*this, [this] { OnPressReviveWithCoins(); });
}

void ReviveHandler::OnPressReviveWithCoins() {
    engine::logInfo("OnPressReviveWithCoins");
    if (!object().activeInHierarchy()) {
        engine::logWarning("No revive offer is showing; the coins are kept.");
        return;
    }
    LevelManager* level = LevelManager::instance.get();
    if (level && level->LevelEnded()) {
        // The level was settled while the offer was up: nothing to revive into.
        engine::logWarning("The level is over; the coins are kept.");
        object().setActive(false);
        return;
    }
    const int coins = PlayerPreference::Coin();
    // Exactly the price is enough and leaves no coins. With less, the offer stays open and its
    // text points to the video instead.
    if (coins < kRevivePrice) {
        if (continueText) {
            continueText->text = "NOT ENOUGH COINS? WATCH AD";
        } else {
            engine::logError("Continue text is not assigned.");
        }
        return;
    }
    if (!level) {
        // Nothing to revive into: keep the coins.
        engine::logError("No level manager to revive the drone.");
        object().setActive(false);
        return;
    }
    // Payment comes after all the checks, so no early return above can cost the player coins.
    PlayerPreference::PayCoinsForConsumable(kRevivePrice);
    level->RespawnDrone();
    object().setActive(false);
}

void ReviveHandler::OnPressReviveWithVideo() {
    engine::logInfo("OnPressReviveWithVideo");
    // A late video report after the offer was taken or declined must not bring a second drone.
    if (!object().activeInHierarchy()) {
        engine::logWarning("No revive offer is showing; the video revive is ignored.");
        return;
    }
    // With no level manager there is no drone to bring back, and the offer just closes.
    if (LevelManager* level = LevelManager::instance.get()) level->RespawnDrone();
    object().setActive(false);
}

}  // namespace nebula
