// The hangar's scene data: twelve entries in drone-number order with the children the drone
// entries read, a price list with every kind of price, the store's items and refills, every
// button bound and clear of the banner, and every video button handing the scene's shared
// reward component its row and target.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "scenes/menu/HangarPrices.h"
#include "tests/scenes/menu/HangarTestKit.h"

namespace {

using nebula::AdmobRewardedVideo;
using nebula::Currency;
using nebula::DronesData;
using nebula::kDroneOffers;
using nebula::kItemOffers;

constexpr float kBannerTop = 84;  // the standard banner's strip takes the touches below this

// Walks depth first, adding an object's button before those of its children. It never looks at the
// active state, so buttons in hidden panels are collected too.
void collectButtons(engine::SceneObject& o, std::vector<engine::Button*>& out) {
    if (auto* b = o.getComponent<engine::Button>()) out.push_back(b);
    for (int i = 0; i < o.childCount(); ++i) collectButtons(*o.child(i), out);
}

class HangarBuilderTest : public hangartest::HangarTest {};

TEST_F(HangarBuilderTest, TwelveEntriesInDroneOrderCarryTheChildrenTheirDataReads) {
    load();
    nebula::ShopHandler& s = shop();
    // Both lists are indexed by drone number in the loop, so their sizes are settled first.
    ASSERT_EQ(s.droneButtons.size(), static_cast<std::size_t>(nebula::kDroneCount));
    ASSERT_EQ(s.displayDrones.size(), static_cast<std::size_t>(nebula::kDroneCount));
    for (int n = 0; n < nebula::kDroneCount; ++n) {
        SCOPED_TRACE(n);
        engine::SceneObject& e = s.droneButtons[static_cast<std::size_t>(n)]->object();
        auto* d = e.getComponent<DronesData>();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->droneNo, n);
        // The entry's children are found by position, not by name, so reordering them in the
        // builder breaks what DronesData reads.
        EXPECT_NE(e.child(DronesData::kPriceTextChild)->getComponent<engine::Text>(), nullptr);
        engine::SceneObject* stars = e.child(DronesData::kStarsChild);
        // Asserted because the next loop takes children 0 to 4, and each star must have a child of
        // its own.
        ASSERT_EQ(stars->childCount(), 5);
        for (int k = 0; k < 5; ++k) EXPECT_NE(stars->child(k)->child(0), nullptr);
        EXPECT_NE(e.child(DronesData::kPriceImageChild)->getComponent<engine::Image>(), nullptr);
        // The large display is that drone's picture.
        auto* picture = below(*s.displayDrones[static_cast<std::size_t>(n)], "Picture")->getComponent<engine::Image>();
        EXPECT_EQ(picture->sprite, nebula::GameAssets::of(rt).sprite("drone_" + std::to_string(n)));
        // The video button list has a slot for every drone, null where there is no video offer.
        // The flag, the slot and the entry's own reference must agree in both directions.
        EXPECT_EQ(d->isAds, hangar.droneVideoButtons[static_cast<std::size_t>(n)] != nullptr);
        EXPECT_EQ(d->videoOffer.get(), hangar.droneVideoButtons[static_cast<std::size_t>(n)]);
    }
    EXPECT_EQ(s.highlights.size(), 2u);
    EXPECT_EQ(s.shops.size(), 2u);
    EXPECT_EQ(s.powerButtons.size(), static_cast<std::size_t>(nebula::kPowerItemCount));
    EXPECT_FALSE(hangar.root->activeSelf());  // the menu shows it
}

TEST_F(HangarBuilderTest, ThePriceListSellsEveryDroneButTheFirstInEachKindAtRisingPrices) {
    EXPECT_EQ(kDroneOffers[0].currency, Currency::Owned);
    std::map<Currency, std::vector<int>> prices;
    // Starts at 1 because drone 0 is owned from the start. Prices are gathered per currency in
    // drone order, so the check below means that a later drone of the same kind costs strictly
    // more; 200 followed by 200 would fail.
    for (std::size_t n = 1; n < kDroneOffers.size(); ++n) {
        EXPECT_NE(kDroneOffers[n].currency, Currency::Owned) << n;
        prices[kDroneOffers[n].currency].push_back(kDroneOffers[n].price);
    }
    for (Currency kind : {Currency::Coins, Currency::Gems, Currency::Videos}) {
        const auto& list = prices[kind];
        // At least two prices give the rising check something to compare. A currency without
        // offers yields an empty list here and fails on its size.
        EXPECT_GE(list.size(), 2u);
        for (std::size_t i = 1; i < list.size(); ++i) EXPECT_GT(list[i], list[i - 1]);
    }
    // Items 0 to 5 act only while their count is exactly 1: bought once, never by videos.
    for (std::size_t id = 0; id < kItemOffers.size(); ++id) {
        const bool pack = id >= 6;
        // Comparing two bools checks both directions: ids from 6 up must be priced in videos, and
        // ids 0 to 5 must not be.
        EXPECT_EQ(kItemOffers[id].currency == Currency::Videos, pack) << id;
        EXPECT_GT(kItemOffers[id].price, 0) << id;
    }
}

TEST_F(HangarBuilderTest, EveryButtonIsBoundAndAboveTheBanner) {
    load();
    openDrones();
    // Every panel shown at once, so each button's place can be read.
    for (const char* panel : {"UnlockDrone", "Message", "Store"}) at(panel)->setActive(true);
    // Items without this image are skipped.
    for (nebula::ItemStat* item : hangar.items)
        if (item->UpgradeDronePowerImage) item->UpgradeDronePowerImage->setActive(true);
    // Slots are null for drones without a video offer. It is the button's parent, that drone's
    // display, that has to be switched on.
    for (engine::SceneObject* watch : hangar.droneVideoButtons)
        if (watch) watch->parent()->setActive(true);
    // A frame has to pass after the panels are switched on, before their rects are read.
    frames(1);
    std::vector<engine::Button*> buttons;
    collectButtons(*hangar.root, buttons);
    // Without a minimum, a walk that found no buttons would let the loop below pass without
    // checking anything.
    EXPECT_GT(buttons.size(), 40u);
    for (engine::Button* b : buttons) {
        SCOPED_TRACE(b->object().name + " under " + b->object().parent()->name);
        EXPECT_GE(b->onClick.listenerCount(), 1);
        const engine::Rect r = b->object().getComponent<engine::RectTransform>()->screenRect();
        EXPECT_GE(r.y, kBannerTop);
        EXPECT_LE(r.y + r.height, 960);
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.x + r.width, 540);
    }
}

TEST_F(HangarBuilderTest, EachVideoButtonHandsTheSharedComponentItsRowAndTarget) {
    struct Case {
        const char* path;
        bool storeTab;
        int row;
        int powerUpIndex;  // -1: left as it was
        // A predicate, not a stored pointer: the scene is rebuilt for every case, so the expected
        // object has to be looked up when the check runs.
        std::function<bool(const AdmobRewardedVideo::Target&)> target;
    };
    // Refills are told apart by powerUpIndex alone, so both target references must be empty.
    const auto noTarget = [](const AdmobRewardedVideo::Target& t) { return !t.storeEntry && !t.droneButton; };
    // Drone rows expect powerUpIndex to be the drone's number and refill rows the refill's number.
    // The two item rows expect it untouched and are told apart by their store entry.
    const Case cases[] = {
        {"Drones/Showcase/Displays/Display-2/Watch", false, AdmobRewardedVideo::kDroneVideo, 2,
         [this](const AdmobRewardedVideo::Target& t) { return t.droneButton.get() == shop().droneButtons[2].get(); }},
        {"Drones/Showcase/Displays/Display-8/Watch", false, AdmobRewardedVideo::kDroneVideo, 8,
         [this](const AdmobRewardedVideo::Target& t) { return t.droneButton.get() == shop().droneButtons[8].get(); }},
        {"Store/Item-6/Watch", true, AdmobRewardedVideo::kStoreVideo, -1,
         [this](const AdmobRewardedVideo::Target& t) { return t.storeEntry.get() == hangar.items[6]; }},
        {"Store/Item-7/Watch", true, AdmobRewardedVideo::kStoreVideo, -1,
         [this](const AdmobRewardedVideo::Target& t) { return t.storeEntry.get() == hangar.items[7]; }},
        {"Store/Refill-0/Watch", true, AdmobRewardedVideo::kBoostUnit, 0, noTarget},
        {"Store/Refill-1/Watch", true, AdmobRewardedVideo::kBoostUnit, 1, noTarget},
        {"Store/Refill-2/Watch", true, AdmobRewardedVideo::kBoostUnit, 2, noTarget},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Each case starts from a fresh scene, so the row and target left by the previous video
        // cannot satisfy this one.
        rt.clear();
        load();
        open(c.storeTab ? 0 : 1);
        if (!c.storeTab) at(c.path)->parent()->setActive(true);  // that drone's display
        waitForNextVideo();
        // A marker that no case expects to be written. Display-2 must replace it with 2, while
        // Item-6 must leave it at 99.
        rewards->powerUpIndex = 99;
        tap(c.path);
        EXPECT_TRUE(ads->videoShowing());
        EXPECT_EQ(rewards->Index, c.row);
        EXPECT_EQ(rewards->powerUpIndex, c.powerUpIndex < 0 ? 99 : c.powerUpIndex);
        EXPECT_TRUE(c.target(rewards->target()));
        // The checks above run while the video is showing; it is watched to its end only after
        // them.
        watchVideo();
    }
}

}  // namespace
