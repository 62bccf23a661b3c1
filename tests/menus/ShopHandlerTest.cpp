// The hangar's drones tab as the player uses it: upgrades paid in coins then gems, drones
// bought after a confirmation or unlocked by videos, taps on locked drones, the timed
// pictures, the tabs and what closing the hangar gives back to the home screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <limits>
#include <string>

#include "core/AudioManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/prefs/PrefsTestFolder.h"
#include "scenes/menu/HangarPrices.h"
#include "tests/scenes/menu/HangarTestKit.h"

namespace {

using nebula::DronesData;
using nebula::GameManager;
using nebula::PlayerPreference;
using nebula::keys::kAdsWatchedForDronesRow;
using nebula::keys::kDroneLevelRow;
using nebula::keys::kPurchasedDroneRow;

// Drones of the price list the tests lean on.
constexpr int kCoinDrone = 1;  // 500 coins
constexpr int kTwoVideoDrone = 2;
constexpr int kDearDrone = 3;   // 1500 coins
constexpr int kGemDrone = 4;    // the first gem drone
constexpr int kVideoDrone = 5;  // 3 videos

class ShopHandlerTest : public hangartest::HangarTest {
protected:
    engine::SceneObject* upgrade() { return at("Drones/Showcase/Upgrade"); }
    std::string upgradePrice() { return textOf(at("Drones/Showcase/Upgrade/Price")); }
    bool starFilled(int droneNo, int star) {
        return shown(
            at("Drones/Entries/Drone-" + std::to_string(droneNo) + "/Stars/Star-" + std::to_string(star) + "/Fill"));
    }
    int filledStars(int droneNo) {
        int n = 0;
        for (int s = 0; s < 5; ++s) n += starFilled(droneNo, s) ? 1 : 0;
        return n;
    }
    bool displayed(int droneNo) { return shown(at("Drones/Showcase/Displays/Display-" + std::to_string(droneNo))); }
    void own(int droneNo, int level = 0) {
        setSaved(kPurchasedDroneRow, droneNo, 1);
        setSaved(kDroneLevelRow, droneNo, level);
    }
    engine::AudioSource& unlockSound() { return *GameManager::instance->audioManager->DroneUnlocked; }
    GameManager& gm() { return *GameManager::instance; }
    // The hangar open on the drones tab with the timed pictures of its start-up over.
    void openSettled() {
        openDrones();
        seconds(2.2);
    }
};

TEST_F(ShopHandlerTest, UpgradesCostCoinsOnceThenGemsAndStopAtTheLastLevel) {
    struct Case {
        const char* name;
        int level, coins, gems;
        int levelAfter, coinsAfter, gemsAfter;
        const char* priceAfter;
        int starsAfter;
        const char* refused;  // the message of a refused upgrade, or nullptr
    };
    const Case cases[] = {
        {"level 0 with 1000 coins", 0, 1000, 0, 1, 0, 0, "3", 2, nullptr},
        {"level 0 with 2500 coins", 0, 2500, 7, 1, 1500, 7, "3", 2, nullptr},
        {"level 0 with 999 coins", 0, 999, 50, 0, 999, 50, "1000", 1, "NOT ENOUGH COINS TO UPGRADE"},
        {"level 1 with 3 gems", 1, 0, 3, 2, 0, 0, "4", 3, nullptr},
        {"level 2 with 3 gems", 2, 5000, 3, 2, 5000, 3, "4", 3, "NOT ENOUGH GEMS TO UPGRADE"},
        {"level 3 with 5 gems", 3, 0, 5, 4, 0, 0, "MAX", 5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt.clear();
        rt.prefs().deleteAll();
        PlayerPreference::ResetForTests();
        setSaved(kDroneLevelRow, 0, c.level);
        setCoins(c.coins);
        setGems(c.gems);
        load();
        openSettled();

        tap(upgrade());
        EXPECT_EQ(saved(kDroneLevelRow, 0), c.levelAfter);
        EXPECT_EQ(coins(), c.coinsAfter);
        EXPECT_EQ(gems(), c.gemsAfter);
        EXPECT_EQ(upgradePrice(), c.priceAfter);
        EXPECT_EQ(filledStars(0), c.starsAfter);
        // The upgrade control's coin form only while the next upgrade costs coins.
        EXPECT_EQ(shown(at("Drones/Showcase/Upgrade/Coins")), c.levelAfter == 0);
        EXPECT_EQ(shown(at("Drones/Showcase/Upgrade/Gems")), c.levelAfter > 0);
        EXPECT_EQ(textOf(shop().coins), std::to_string(c.coinsAfter));
        EXPECT_EQ(textOf(shop().gems), std::to_string(c.gemsAfter));

        // The picture that says so stays for its time, then goes: 2 s, or 1.5 s for a refusal.
        engine::SceneObject* picture = at(c.refused ? "UpgradeRefused" : "Upgraded");
        EXPECT_TRUE(shown(picture));
        EXPECT_FALSE(shown(at(c.refused ? "Upgraded" : "UpgradeRefused")));
        if (c.refused) {
            EXPECT_EQ(textOf(at("UpgradeRefused/Text")), c.refused);
        }
        const double stays = c.refused ? 1.5 : 2.0;
        seconds(stays - 0.15);
        EXPECT_TRUE(shown(picture));
        seconds(0.2);
        EXPECT_FALSE(shown(picture));
        EXPECT_EQ(log.errorCount(), 0) << errors();
    }
}

TEST_F(ShopHandlerTest, TheLastLevelShowsMaxInRedAndAFurtherPressDoesNothing) {
    setSaved(kDroneLevelRow, 0, 3);
    setGems(5);
    load();
    openSettled();
    const engine::Color sceneColour = shop().upgradedDamage->color;
    EXPECT_EQ(textOf(shop().upgradedDamage), "90");
    tap(upgrade());
    EXPECT_EQ(saved(kDroneLevelRow, 0), 4);
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(textOf(shop().currentDamage), "90");
    EXPECT_EQ(textOf(shop().currentShield), "10");
    EXPECT_EQ(textOf(shop().upgradedDamage), "MAX");
    EXPECT_EQ(textOf(shop().upgradedShield), "MAX");
    const engine::Color red{1, 0, 0, 1};
    EXPECT_EQ(shop().upgradedDamage->color, red);
    EXPECT_EQ(shop().upgradedShield->color, red);
    EXPECT_EQ(upgradePrice(), "MAX");

    seconds(2.2);
    setGems(100);
    tap(upgrade());
    EXPECT_EQ(saved(kDroneLevelRow, 0), 4);
    EXPECT_EQ(gems(), 100);
    EXPECT_FALSE(shown(at("Upgraded")));
    EXPECT_FALSE(shown(at("UpgradeRefused")));

    // Another drone below the last level shows its values in the scene's colour again.
    tap(entry(kCoinDrone));
    tap("Message/Panel/Ok");
    EXPECT_EQ(textOf(shop().upgradedDamage), "60");
    EXPECT_EQ(shop().upgradedDamage->color, sceneColour);
    EXPECT_EQ(shop().upgradedShield->color, sceneColour);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ShopHandlerTest, ADroneOneCoinShortIsRefusedAndWithEnoughItIsBoughtSelectedAndAnnounced) {
    setCoins(499);
    load();
    openSettled();
    tap(entry(kCoinDrone));
    EXPECT_TRUE(displayed(kCoinDrone));
    EXPECT_TRUE(shown(shop().NotEnoughCoinsScreen));
    EXPECT_EQ(textOf(shop().NotEnoughCoinsText), "NOT ENOUGH COINS TO UNLOCK THIS DRONE");
    EXPECT_FALSE(shown(shop().UnlockDroneScreen));
    EXPECT_EQ(coins(), 499);
    EXPECT_EQ(saved(kPurchasedDroneRow, kCoinDrone), 0);
    EXPECT_EQ(selectedDrone(), 0);
    // The message stays until its button closes it.
    seconds(3);
    EXPECT_TRUE(shown(shop().NotEnoughCoinsScreen));
    tap("Message/Panel/Ok");
    EXPECT_FALSE(shown(shop().NotEnoughCoinsScreen));

    setCoins(500);
    tap(entry(kCoinDrone));
    ASSERT_TRUE(shown(shop().UnlockDroneScreen));
    EXPECT_EQ(textOf(at("UnlockDrone/Panel/Name")), "HORNET");
    EXPECT_EQ(textOf(at("UnlockDrone/Panel/Price/Amount")), "500");
    EXPECT_EQ(coins(), 500);  // nothing is paid before the confirmation
    tap("UnlockDrone/Panel/Yes");
    EXPECT_FALSE(shown(shop().UnlockDroneScreen));
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(saved(kPurchasedDroneRow, kCoinDrone), 1);
    EXPECT_TRUE(data(kCoinDrone)->isPurchased);
    EXPECT_EQ(selectedDrone(), kCoinDrone);
    EXPECT_EQ(gm().selectedDroneData.get(), data(kCoinDrone));
    EXPECT_EQ(rt.prefs().getInt(nebula::keys::kDronePurchased.name, 0), 1);
    // The entry now shows its stars instead of its price, and is marked as the one flown.
    EXPECT_FALSE(shown(at("Drones/Entries/Drone-1/Price")));
    EXPECT_FALSE(shown(at("Drones/Entries/Drone-1/PriceIcon")));
    EXPECT_EQ(filledStars(kCoinDrone), 1);
    EXPECT_TRUE(shown(at("Drones/Entries/Drone-1/Selected")));
    EXPECT_FALSE(shown(at("Drones/Entries/Drone-0/Selected")));
    EXPECT_TRUE(shown(shop().upgradeButtonGameobject));
    // The unlock sound and picture, the picture for 2 s.
    EXPECT_TRUE(unlockSound().isPlaying());
    EXPECT_TRUE(shown(shop().droneUnlocked_Image));
    seconds(1.85);
    EXPECT_TRUE(shown(shop().droneUnlocked_Image));
    seconds(0.2);
    EXPECT_FALSE(shown(shop().droneUnlocked_Image));
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ShopHandlerTest, AGemDroneIsRefusedWithTooFewGemsAndPaidInGemsOtherwise) {
    const int price = nebula::kDroneOffers[kGemDrone].price;
    setGems(price - 1);
    setCoins(100000);
    load();
    openSettled();
    tap(entry(kGemDrone));
    EXPECT_EQ(textOf(shop().NotEnoughCoinsText), "NOT ENOUGH GEMS TO UNLOCK THIS DRONE");
    tap("Message/Panel/Ok");
    setGems(price);
    tap(entry(kGemDrone));
    tap("UnlockDrone/Panel/Yes");
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(coins(), 100000);
    EXPECT_EQ(saved(kPurchasedDroneRow, kGemDrone), 1);
    EXPECT_EQ(selectedDrone(), kGemDrone);
}

TEST_F(ShopHandlerTest, ConfirmingAfterTheBalanceFellLeavesTheDroneLockedAndNoDroneNoChange) {
    setCoins(1500);
    load();
    openSettled();
    tap(entry(kDearDrone));
    ASSERT_TRUE(shown(shop().UnlockDroneScreen));
    setCoins(1499);
    tap("UnlockDrone/Panel/Yes");
    EXPECT_EQ(coins(), 1499);
    EXPECT_EQ(saved(kPurchasedDroneRow, kDearDrone), 0);
    EXPECT_EQ(selectedDrone(), 0);

    // The confirmation with nothing tapped: one debug line, nothing else.
    shop().current_DroneData = nullptr;
    shop().OnYesButtonClicked();
    EXPECT_TRUE(log.contains("No drone data available to unlock!"));
    EXPECT_EQ(coins(), 1499);
    // A drone already owned is never paid for twice.
    setCoins(5000);
    own(kDearDrone);
    PlayerPreference::LoadData();
    data(kDearDrone)->isPurchased = true;
    shop().unlock_Drone_AfterVideo(*data(kDearDrone));
    EXPECT_EQ(coins(), 5000);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ShopHandlerTest, APurchaseIsInTheSavedFileWholeOrNotAtAll) {
    const prefstest::fs::path folder =
        prefstest::fs::temp_directory_path() / ("nebula-hangar-" + std::to_string(::getpid()));
    prefstest::fs::remove_all(folder);
    rt.setPrefs(std::make_unique<engine::PreferenceStore>(folder));
    setCoins(1500);
    own(0, 0);
    load();
    openSettled();
    // What a game killed now would find on its next start.
    const auto onDisk = [&folder](const std::string& key) { return engine::PreferenceStore(folder).getInt(key, -1); };

    tap(entry(kCoinDrone));
    tap("UnlockDrone/Panel/Yes");
    EXPECT_EQ(onDisk(nebula::keys::kCoin.name), 1000);
    EXPECT_EQ(onDisk(nebula::keys::at(kPurchasedDroneRow, kCoinDrone)), 1);

    // The upgrade is not flushed: whenever the store writes, the coins and the level go together.
    tap(upgrade());
    for (int frame = 0; frame < 90; ++frame) {
        const int paid = onDisk(nebula::keys::kCoin.name);
        const int level = onDisk(nebula::keys::at(kDroneLevelRow, kCoinDrone));
        ASSERT_TRUE((paid == 1000 && level <= 0) || (paid == 0 && level == 1))
            << "frame " << frame << ": " << paid << " coins, level " << level;
        frames(1);
    }
    EXPECT_EQ(onDisk(nebula::keys::at(kDroneLevelRow, kCoinDrone)), 1);
    rt.clear();
    rt.setPrefs(std::make_unique<engine::PreferenceStore>(std::filesystem::path{}));
    prefstest::fs::remove_all(folder);
}

TEST_F(ShopHandlerTest, AVideoDroneCountsDownItsVideosAndUnlocksFreeOnTheLast) {
    setCoins(777);
    setGems(9);
    load();
    openSettled();
    EXPECT_EQ(textOf(at("Drones/Entries/Drone-5/Price")), "3 ADS");
    tap(entry(kVideoDrone));
    EXPECT_TRUE(displayed(kVideoDrone));
    EXPECT_FALSE(shown(shop().upgradeButtonGameobject));
    EXPECT_FALSE(shown(shop().UnlockDroneScreen));
    EXPECT_FALSE(shown(shop().NotEnoughCoinsScreen));

    tap(droneWatch(kVideoDrone));
    watchVideo();
    EXPECT_EQ(saved(kAdsWatchedForDronesRow, kVideoDrone), 1);
    EXPECT_EQ(textOf(at("Drones/Entries/Drone-5/Price")), "2 ADS");
    EXPECT_FALSE(data(kVideoDrone)->isPurchased);
    EXPECT_EQ(selectedDrone(), 0);

    // Coming back later: the count was saved.
    waitForNextVideo();
    setSaved(kAdsWatchedForDronesRow, kVideoDrone, 2);
    rt.clear();
    PlayerPreference::ResetForTests();
    load();
    openSettled();
    EXPECT_EQ(textOf(at("Drones/Entries/Drone-5/Price")), "1 ADS");
    tap(entry(kVideoDrone));
    tap(droneWatch(kVideoDrone));
    watchVideo();
    // The third video unlocks it at once: no confirmation, nothing charged, and its video
    // button is gone.
    EXPECT_EQ(saved(kAdsWatchedForDronesRow, kVideoDrone), 3);
    EXPECT_EQ(saved(kPurchasedDroneRow, kVideoDrone), 1);
    EXPECT_TRUE(data(kVideoDrone)->isPurchased);
    EXPECT_EQ(selectedDrone(), kVideoDrone);
    EXPECT_FALSE(shown(shop().UnlockDroneScreen));
    EXPECT_EQ(coins(), 777);
    EXPECT_EQ(gems(), 9);
    EXPECT_TRUE(shown(shop().droneUnlocked_Image));
    EXPECT_TRUE(shown(shop().upgradeButtonGameobject));
    frames(1);
    EXPECT_EQ(droneWatch(kVideoDrone), nullptr);
    EXPECT_FALSE(shown(at("Drones/Entries/Drone-5/Price")));
    EXPECT_TRUE(otherErrors().empty()) << otherErrorText();
}

TEST_F(ShopHandlerTest, ALockedDronesTapShowsItButKeepsTheSelectionAndUpgradesGoToTheSelected) {
    own(kCoinDrone);
    PlayerPreference::selectedDrone(kCoinDrone);
    setCoins(1600);
    load();
    // The menu's own upgrade panel has a second upgrade button; the hangar binds it too.
    auto& panelButton = rt.createObject("PanelUpgrade").addComponent<engine::Button>();
    shop().PanelUpgradeButton = &panelButton;
    openSettled();
    EXPECT_TRUE(displayed(kCoinDrone));
    EXPECT_EQ(gm().selectedDroneData.get(), data(kCoinDrone));

    tap(entry(kDearDrone));  // 1500 coins: the confirmation opens, and is declined
    tap("UnlockDrone/Panel/No");
    EXPECT_TRUE(displayed(kDearDrone));
    EXPECT_FALSE(displayed(kCoinDrone));
    EXPECT_EQ(textOf(shop().currentDamage), "50");
    EXPECT_FALSE(shown(shop().upgradeButtonGameobject));
    EXPECT_EQ(selectedDrone(), kCoinDrone);
    EXPECT_EQ(gm().selectedDroneData.get(), data(kCoinDrone));
    EXPECT_EQ(shop().current_DroneData.get(), data(kDearDrone));

    panelButton.click();
    EXPECT_EQ(saved(kDroneLevelRow, kCoinDrone), 1);
    EXPECT_EQ(saved(kDroneLevelRow, kDearDrone), 0);
    EXPECT_EQ(coins(), 600);
    EXPECT_EQ(filledStars(kCoinDrone), 2);

    // An owned drone's tap selects it and brings the upgrade button back.
    tap(entry(0));
    EXPECT_EQ(selectedDrone(), 0);
    EXPECT_EQ(gm().selectedDroneData.get(), data(0));
    EXPECT_TRUE(shown(shop().upgradeButtonGameobject));
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ShopHandlerTest, TheTabsShowTheirPageAndHighlightAndTheUpgradeButtonOnlyOnTheDrones) {
    load();
    openSettled();
    EXPECT_TRUE(shown(at("Drones")));
    EXPECT_FALSE(shown(at("Store")));
    EXPECT_TRUE(shown(at("DronesTab/Highlight")));
    EXPECT_FALSE(shown(at("StoreTab/Highlight")));
    tap("StoreTab");
    EXPECT_EQ(shop().selectedShop, 0);
    EXPECT_TRUE(shown(at("Store")));
    EXPECT_FALSE(shown(at("Drones")));
    EXPECT_TRUE(shown(at("StoreTab/Highlight")));
    EXPECT_FALSE(shown(at("DronesTab/Highlight")));
    EXPECT_FALSE(shown(shop().upgradeButtonGameobject));
    tap("DronesTab");
    EXPECT_EQ(shop().selectedShop, 1);
    EXPECT_TRUE(shown(at("Drones")));
    EXPECT_TRUE(shown(shop().upgradeButtonGameobject));
    shop().OverrideMenu();
    EXPECT_EQ(shop().selectedShop, 1);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ShopHandlerTest, ClosingTheHangarGivesTheHomeScreenTheBalancesAndTheDroneAndDropsItsPictures) {
    setCoins(600);
    load();
    openSettled();
    tap(entry(kCoinDrone));
    tap("UnlockDrone/Panel/Yes");
    ASSERT_TRUE(shown(shop().droneUnlocked_Image));
    tap(hangar.back);  // while the unlock picture is still up
    EXPECT_FALSE(shown(hangar.root));
    EXPECT_EQ(textOf(homeCoins), "100");
    EXPECT_EQ(textOf(homeGems), "10");
    EXPECT_TRUE(shown(menu->drones[kCoinDrone]));
    EXPECT_FALSE(shown(menu->drones[0]));
    // Its routine stopped with the panel: the picture does not wait for the next visit.
    EXPECT_FALSE(shop().droneUnlocked_Image->activeSelf());
    menu->OnPressShop();
    frames(2);
    EXPECT_FALSE(shown(shop().droneUnlocked_Image));
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ShopHandlerTest, AnOwnedEntryAnnouncesItselfOnlyWhileTheHangarIsOpen) {
    load();
    // The first opening creates the entries under the open hangar: the unlock display plays.
    openDrones();
    EXPECT_TRUE(shown(shop().droneUnlocked_Image));
    EXPECT_TRUE(unlockSound().isPlaying());
    seconds(2.2);
    tap(hangar.back);
    unlockSound().stop();

    // The copy the game manager carries into a level is made with the hangar closed.
    gm().selectedDroneData = data(0);
    gm().GetSelectedDroneDataFromMainMenu();
    frames(2);
    EXPECT_FALSE(shop().droneUnlocked_Image->activeSelf());
    EXPECT_FALSE(unlockSound().isPlaying());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

}  // namespace
