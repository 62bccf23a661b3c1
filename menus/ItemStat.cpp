/*
 * Runs one shop item that is bought with coins or gems, or earned by watching videos. For coins
 * and gems, OnPurchasePower only checks the balance and opens the confirmation; PurchasePower then
 * takes the payment and grants the item. For videos, PurchasePower compares the saved count with
 * the price and either updates the label or pays out. That saved count, one entry per item ID, is
 * what onStart reads to restore the owned state, while isPurchased mirrors it for the session.
 */
#include "menus/ItemStat.h"

#include <string>

#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "menus/ShopHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Text.h"

namespace nebula {

namespace {

void hide(const engine::Ref<engine::SceneObject>& object) {
    if (object) object->setActive(false);
}

std::string videosLeft(int left) { return std::to_string(left) + " VIDEO AD"; }

}  // namespace

// The first flag set wins, so an item marked both coin and gem is sold for coins.
ItemStat::Kind ItemStat::kind() const {
    if (isCoin) return Kind::Coins;
    if (isAd) return Kind::Videos;
    if (isGem) return Kind::Gems;
    return Kind::None;
}

// The entry's meaning depends on the kind: progress towards the price for a video item, above 0
// once bought for a coin or gem item.
int ItemStat::count() const { return PlayerPreference::valueAt(PlayerPreference::adsWatchedForPowers, ID); }

bool ItemStat::bought() const { return isPurchased || count() > 0; }

void ItemStat::onStart() {
    if (!PlayerPreference::validPowerItem(ID)) {
        engine::logError("Power item " + std::to_string(ID) + " is not one of the items 0 to 7.");
        return;
    }
    if (kind() == Kind::Videos) {
        const int c = count();
        // For videos the price is a number of views, so a count above 0 is not yet ownership as it
        // is for the other kinds.
        isPurchased = c == price;
        if (isPurchased) {
            HideVideoOffer();  // earned before: nothing is paid again
        } else if (c >= 0 && c < price && priceText) {
            // The videos still to watch, as the label read when the game was left.
            priceText->text = videosLeft(price - c);
        }
        return;
    }
    isPurchased = count() > 0;
    if (isPurchased) {
        hide(priceImage);
        ShowOwned();
    }
}

void ItemStat::OnPurchasePower() {
    if (!PlayerPreference::validPowerItem(ID)) {
        engine::logError("Power item " + std::to_string(ID) + " is not one of the items 0 to 7.");
        return;
    }
    // Any balance would cover a negative price, and subtracting it would add currency.
    if (price < 0) {
        engine::logError("Power item " + std::to_string(ID) + " has a negative price; it is not sold.");
        return;
    }
    if (bought()) return;
    switch (kind()) {
        case Kind::Coins:
            // Nothing is spent here. An exact balance is enough: 500 coins open the confirmation
            // for a price of 500.
            if (PlayerPreference::Coin() >= price) {
                if (UpgradeDronePowerImage) {
                    UpgradeDronePowerImage->setActive(true);
                } else {
                    engine::logError("The confirmation of power item " + std::to_string(ID) + " is not assigned.");
                }
            } else {
                ShowShortfall("NOT ENOUGH COINS TO GET POWER");
            }
            break;
        case Kind::Gems:
            if (PlayerPreference::Gem() >= price) {
                if (UpgradeDronePowerImage) {
                    UpgradeDronePowerImage->setActive(true);
                } else {
                    engine::logError("The confirmation of power item " + std::to_string(ID) + " is not assigned.");
                }
            } else {
                ShowShortfall("NOT ENOUGH GEMS TO GET POWER");
            }
            break;
        case Kind::Videos:
        case Kind::None:
            break;
    }
}

void ItemStat::ShowShortfall(const char* text) {
    ShopHandler* hangar = ShopHandler::instance.get();
    if (!hangar || !hangar->NotEnoughCoinsScreen || !hangar->NotEnoughCoinsText) {
        engine::logError("The hangar's message panel is not assigned.");
        return;
    }
    hangar->NotEnoughCoinsText->text = text;
    hangar->NotEnoughCoinsScreen->setActive(true);
}

void ItemStat::PurchasePower() {
    if (!PlayerPreference::validPowerItem(ID)) {
        engine::logError("Power item " + std::to_string(ID) + " is not one of the items 0 to 7.");
        return;
    }
    switch (kind()) {
        case Kind::Coins:
            BuyWith(true);
            break;
        case Kind::Gems:
            BuyWith(false);
            break;
        case Kind::Videos: {
            // With a price of 3, a count of 1 makes the label read "2 VIDEO AD", and a count of 3
            // reaches the payout.
            const int c = count();
            if (c == price) {
                // Paid once: an item already earned only hides its offer again.
                if (!isPurchased) {
                    // Only these two IDs pay gems; other video items are just marked as owned.
                    // isPurchased, which onStart restores from the saved count, keeps the gems
                    // from being paid again after a restart.
                    if (ID == kFiftyGemsItem) PlayerPreference::AddGems(kFiftyGems);
                    if (ID == kTenGemsItem) PlayerPreference::AddGems(kTenGems);
                    PlayerPreference::SaveData();
                }
                isPurchased = true;
                HideVideoOffer();
            } else if (c < price) {
                if (priceText) {
                    priceText->text = videosLeft(price - c);
                } else {
                    engine::logError("The price label of power item " + std::to_string(ID) + " is not assigned.");
                }
            }
            break;
        }
        case Kind::None:
            break;
    }
}

void ItemStat::BuyWith(bool coins) {
    // A second confirmation of an owned item costs nothing and only hides the price.
    if (bought()) {
        hide(priceImage);
        return;
    }
    if (price < 0) return;
    // The balance is read afresh, since it may have changed after OnPurchasePower checked it.
    const int balance = coins ? PlayerPreference::Coin() : PlayerPreference::Gem();
    if (balance < price) return;  // fell short since the confirmation opened: it stays open
    hide(UpgradeDronePowerImage);
    // Paid and granted in one step and saved together, so the file holds both or neither.
    PlayerPreference::AddAt(PlayerPreference::adsWatchedForPowers, ID, 1);
    if (coins) {
        PlayerPreference::AddCoins(-price);
    } else {
        PlayerPreference::AddGems(-price);
    }
    PlayerPreference::SaveData();
    hide(priceImage);
    ShowOwned();
    isPurchased = true;
    if (coins) {
        // Set for coin purchases only; buying with gems leaves this key untouched.
        PlayerPreference::writeInt(keys::kCoinPowerPurchased, 1);
        PlayerPreference::flush();
    }
}

void ItemStat::HideVideoOffer() {
    if (price >= 2 && priceText) priceText->object().setActive(false);
    hide(adImage);
    hide(priceImage);
    if (videoOffer) {
        videoOffer->setActive(false);
        runtime().destroy(videoOffer.get());
        // Cleared so that a later call, such as another PurchasePower on an earned item, does not
        // destroy the offer twice.
        videoOffer = nullptr;
    }
    ShowOwned();
}

void ItemStat::ShowOwned() {
    if (ownedMark) ownedMark->setActive(true);
}

void ItemStat::ClosePowerUpgradeScreen() { hide(UpgradeDronePowerImage); }

}  // namespace nebula
