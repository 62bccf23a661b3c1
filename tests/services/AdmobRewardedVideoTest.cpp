// The reward rows of the hangar and the store, granted in the menu scene with the hangar
// open: a boost unit to the stock the button named, a video toward a drone, a video toward
// a store item, and row 10 handled as row 4. Each row acts on the target its button gave
// the scene's shared reward component, and grants nothing outside its array.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "tests/scenes/menu/HangarTestKit.h"

namespace {

using nebula::AdmobRewardedVideo;
using nebula::PlayerPreference;
namespace keys = nebula::keys;

class AdmobRewardedVideoTest : public hangartest::HangarTest {
protected:
    // Every saved count a reward row may change, by key.
    std::map<std::string, int> counts() {
        std::map<std::string, int> out;
        const auto row = [&](const keys::IntRow& r, int n) {
            for (int i = 0; i < n; ++i) out[keys::at(r, i)] = saved(r, i);
        };
        row(keys::kPowerUpRow, nebula::kBoostCount);
        row(keys::kAdsWatchedForDronesRow, nebula::kDroneCount);
        row(keys::kAdsWatchedForPowersRow, nebula::kPowerItemCount);
        out[keys::kCoin.name] = coins();
        out[keys::kGem.name] = gems();
        return out;
    }
};

TEST_F(AdmobRewardedVideoTest, TheHangarAndStoreRowsActOnTheirTargetAndStayInsideTheirArrays) {
    enum class Entry { None, CoinItem, FiftyGems, OutsideItems };
    struct Case {
        const char* name;
        int index;
        int powerUpIndex;
        Entry entry;
        std::map<std::string, int> changed;  // saved values that change, and to what
        const char* label;                   // a label path below the hangar and its text after
        const char* text;
        bool confirmationOpens;
    };
    const std::string stock1 = keys::at(keys::kPowerUpRow, 1), stock2 = keys::at(keys::kPowerUpRow, 2);
    const std::string drone3 = keys::at(keys::kAdsWatchedForDronesRow, 3);
    const std::string drone5 = keys::at(keys::kAdsWatchedForDronesRow, 5);
    const std::string item7 = keys::at(keys::kAdsWatchedForPowersRow, 7);
    const Case cases[] = {
        {"row 0 without an entry counts the unit for the named stock",
         0,
         1,
         Entry::None,
         {{stock1, 4}},
         nullptr,
         nullptr,
         false},
        {"row 0 with a store entry counts and taps it", 0, 2, Entry::CoinItem, {{stock2, 4}}, nullptr, nullptr, true},
        {"row 0 past the stocks", 0, 3, Entry::CoinItem, {}, nullptr, nullptr, false},
        {"row 0 before the stocks", 0, -1, Entry::None, {}, nullptr, nullptr, false},
        {"row 4 counts a video for a video drone",
         4,
         5,
         Entry::None,
         {{drone5, 1}},
         "Drones/Entries/Drone-5/Price",
         "2 ADS",
         false},
        {"row 4 past the drones", 4, 12, Entry::None, {}, nullptr, nullptr, false},
        {"row 10 is row 4 for its drone",
         10,
         3,
         Entry::None,
         {{drone3, 1}},
         "Drones/Entries/Drone-3/Price",
         "1500",
         false},
        {"row 10 for a video drone", 10, 5, Entry::None, {{drone5, 1}}, "Drones/Entries/Drone-5/Price", "2 ADS", false},
        {"row 5 counts a video for its store entry",
         5,
         0,
         Entry::FiftyGems,
         {{item7, 1}},
         "Store/Item-7/Count",
         "2 VIDEO AD",
         false},
        {"row 5 without an entry grants nothing", 5, 0, Entry::None, {}, nullptr, nullptr, false},
        {"row 5 with an entry past the items", 5, 0, Entry::OutsideItems, {}, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt.clear();
        rt.prefs().deleteAll();
        PlayerPreference::ResetForTests();
        setCoins(1000);
        load();
        openDrones();
        PlayerPreference::SaveData();  // every count in the store, so a change shows
        const auto before = counts();

        AdmobRewardedVideo& r = *rewards;
        r.powerUpIndex = c.powerUpIndex;
        AdmobRewardedVideo::Target target;
        if (c.entry == Entry::CoinItem) target.storeEntry = hangar.items[0];
        if (c.entry == Entry::FiftyGems) target.storeEntry = hangar.items[7];
        if (c.entry == Entry::OutsideItems) {
            hangar.items[7]->ID = nebula::kPowerItemCount;
            target.storeEntry = hangar.items[7];
        }
        r.SetIndex(c.index);
        r.SetTarget(target);
        r.RewardAfterAd(r.Index);

        auto expected = before;
        for (const auto& [key, value] : c.changed) expected[key] = value;
        EXPECT_EQ(counts(), expected);
        EXPECT_EQ(shown(at("ConfirmItem-0")), c.confirmationOpens);
        if (c.label) {
            EXPECT_EQ(textOf(at(c.label)), c.text);
        }
        EXPECT_TRUE(log.contains("index = " + std::to_string(c.index)));
        const bool droneRow = c.index == 4 || c.index == 10;
        // Row 10 leaves the index at 4; the others keep theirs.
        EXPECT_EQ(r.Index, droneRow ? AdmobRewardedVideo::kDroneVideo : c.index);
        EXPECT_EQ(log.contains("Case4"), droneRow);
        // The drone row's own lines, once a video was counted.
        EXPECT_EQ(log.contains("Power Index " + std::to_string(c.powerUpIndex)), droneRow && !c.changed.empty());
        EXPECT_EQ(log.contains(" uiIndex " + std::to_string(c.powerUpIndex)), droneRow && !c.changed.empty());
        log.clear();
    }
}

TEST_F(AdmobRewardedVideoTest, StocksCountsAndBalancesStopAtTheLargestValueTheyHold) {
    constexpr int kMax = std::numeric_limits<int>::max();
    PlayerPreference::LoadData();
    PlayerPreference::powerUps[1] = kMax;
    PlayerPreference::adsWatchedForDrones[5] = kMax;
    PlayerPreference::adsWatchedForPowers[7] = 2;
    PlayerPreference::SaveData();
    setGems(kMax - 10);
    load();
    openDrones();
    AdmobRewardedVideo& r = *rewards;
    r.powerUpIndex = 1;
    r.SetIndex(AdmobRewardedVideo::kBoostUnit);
    r.RewardAfterAd(r.Index);
    EXPECT_EQ(saved(keys::kPowerUpRow, 1), kMax);
    r.powerUpIndex = 5;
    r.SetIndex(AdmobRewardedVideo::kDroneVideo);
    r.RewardAfterAd(r.Index);
    EXPECT_EQ(saved(keys::kAdsWatchedForDronesRow, 5), kMax);
    EXPECT_FALSE(nebula::PlayerPreference::purchasedDrones[5] == 1);
    // The last video of the fifty-gem pack with the gems nearly full.
    AdmobRewardedVideo::Target pack;
    pack.storeEntry = hangar.items[7];
    r.ShowRewardedVideoFor(AdmobRewardedVideo::kStoreVideo, pack);
    watchVideo();
    EXPECT_EQ(saved(keys::kAdsWatchedForPowersRow, 7), 3);
    EXPECT_EQ(gems(), kMax);
    EXPECT_TRUE(otherErrors().empty()) << otherErrorText();
}

TEST_F(AdmobRewardedVideoTest, ARefillsVideoReachesTheBriefingsStockThroughTheStore) {
    PlayerPreference::LoadData();
    PlayerPreference::powerUps = {2, 0, 5};
    PlayerPreference::SaveData();
    load();
    // The briefing with an empty shield stock: its card leads to the store's refills.
    menu->screenIndex = 2;
    menu->SetScreens();
    frames(2);
    engine::SceneObject* shieldCard = below(*briefing, "Panel/Boost-1");
    EXPECT_TRUE(shown(below(*shieldCard, "Plus")));
    tap(shieldCard);
    ASSERT_TRUE(shown(hangar.root));
    EXPECT_EQ(menu->screenIndex, 0);
    EXPECT_TRUE(shown(at("Store")));
    EXPECT_EQ(textOf(at("Store/Refill-1/Stock")), "0");

    tap("Store/Refill-1/Watch");
    watchVideo();
    EXPECT_EQ(saved(keys::kPowerUpRow, 1), 1);
    EXPECT_EQ(saved(keys::kPowerUpRow, 0), 2);  // never stock 0 whatever was asked for
    EXPECT_EQ(saved(keys::kPowerUpRow, 2), 5);
    EXPECT_EQ(textOf(at("Store/Refill-1/Stock")), "1");

    // Back through the map to the briefing: the shield is there to take.
    tap(hangar.back);
    menu->screenIndex = 2;
    menu->SetScreens();
    frames(2);
    EXPECT_FALSE(shown(below(*shieldCard, "Plus")));
    EXPECT_EQ(textOf(below(*shieldCard, "Count")), "1");
    tap(shieldCard);
    EXPECT_TRUE(nebula::GameManager::instance->isShield);
    EXPECT_EQ(saved(keys::kPowerUpRow, 1), 0);
    EXPECT_TRUE(otherErrors().empty()) << otherErrorText();
}

TEST_F(AdmobRewardedVideoTest, WithoutTheScenesRewardComponentAVideoButtonAsksForNothing) {
    load();
    openStore();
    rewards->object().setActive(false);
    rt.destroy(&rewards->object());
    frames(1);
    tap("Store/Refill-0/Watch");
    EXPECT_FALSE(ads->videoShowing());
    EXPECT_TRUE(log.contains("The scene has no reward component; no video is asked for."));
}

}  // namespace
