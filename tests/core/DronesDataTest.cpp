// Drone entries as the hangar creates them: the price or the videos still to watch, the
// stars of an owned drone, the video offer kept for a video drone not yet owned whatever
// "DronePurchased" says, and the record a level is started with, which has no display.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Button.h"
#include "tests/scenes/menu/HangarTestKit.h"

namespace {

using nebula::DronesData;
using nebula::PlayerPreference;
using nebula::keys::kAdsWatchedForDronesRow;
using nebula::keys::kDroneLevelRow;
using nebula::keys::kDronePurchased;
using nebula::keys::kPurchasedDroneRow;

constexpr int kTwoVideoDrone = 2;
constexpr int kThreeVideoDrone = 5;
constexpr int kFourVideoDrone = 8;

class DronesDataTest : public hangartest::HangarTest {
protected:
    std::string price(int droneNo) { return textOf(at("Drones/Entries/Drone-" + std::to_string(droneNo) + "/Price")); }
};

TEST_F(DronesDataTest, AVideoEntryShowsTheVideosStillToWatchWhileTheCountIsInRange) {
    struct Case {
        int watched;
        const char* label;
    };
    const Case cases[] = {{0, "3 ADS"}, {2, "1 ADS"}, {3, "0 ADS"}, {4, "3 ADS"}, {-1, "3 ADS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.watched);
        rt.clear();
        rt.prefs().deleteAll();
        PlayerPreference::ResetForTests();
        setSaved(kAdsWatchedForDronesRow, kThreeVideoDrone, c.watched);
        load();
        openDrones();
        EXPECT_EQ(price(kThreeVideoDrone), c.label);  // outside 0 to 3 the scene's text stays
        EXPECT_FALSE(data(kThreeVideoDrone)->isPurchased);
        EXPECT_TRUE(shown(at("Drones/Entries/Drone-5/Price")));
        EXPECT_FALSE(shown(at("Drones/Entries/Drone-5/Stars")));
    }
}

TEST_F(DronesDataTest, AnOwnedEntryShowsAStarPerLevelInsteadOfItsPrice) {
    setSaved(kPurchasedDroneRow, 3, 1);
    setSaved(kDroneLevelRow, 3, 2);
    load();
    openDrones();
    DronesData& d = *data(3);
    EXPECT_TRUE(d.isPurchased);
    EXPECT_EQ(d.droneLevel, 2);
    EXPECT_FALSE(shown(at("Drones/Entries/Drone-3/Price")));
    EXPECT_FALSE(shown(at("Drones/Entries/Drone-3/PriceIcon")));
    EXPECT_TRUE(shown(d.stars));
    for (int s = 0; s < 5; ++s) EXPECT_EQ(shown(d.starFillImage[static_cast<std::size_t>(s)]), s <= 2) << s;
    // Stars are filled as the level rises and never emptied.
    d.droneLevel = 0;
    d.SetStars();
    EXPECT_TRUE(shown(d.starFillImage[2]));
    // Drone 0 is owned from the start; the price list has no price for it.
    EXPECT_TRUE(data(0)->isPurchased);
    EXPECT_TRUE(shown(data(0)->stars));
    EXPECT_EQ(rt.prefs().getInt(kDronePurchased.name, 0), 1);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(DronesDataTest, DronePurchasedLeavesTheVideoOfferOfAVideoDroneNotYetOwned) {
    rt.prefs().setInt(kDronePurchased.name, 1);
    setSaved(kPurchasedDroneRow, kTwoVideoDrone, 1);
    setSaved(kAdsWatchedForDronesRow, kFourVideoDrone, 1);
    load();
    openDrones();
    frames(1);
    // The owned video drone's offer is over; the others can still be unlocked.
    EXPECT_EQ(droneWatch(kTwoVideoDrone), nullptr);
    ASSERT_NE(droneWatch(kThreeVideoDrone), nullptr);
    ASSERT_NE(droneWatch(kFourVideoDrone), nullptr);
    EXPECT_EQ(price(kFourVideoDrone), "3 ADS");

    tap(entry(kFourVideoDrone));
    tap(droneWatch(kFourVideoDrone));
    watchVideo();
    EXPECT_EQ(saved(kAdsWatchedForDronesRow, kFourVideoDrone), 2);
    EXPECT_EQ(price(kFourVideoDrone), "2 ADS");
    EXPECT_TRUE(otherErrors().empty()) << otherErrorText();
}

TEST_F(DronesDataTest, ARecordWithoutADisplayIsCreatedQuietlyAndABrokenEntryIsNamed) {
    // The kind the level is started with: a record, no button, no children.
    auto& record = rt.createObject("Record").addComponent<DronesData>();
    EXPECT_TRUE(record.isPurchased);  // no price kind: owned from the start
    EXPECT_EQ(log.errorCount(), 0) << errors();

    // A hangar entry (a button) without the children it needs says what is missing.
    auto& o = rt.createObject("Entry");
    o.setActive(false);
    o.addComponent<engine::Button>();
    rt.createObject("Icon", &o);
    auto& broken = o.addComponent<DronesData>();
    broken.droneNo = 7;
    broken.isGems = true;
    broken.price = 25;
    o.setActive(true);
    EXPECT_TRUE(
        log.contains("Drone entry 7 has no price text at child 1, no stars at child 2, no price image at child 3."));
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_FALSE(broken.isPurchased);
}

}  // namespace
