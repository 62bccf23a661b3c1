// The power-up store as the player uses it: coin and gem items bought once after their
// confirmation, shortfalls on the hangar's message panel, gem packs earned by their videos
// and paid once, and every item as it was after the game is started again.
#include <gtest/gtest.h>

#include <string>

#include "scenes/menu/HangarPrices.h"
#include "tests/scenes/menu/HangarTestKit.h"

namespace {

using nebula::ItemStat;
using nebula::PlayerPreference;
using nebula::keys::kAdsWatchedForPowersRow;

// Items of the price list the tests lean on.
constexpr int kFiveHundredCoins = 0;  // weapon power 3
constexpr int kGemItem = 3;           // weapon power 6, for gems
// Read from the offer table, so the balances built on it (the price itself, one less, one more)
// stay on the right side of the limit when the price changes.
constexpr int kGemItemPrice = nebula::kItemOffers[kGemItem].price;
constexpr int kTenGems = 6;           // 1 video
constexpr int kFiftyGems = 7;         // 3 videos

class ItemStatTest : public hangartest::HangarTest {
protected:
    // The id is used as an index without a check, so it must be one of the items 0 to 7. The
    // lookup runs afresh on each call and so finds the new item after restart().
    ItemStat& stat(int id) { return *hangar.items[static_cast<std::size_t>(id)]; }
    engine::SceneObject* confirmation(int id) { return at("ConfirmItem-" + std::to_string(id)); }
    // Gives nullptr once the part has left the scene; the tests on finished video packs rely on
    // that.
    engine::SceneObject* part(int id, const std::string& path) {
        return at("Store/Item-" + std::to_string(id) + "/" + path);
    }
    std::string count(int id) { return textOf(part(id, "Count")); }
    // The store reopened after a restart: the saved progress is all that is left.
    void restart() {
        // Clearing the runtime keeps the preferences, so load() builds the new scene from what was
        // saved.
        rt.clear();
        PlayerPreference::ResetForTests();
        load();
        openStore();
    }
    void watchFor(int id) {
        // The wait comes before the tap, so calls can follow one another directly; a pack of three
        // videos takes three calls.
        waitForNextVideo();
        tap(part(id, "Watch"));
        watchVideo();
    }
};

TEST_F(ItemStatTest, AFiveHundredCoinItemIsBoughtOnceAfterItsConfirmation) {
    // Exactly the price: 500 is enough here, while the next test shows that 499 is not.
    setCoins(500);
    load();
    openStore();
    EXPECT_TRUE(shown(part(kFiveHundredCoins, "Price")));
    EXPECT_FALSE(shown(part(kFiveHundredCoins, "Done")));
    tap(item(kFiveHundredCoins));
    ASSERT_TRUE(shown(confirmation(kFiveHundredCoins)));
    // The tap on the item only asks; the coins go with the Yes below.
    EXPECT_EQ(coins(), 500);
    tap("ConfirmItem-0/Panel/Yes");
    EXPECT_FALSE(shown(confirmation(kFiveHundredCoins)));
    EXPECT_EQ(coins(), 0);
    // For a bought item the row holds 1 as its mark; for a video pack the same row counts the
    // videos watched.
    EXPECT_EQ(saved(kAdsWatchedForPowersRow, kFiveHundredCoins), 1);
    EXPECT_TRUE(stat(kFiveHundredCoins).isPurchased);
    EXPECT_FALSE(shown(part(kFiveHundredCoins, "Price")));
    EXPECT_TRUE(shown(part(kFiveHundredCoins, "Done")));
    EXPECT_EQ(rt.prefs().getInt(nebula::keys::kCoinPowerPurchased.name, 0), 1);
    EXPECT_FALSE(rt.prefs().dirty());  // flushed with the purchase

    // A second tap, with money to spare, does nothing.
    setCoins(5000);
    tap(item(kFiveHundredCoins));
    EXPECT_FALSE(shown(confirmation(kFiveHundredCoins)));
    EXPECT_FALSE(shown(shop().NotEnoughCoinsScreen));
    // Called directly, past the tap and the confirmation, so the purchase itself has to refuse an
    // item already owned.
    stat(kFiveHundredCoins).PurchasePower();
    EXPECT_EQ(coins(), 5000);
    EXPECT_EQ(saved(kAdsWatchedForPowersRow, kFiveHundredCoins), 1);

    restart();
    EXPECT_TRUE(stat(kFiveHundredCoins).isPurchased);
    EXPECT_FALSE(shown(part(kFiveHundredCoins, "Price")));
    EXPECT_TRUE(shown(part(kFiveHundredCoins, "Done")));
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ItemStatTest, AShortBalanceIsNamedOnTheHangarsMessagePanelAndNothingIsPaid) {
    struct Case {
        int id, coins, gems;
        const char* message;
    };
    // Each case is one short in the item's own currency and rich in the other, so the message
    // shows which balance was compared.
    const Case cases[] = {
        {kFiveHundredCoins, 499, 1000, "NOT ENOUGH COINS TO GET POWER"},
        {kGemItem, 100000, kGemItemPrice - 1, "NOT ENOUGH GEMS TO GET POWER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        rt.clear();
        // Preferences outlive rt.clear(); without this the second case would start on the first
        // one's saved progress.
        rt.prefs().deleteAll();
        PlayerPreference::ResetForTests();
        setCoins(c.coins);
        setGems(c.gems);
        load();
        openStore();
        tap(item(c.id));
        EXPECT_FALSE(shown(confirmation(c.id)));
        ASSERT_TRUE(shown(shop().NotEnoughCoinsScreen));
        EXPECT_EQ(textOf(shop().NotEnoughCoinsText), c.message);
        tap("Message/Panel/Ok");
        EXPECT_EQ(coins(), c.coins);
        EXPECT_EQ(gems(), c.gems);
        EXPECT_EQ(saved(kAdsWatchedForPowersRow, c.id), 0);
        EXPECT_EQ(log.errorCount(), 0) << errors();
    }
}

TEST_F(ItemStatTest, AGemItemIsPaidInGemsAndAConfirmationAfterTheBalanceFellStaysOpen) {
    setGems(kGemItemPrice);
    load();
    openStore();
    tap(item(kGemItem));
    ASSERT_TRUE(shown(confirmation(kGemItem)));
    // The balance drops while the question is open, so Yes has to compare it again and not rely on
    // the check made at the tap.
    setGems(kGemItemPrice - 1);
    tap("ConfirmItem-3/Panel/Yes");
    EXPECT_TRUE(shown(confirmation(kGemItem)));
    EXPECT_EQ(gems(), kGemItemPrice - 1);
    EXPECT_EQ(saved(kAdsWatchedForPowersRow, kGemItem), 0);
    tap("ConfirmItem-3/Panel/No");
    EXPECT_FALSE(shown(confirmation(kGemItem)));

    // One gem over the price: the 1 left at the end shows that the price was subtracted, not the
    // balance emptied.
    setGems(kGemItemPrice + 1);
    tap(item(kGemItem));
    tap("ConfirmItem-3/Panel/Yes");
    EXPECT_EQ(gems(), 1);
    EXPECT_EQ(saved(kAdsWatchedForPowersRow, kGemItem), 1);
    // The fallback of -1 tells a key never written from a stored 0.
    EXPECT_EQ(rt.prefs().getInt(nebula::keys::kCoinPowerPurchased.name, -1), -1);  // coin purchases only
    EXPECT_TRUE(shown(part(kGemItem, "Done")));
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ItemStatTest, TheFiftyGemPackCountsItsVideosAndPaysOnceAcrossARestart) {
    setGems(0);
    load();
    openStore();
    // The label is the price less the videos watched: 3 - 0 here, then 3 - 1 = 2 and 3 - 2 = 1.
    EXPECT_EQ(count(kFiftyGems), "3 VIDEO AD");
    watchFor(kFiftyGems);
    EXPECT_EQ(saved(kAdsWatchedForPowersRow, kFiftyGems), 1);
    EXPECT_EQ(count(kFiftyGems), "2 VIDEO AD");
    // Left and started again between two videos: the label still counts what is left.
    restart();
    EXPECT_EQ(count(kFiftyGems), "2 VIDEO AD");
    watchFor(kFiftyGems);
    EXPECT_EQ(count(kFiftyGems), "1 VIDEO AD");
    // Two of three videos pay nothing; the whole 50 comes with the third.
    EXPECT_EQ(gems(), 0);
    watchFor(kFiftyGems);
    EXPECT_EQ(saved(kAdsWatchedForPowersRow, kFiftyGems), 3);
    EXPECT_EQ(gems(), 50);
    EXPECT_TRUE(stat(kFiftyGems).isPurchased);
    // The offer is over: its count, video symbols and button go.
    EXPECT_FALSE(shown(part(kFiftyGems, "Count")));
    EXPECT_FALSE(shown(part(kFiftyGems, "VideoIcon")));
    EXPECT_TRUE(shown(part(kFiftyGems, "Done")));
    // The button is removed, not just hidden, and the lookup finds it gone only after another
    // frame.
    frames(1);
    EXPECT_EQ(part(kFiftyGems, "Watch"), nullptr);

    // The scene is built anew, so the item has to recognise the saved 3 of 3 and clear its offer
    // again without paying.
    restart();
    EXPECT_EQ(gems(), 50);
    EXPECT_TRUE(stat(kFiftyGems).isPurchased);
    EXPECT_FALSE(shown(part(kFiftyGems, "Count")));
    EXPECT_TRUE(shown(part(kFiftyGems, "Done")));
    frames(1);
    EXPECT_EQ(part(kFiftyGems, "Watch"), nullptr);
    // Called again for the earned item, it pays nothing more.
    stat(kFiftyGems).PurchasePower();
    EXPECT_EQ(gems(), 50);
    EXPECT_TRUE(otherErrors().empty()) << otherErrorText();
}

TEST_F(ItemStatTest, TheTenGemPackOfOneVideoKeepsItsLabel) {
    // Starting from 2 makes the result 12, which shows the ten gems are added to the balance.
    setGems(2);
    load();
    openStore();
    // The rest holds only for a pack that a single video completes.
    ASSERT_EQ(stat(kTenGems).price, 1);
    const std::string label = count(kTenGems);
    watchFor(kTenGems);
    EXPECT_EQ(gems(), 12);
    EXPECT_EQ(saved(kAdsWatchedForPowersRow, kTenGems), 1);
    // Below 2 the label stays; the video symbols go.
    EXPECT_TRUE(shown(part(kTenGems, "Count")));
    EXPECT_EQ(count(kTenGems), label);
    EXPECT_FALSE(shown(part(kTenGems, "VideoIcon")));
    EXPECT_FALSE(shown(stat(kTenGems).adImage));
    frames(1);
    EXPECT_EQ(part(kTenGems, "Watch"), nullptr);
    EXPECT_TRUE(otherErrors().empty()) << otherErrorText();
}

TEST_F(ItemStatTest, AVideoItemsTapAndACountPastThePriceChangeNothing) {
    // A count of 5 is past the price of 3: the item is not taken as earned, and its label shows
    // the full 3, not 3 - 5 = -2.
    setSaved(kAdsWatchedForPowersRow, kFiftyGems, 5);
    setGems(0);
    load();
    openStore();
    EXPECT_FALSE(stat(kFiftyGems).isPurchased);
    tap(item(kFiftyGems));
    EXPECT_FALSE(shown(shop().NotEnoughCoinsScreen));
    stat(kFiftyGems).PurchasePower();
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(count(kFiftyGems), "3 VIDEO AD");
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ItemStatTest, AnItemOutsideTheRowIsNamedAndLeftAlone) {
    load();
    openStore();
    ItemStat& bad = stat(kFiveHundredCoins);
    // The first number past the last item. stat() goes by position, so the reference still means
    // the first item.
    bad.ID = 8;
    // More than the item's 500, so an unchanged balance cannot come from a shortfall.
    setCoins(1000);
    bad.OnPurchasePower();
    bad.PurchasePower();
    EXPECT_TRUE(log.contains("Power item 8 is not one of the items 0 to 7."));
    EXPECT_EQ(coins(), 1000);
    EXPECT_FALSE(shown(confirmation(kFiveHundredCoins)));
}

}  // namespace
