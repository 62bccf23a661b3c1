/*
 * Drives the hangar: button taps registered in onCreate and onStart lead to handlers that change
 * the balances, owned drones and levels kept in PlayerPreference, then redraw the texts from them.
 * A drone tap shows that drone, then selects it if owned or starts buying it if not. Coin and gem
 * purchases wait for OnYesButtonClicked, which finds the tapped drone in current_DroneData, while
 * upgrades act on the drone held by GameManager. Payment is taken in unlock_Drone_AfterVideo and
 * UpgradeSelectedDrone, which each check the balance themselves and save after the change.
 */
#include "menus/ShopHandler.h"

#include <string>

#include "core/AudioManager.h"
#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/SceneRefs.h"
#include "menus/MainMenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace nebula {

engine::Ref<ShopHandler> ShopHandler::instance;

namespace {

// Seconds each timed display stays up (scene time).
constexpr double kUnlockedSeconds = 2.0;
constexpr double kUpgradedSeconds = 2.0;
constexpr double kUpgradeRefusedSeconds = 1.5;
// What an upgrade adds to the shown values (the next level's row of the stats table).
constexpr int kDamageStep = 10;
constexpr int kShieldStep = 2;
constexpr engine::Color kMaxColor{1, 0, 0, 1};

// Gives null both for an unassigned button and for one without DronesData, so the caller needs a
// single check.
DronesData* dataOf(const engine::Ref<engine::Button>& button) {
    return button ? button->object().getComponent<DronesData>() : nullptr;
}

}  // namespace

// ------------------------------------------------------------ lifecycle

void ShopHandler::onCreate() {
    instance = this;
    PlayerPreference::LoadData();
    if (upgradeButton) {
        // Kept as an object so that the tabs and drone taps can show or hide the whole button.
        upgradeButtonGameobject = &upgradeButton->object();
    } else {
        engine::logError("Upgrade button is not assigned.");
    }
    engine::Ref<ShopHandler> self = this;
    for (const auto& entry : droneButtons) {
        if (!entry) {
            engine::logError("A drone button of the hangar is not assigned.");
            continue;
        }
        // The listener captures Refs and tests both at the time of the tap, rather than relying on
        // the loop's variables or on raw pointers.
        engine::Ref<engine::Button> tapped = entry;
        entry->onClick.addListener(*this, [self, tapped] {
            if (self && tapped) self->OnDroneClicked(*tapped);
        });
    }
    // The scene's colours of the upgraded values, for drones below the last level.
    if (upgradedDamage) upgradedDamageColor_ = upgradedDamage->color;
    // Both colours must be read before DisplaySelectedDroneData runs below. If the selected drone
    // is at the last level, that call paints these texts red, and the red would then be remembered
    // as the normal colour.
    if (upgradedShield) upgradedShieldColor_ = upgradedShield->color;

    const int selected = PlayerPreference::selectedDrone();
    DronesData* data = selected < static_cast<int>(droneButtons.size())
                           ? dataOf(droneButtons[static_cast<std::size_t>(selected)])
                           : nullptr;
    if (!data) {
        engine::logError("The hangar has no entry for the selected drone " + std::to_string(selected) + ".");
    } else {
        if (GameManager* gm = GameManager::instance.get()) {
            // OnClickUpgrade takes its drone from here, so the upgrade button works before any
            // drone has been tapped.
            gm->selectedDroneData = data;
        } else {
            engine::logError("No game manager for the hangar's selected drone.");
        }
        DisplaySelectedDroneData(*data);
    }
    SetCashAndCoins();
}

void ShopHandler::onStart() {
    engine::Ref<ShopHandler> self = this;
    // Wraps a handler in a listener that holds a Ref to this panel and tests it at each click. A
    // missing button is logged under its label and skipped, leaving the other buttons to be bound.
    const auto bind = [this, &self](const engine::Ref<engine::Button>& button, const char* what, auto action) {
        if (!button) {
            engine::logError(std::string(what) + " is not assigned.");
            return;
        }
        button->onClick.addListener(*this, [self, action] {
            if (self) action(*self);
        });
    };
    bind(shipButton, "Ship button", [](ShopHandler& s) { s.OnPressShopButton(1); });
    bind(powerButton, "Power button", [](ShopHandler& s) { s.OnPressShopButton(0); });
    bind(upgradeButton, "Upgrade button", [](ShopHandler& s) { s.OnClickUpgrade(); });
    // The second upgrade button sits on a panel of the menu's own and may be left out.
    if (PanelUpgradeButton)
        bind(PanelUpgradeButton, "Panel upgrade button", [](ShopHandler& s) { s.OnClickUpgrade(); });
}

// The balances are read again every frame, so a change made outside this panel also appears here.
void ShopHandler::onFrame() { SetCashAndCoins(); }

void ShopHandler::onDisable() {
    // The timed displays stop with the panel: their pictures must not wait for the next visit.
    if (droneUnlocked_Image) droneUnlocked_Image->setActive(false);
    if (UpgradeDroneImage) UpgradeDroneImage->setActive(false);
    if (Not_Enough_Gems_To_Upgrade_Screen) Not_Enough_Gems_To_Upgrade_Screen->setActive(false);
    MainMenuManager* menu = MainMenuManager::instance.get();
    if (!menu) {
        engine::logInfo("The hangar closed with no main menu to show the new balances and drone.");
        return;
    }
    // Purchases and selections made here may have changed what the menu shows, so its balances and
    // drone are refreshed as the panel closes.
    menu->SetCoinsAndGems();
    menu->PlayDroneAnimation();
}

// ------------------------------------------------------------ tabs and display

void ShopHandler::OnPressShopButton(int i) {
    selectedShop = i;
    SetHighlight(i);
    // Upgrading belongs to the drones tab, so the button is hidden on the power-up tab.
    if (upgradeButtonGameobject) upgradeButtonGameobject->setActive(i == 1);
}

void ShopHandler::OverrideMenu() { OnPressShopButton(1); }

// One index serves both lists, so highlights and shops must be kept in the same tab order: 0 for
// power-ups, 1 for drones.
void ShopHandler::SetHighlight(int i) {
    PlayerPreference::SetArrayActive(highlights, i, true);
    PlayerPreference::SetArrayActive(shops, i, true);
}

void ShopHandler::SetCashAndCoins() {
    if (coins) coins->text = std::to_string(PlayerPreference::Coin());
    if (gems) gems->text = std::to_string(PlayerPreference::Gem());
}

// A drone number without a display is logged, yet the price and stats are still refreshed for it.
void ShopHandler::DisplaySelectedDroneData(DronesData& d) {
    if (d.droneNo >= 0 && d.droneNo < static_cast<int>(displayDrones.size())) {
        PlayerPreference::SetArrayActive(displayDrones, d.droneNo, true);
    } else {
        engine::logError("The hangar has no display for drone " + std::to_string(d.droneNo) + ".");
    }
    SetUpgradeButtons(d);
}

void ShopHandler::SetUpgradeButtons(DronesData& d) {
    PlayerPreference::LoadData();
    // UpgradeSelectedDrone raises the level in PlayerPreference and not in d, so droneLevel is
    // read after this call, not before it.
    d.NewUpgrade();
    const int level = d.droneLevel;
    const int price = PlayerPreference::DronesStatsUpgradePrice(level);
    // A price of zero or less means there is no further upgrade to sell, and the label says MAX
    // instead of a number.
    setText(upgradePrice, price > 0 ? std::to_string(price) : "MAX", "Upgrade price");
    // Level 0 shows the coin form and higher levels the gem form. UpgradeSelectedDrone picks the
    // currency by the same test, so the two must change together or the button would show one
    // currency and charge the other.
    PlayerPreference::SetArrayActive(std::span<const engine::Ref<engine::SceneObject>>(upgradeWithCoinAndGems),
                                     level == 0 ? 0 : 1, true);
    const auto stats = PlayerPreference::DronesStatsData(level);
    if (!stats) {
        engine::logError("Drone " + std::to_string(d.droneNo) + " has no stats at level " + std::to_string(level) +
                         ".");
        return;
    }
    const int damage = (*stats)[0];
    const int shield = (*stats)[1];
    setText(currentDamage, std::to_string(damage), "Current damage");
    setText(currentShield, std::to_string(shield), "Current shield");
    // The last level has no next row to preview, so this case must return before the steps are
    // added below.
    if (level == kMaxDroneLevel) {
        setText(upgradedDamage, "MAX", "Upgraded damage");
        setText(upgradedShield, "MAX", "Upgraded shield");
        if (upgradedDamage) upgradedDamage->color = kMaxColor;
        if (upgradedShield) upgradedShield->color = kMaxColor;
        return;
    }
    // The preview is added up here and not read from the table. A row with damage 40 and shield 6
    // is shown as growing to 50 and 8, so the steps must agree with the difference between the
    // table's rows.
    setText(upgradedDamage, std::to_string(damage + kDamageStep), "Upgraded damage");
    setText(upgradedShield, std::to_string(shield + kShieldStep), "Upgraded shield");
    // The red of a finished drone is not left on the next one's values.
    if (upgradedDamage) upgradedDamage->color = upgradedDamageColor_;
    if (upgradedShield) upgradedShield->color = upgradedShieldColor_;
}

// ------------------------------------------------------------ drones

void ShopHandler::OnDroneClicked(engine::Button& clickedDrone) {
    auto* d = clickedDrone.object().getComponent<DronesData>();
    if (!d) {
        engine::logError("The drone button " + clickedDrone.object().name + " carries no drone data.");
        return;
    }
    // The drone is displayed before ownership is checked, so a locked one can be looked at with
    // its stats too.
    DisplaySelectedDroneData(*d);
    if (d->isPurchased) {
        setActive(upgradeButtonGameobject, true, "Upgrade button");
        SelectDrone(*d);
    } else {
        // A locked drone cannot be upgraded, so the button is hidden until the purchase goes
        // through.
        setActive(upgradeButtonGameobject, false, "Upgrade button");
        BuyDrone(*d);
    }
    PlayerPreference::SaveData();
    // Remembers the tapped drone for the unlock screen. BuyDrone merely opens that screen, and
    // OnYesButtonClicked reads this when the player confirms.
    current_DroneData = d;
}

// The selection lives in two places that must agree: the drone number in PlayerPreference and the
// DronesData held by GameManager, which upgrades use.
void ShopHandler::SelectDrone(DronesData& d) {
    PlayerPreference::selectedDrone(d.droneNo);
    if (GameManager* gm = GameManager::instance.get()) {
        gm->selectedDroneData = &d;
    } else {
        engine::logError("No game manager to take the selected drone.");
    }
}

// Nothing is paid here for coin or gem drones: an affordable one opens the unlock screen and a
// dearer one the refusal screen. A video drone needs no confirmation and is unlocked at once when
// its count of watched videos equals the price, for example 3 watched for a price of 3.
void ShopHandler::BuyDrone(DronesData& d) {
    if (d.price < 0) {
        engine::logError("Drone " + std::to_string(d.droneNo) + " has a negative price; it is not sold.");
        return;
    }
    switch (d.priceKind()) {
        case DronesData::PriceKind::Coins:
            if (PlayerPreference::Coin() >= d.price) {
                setActive(UnlockDroneScreen, true, "Unlock drone screen");
            } else {
                setActive(NotEnoughCoinsScreen, true, "Not enough coins screen");
                setText(NotEnoughCoinsText, "NOT ENOUGH COINS TO UNLOCK THIS DRONE", "Not enough coins text");
            }
            break;
        case DronesData::PriceKind::Videos:
            // Before that, the entry's video button asks for the videos.
            if (PlayerPreference::valueAt(PlayerPreference::adsWatchedForDrones, d.droneNo) == d.price)
                unlock_Drone_AfterVideo(d);
            break;
        case DronesData::PriceKind::Gems:
            if (PlayerPreference::Gem() >= d.price) {
                setActive(UnlockDroneScreen, true, "Unlock drone screen");
            } else {
                setActive(NotEnoughCoinsScreen, true, "Not enough coins screen");
                setText(NotEnoughCoinsText, "NOT ENOUGH GEMS TO UNLOCK THIS DRONE", "Not enough coins text");
            }
            break;
        case DronesData::PriceKind::None:
            break;
    }
}

// The balance is checked again inside the unlock call, because it may have changed since the
// screen opened. The screen closes whether or not the drone was granted.
void ShopHandler::OnYesButtonClicked() {
    DronesData* d = current_DroneData.get();
    if (!d) {
        engine::logInfo("No drone data available to unlock!");
        return;
    }
    unlock_Drone_AfterVideo(*d);
    setActive(UnlockDroneScreen, false, "Unlock drone screen");
}

// Takes the payment and grants the drone for all three kinds of price, not just for videos. A
// return before the grant leaves the balances and the drone untouched.
void ShopHandler::unlock_Drone_AfterVideo(DronesData& d) {
    // An owned drone is never paid for twice.
    if (d.isPurchased || d.price < 0) return;
    // Paid and granted in one step, saved and flushed before anything else runs, so the
    // file never holds the payment without the drone.
    if (d.isCoins && PlayerPreference::Coin() >= d.price) {
        PlayerPreference::AddCoins(-d.price);
    } else if (!d.isAds) {
        // Coin drones that cannot be afforded also arrive here. With a price of 3000 and 2500
        // coins the first test fails, and since the drone is not sold for gems either, nothing
        // happens.
        if (!d.isGems || PlayerPreference::Gem() < d.price) return;
        PlayerPreference::AddGems(-d.price);
    } else if (PlayerPreference::valueAt(PlayerPreference::adsWatchedForDrones, d.droneNo) != d.price) {
        return;
    }
    setActive(upgradeButtonGameobject, true, "Upgrade button");
    // The flag on d serves the running hangar and the list entry goes into the save, so both are
    // set before SaveData.
    d.isPurchased = true;
    PlayerPreference::setAt(PlayerPreference::purchasedDrones, d.droneNo, 1);
    PlayerPreference::SaveData();
    if (MainMenuManager* menu = MainMenuManager::instance.get()) menu->SetCoinsAndGems();
    SetCashAndCoins();
    d.NewDronePurchased();  // writes "DronePurchased" and flushes the store
    // A newly bought drone becomes the selected one without another tap.
    SelectDrone(d);
}

void ShopHandler::Close_NotEnoughCoinsScreen() { setActive(NotEnoughCoinsScreen, false, "Not enough coins screen"); }

void ShopHandler::Close_Drone_Unlock_Screen() { setActive(UnlockDroneScreen, false, "Unlock drone screen"); }

// ------------------------------------------------------------ upgrades

void ShopHandler::OnClickUpgrade() {
    // Upgrades go to the selected drone, not to current_DroneData, which may be a locked drone the
    // player merely tapped to look at.
    GameManager* gm = GameManager::instance.get();
    DronesData* d = gm ? gm->selectedDroneData.get() : nullptr;
    if (!d) {
        engine::logError("No selected drone to upgrade.");
        return;
    }
    UpgradeSelectedDrone(*d);
}

void ShopHandler::UpgradeSelectedDrone(DronesData& d) {
    if (!d.isPurchased) return;
    const int level = PlayerPreference::valueAt(PlayerPreference::dronesLevel, d.droneNo, kMaxDroneLevel);
    const int price = PlayerPreference::DronesStatsUpgradePrice(level);
    // Stops at the last level before any balance is touched, so a finished drone is never charged
    // or raised further.
    if (level > kMaxDroneLevel - 1) return;
    // The first upgrade, from level 0 to 1, costs coins; later ones cost gems.
    const bool withCoins = level == 0;
    const int balance = withCoins ? PlayerPreference::Coin() : PlayerPreference::Gem();
    // A balance equal to the price is enough and leaves zero.
    if (balance >= price) {
        startRoutine(DroneUpgradeImage());
        if (withCoins) {
            PlayerPreference::AddCoins(-price);
        } else {
            PlayerPreference::AddGems(-price);
        }
        // The level must be raised before SetUpgradeButtons below, which then shows the new stats
        // and the price of the following upgrade.
        PlayerPreference::AddAt(PlayerPreference::dronesLevel, d.droneNo, 1);
        PlayerPreference::SaveData();
        SetUpgradeButtons(d);
    } else {
        setText(Not_Enough_Gems_To_Upgrade_Screen_Text,
                withCoins ? "NOT ENOUGH COINS TO UPGRADE" : "NOT ENOUGH GEMS TO UPGRADE", "Upgrade refused text");
        startRoutine(Not_Enough_Coins_To_Upgrade_Screen());
    }
    SetCashAndCoins();
}

// ------------------------------------------------------------ timed displays

engine::Routine ShopHandler::Drone_Unclocked_Image() {
    GameManager* gm = GameManager::instance.get();
    // The sound and the picture are independent: a missing sound is logged and the picture still
    // appears.
    if (gm && gm->audioManager && gm->audioManager->DroneUnlocked) {
        gm->audioManager->DroneUnlocked->play();
    } else {
        engine::logError("Drone unlocked sound is not assigned.");
    }
    if (!droneUnlocked_Image) {
        engine::logError("Drone unlocked picture is not assigned.");
        co_return;
    }
    droneUnlocked_Image->setActive(true);
    co_await engine::wait(kUnlockedSeconds);
    // The Ref is tested again because the picture may have gone during the wait.
    if (droneUnlocked_Image) droneUnlocked_Image->setActive(false);
}

engine::Routine ShopHandler::DroneUpgradeImage() {
    if (!UpgradeDroneImage) {
        engine::logError("Upgrade picture is not assigned.");
        co_return;
    }
    UpgradeDroneImage->setActive(true);
    co_await engine::wait(kUpgradedSeconds);
    // Closing the panel within the two seconds hides the picture through onDisable instead.
    if (UpgradeDroneImage) UpgradeDroneImage->setActive(false);
}

// Serves refusals in either currency; UpgradeSelectedDrone sets the matching text before starting
// it.
engine::Routine ShopHandler::Not_Enough_Coins_To_Upgrade_Screen() {
    if (!Not_Enough_Gems_To_Upgrade_Screen) {
        engine::logError("Upgrade refused screen is not assigned.");
        co_return;
    }
    Not_Enough_Gems_To_Upgrade_Screen->setActive(true);
    co_await engine::wait(kUpgradeRefusedSeconds);
    if (Not_Enough_Gems_To_Upgrade_Screen) Not_Enough_Gems_To_Upgrade_Screen->setActive(false);
}

}  // namespace nebula
