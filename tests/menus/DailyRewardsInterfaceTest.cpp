// The daily-rewards panel as a player meets it: the menu opens it by itself one second in when
// a day can be claimed, a tap on Claim pays what the day's row says, the views, countdown and
// counters follow, and the days to come, missed days, the end of the list, a day that pays
// nothing, the clock moved back, a missing timer, the 2x video and the test buttons behave.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "platform/ui/Button.h"
#include "tests/menus/DailyRewardsTestKit.h"

namespace {

using dailytest::hours;
using dailytest::kStart;
using nebula::DailyRewardItem;
namespace keys = nebula::keys;

// Drives the daily-rewards panel through the menu scene and checks what a player sees against what
// is stored. The kit builds the scene, moves the clock and taps buttons; a test sets up stored
// claims or makes a first claim, visits at a chosen time, then compares wallet, message, day
// views, countdown and saved keys. Saved preferences carry over from one visit to the next, which
// is how a claim on one visit decides what a later one offers. The wallet starts at 100 coins and
// 10 gems, and day 1 pays 500 and 5.
class DailyRewardsPanel : public dailytest::DailyKit {
protected:
    // The first visit of a new player, claiming day 1; the claim's moment is returned.
    engine::WallTime claimFirstDay() {
        // The message has to be closed as well, so the claim is finished when the time is handed
        // back. Callers add hours to that time to place the next visit.
        visit(0);
        EXPECT_TRUE(panelOpen());
        tap(dailytest::kClaim);
        tap(dailytest::kRewardOk);
        return claimedAt();
    }
    // Tells whether the sound is playing now, so it must be asked soon after the panel opens. A
    // missing manager or source gives false instead of a crash.
    bool menuSoundPlayed() {
        auto* gm = nebula::GameManager::instance.get();
        return gm && gm->audioManager && gm->audioManager->dailyRewardsPanel &&
               gm->audioManager->dailyRewardsPanel->isPlaying();
    }
    bool claimSoundPlayed() { return canvas.root->getComponent<engine::AudioSource>()->isPlaying(); }
    // The position is a zero-based index into ImageFader, not a day number: claiming day 1 turns
    // off position 0, claiming day 30 turns off position 9.
    bool faderShown(int position) { return daily().ImageFader[static_cast<std::size_t>(position)]->activeSelf(); }
};

TEST_F(DailyRewardsPanel, AFirstVisitOpensTheFirstDayAndAClaimPaysIt) {
    visit(0);
    EXPECT_TRUE(panelOpen()) << "the menu's check one second in opened it";
    EXPECT_TRUE(menuSoundPlayed());
    EXPECT_TRUE(daily().readyToClaim);
    EXPECT_EQ(timeDue(), "You can claim your reward!");
    // An empty answer from problem() means the button can be tapped; otherwise it holds the reason
    // why not.
    EXPECT_EQ(problem(dailytest::kClaim), "");
    EXPECT_EQ(daysIn(DailyRewardItem::Available), std::vector<int>{1});
    EXPECT_TRUE(daysIn(DailyRewardItem::Claimed).empty());
    EXPECT_EQ(text(daily().coinsText.get()), "100");
    EXPECT_EQ(text(daily().gemsText.get()), "10");

    tap(dailytest::kClaim);
    // 100 + 500 coins and 10 + 5 gems.
    EXPECT_EQ(coins(), 600);
    EXPECT_EQ(gems(), 15);
    EXPECT_EQ(message(), "YOU GOT 500 COINS AND 5 GEMS");
    // coins_text shows the separate counter kept under kNewLevelReward, while coinsText, checked
    // below, shows the wallet.
    EXPECT_EQ(text(daily().coins_text.get()), "100");
    EXPECT_EQ(stored(keys::kNewLevelReward), 100);
    EXPECT_EQ(stored(keys::kLastReward), 1);
    EXPECT_EQ(stored(keys::kMyRewardKey), 500);
    EXPECT_TRUE(claimSoundPlayed());
    EXPECT_EQ(problem(dailytest::kRewardOk), "") << "the reward message is up";
    EXPECT_FALSE(faderShown(0));
    EXPECT_TRUE(faderShown(1));
    EXPECT_EQ(text(daily().coinsText.get()), "600");
    EXPECT_EQ(text(daily().gemsText.get()), "15");

    tap(dailytest::kRewardOk);
    EXPECT_NE(problem(dailytest::kRewardOk), "");
    EXPECT_FALSE(daily().readyToClaim);
    EXPECT_NE(problem(dailytest::kClaim).find("hidden"), std::string::npos) << problem(dailytest::kClaim);
    // The countdown to the next claim starts from a full day as soon as this one is made.
    EXPECT_EQ(timeDue(), "23:59:59");
    EXPECT_EQ(daysIn(DailyRewardItem::Claimed), std::vector<int>{1});
    EXPECT_TRUE(daysIn(DailyRewardItem::Available).empty());
    EXPECT_TRUE(panel.days[0]->tick->activeSelf());
    EXPECT_FALSE(panel.days[0]->highlight->activeSelf());
    EXPECT_EQ(border(), 0);
    EXPECT_TRUE(dailyErrors().empty()) << errors();
}

TEST_F(DailyRewardsPanel, TheSecondDayShowsAndDoublesTheCounter) {
    const engine::WallTime claimed = claimFirstDay();
    visitAt(claimed + hours(24));
    EXPECT_TRUE(panelOpen());
    EXPECT_EQ(daysIn(DailyRewardItem::Available), std::vector<int>{2});
    EXPECT_EQ(daysIn(DailyRewardItem::Claimed), std::vector<int>{1});
    EXPECT_EQ(border(), 2) << "the timer highlights the next day";

    tap(dailytest::kClaim);
    // 600 + 1000 coins and 15 + 7 gems, on top of what day 1 left.
    EXPECT_EQ(coins(), 1600);
    EXPECT_EQ(gems(), 22);
    EXPECT_EQ(message(), "YOU GOT 1000 COINS AND 7 GEMS");
    // The text and the stored counter part ways on day 2: 400 is shown while 500 is saved, so both
    // are checked.
    EXPECT_EQ(text(daily().coins_text.get()), "400");
    EXPECT_EQ(stored(keys::kNewLevelReward), 500);
    EXPECT_EQ(stored(keys::kLastReward), 2);
    // The running total of claimed coins: 500 + 1000.
    EXPECT_EQ(stored(keys::kMyRewardKey), 1500);
    EXPECT_EQ(border(), 0) << "a claim clears the highlights";
    EXPECT_NE(problem(dailytest::kDouble), "") << "the 2x video doubles day 1 only";
    EXPECT_TRUE(dailyErrors().empty()) << errors();
}

// A visit some hours after a claim of day 1.
struct Return {
    const char* name;
    double hoursAfter;
    // Stands for three things that must agree: the panel opens by itself, a reward is ready, and
    // the claim button can be tapped.
    bool opens;
    std::vector<int> available;
    std::vector<int> claimed;
    const char* timeDue;
};

// googletest finds this by the type's namespace and prints the row's name in a failure instead of
// its raw bytes, so it has to stay beside Return.
void PrintTo(const Return& r, std::ostream* os) { *os << r.name; }

class DailyRewardsReturn : public DailyRewardsPanel, public ::testing::WithParamInterface<Return> {};

TEST_P(DailyRewardsReturn, OffersWhatTheTimeSinceTheClaimAllows) {
    const Return& r = GetParam();
    const engine::WallTime claimed = claimFirstDay();
    const int coinsBefore = coins();
    // The claim's moment is the base, not the start of the first visit, so the hours are exact.
    visitAt(claimed + hours(r.hoursAfter));
    EXPECT_EQ(panelOpen(), r.opens);
    EXPECT_EQ(daily().readyToClaim, r.opens);
    EXPECT_EQ(problem(dailytest::kClaim).empty(), r.opens);
    EXPECT_EQ(daysIn(DailyRewardItem::Available), r.available);
    EXPECT_EQ(daysIn(DailyRewardItem::Claimed), r.claimed);
    EXPECT_EQ(timeDue(), r.timeDue);
    EXPECT_EQ(coins(), coinsBefore) << "nothing is paid before a claim";
    EXPECT_TRUE(dailyErrors().empty()) << errors();
}

// The visit runs for a little over a second before it is checked, so after 23 hours the hour left
// reads 00:59:58. Day 2 is offered from 24 h and still at 47.9 h; at 49 h it has lapsed and day 1
// returns with no day ticked.
INSTANTIATE_TEST_SUITE_P(Table, DailyRewardsReturn,
                         ::testing::Values(Return{"TwentyThreeHours", 23, false, {}, {1}, "00:59:58"},
                                           Return{"ADay", 24, true, {2}, {1}, "You can claim your reward!"},
                                           Return{"AlmostTwoDays", 47.9, true, {2}, {1}, "You can claim your reward!"},
                                           // A day missed: the cycle starts again and the old tick goes.
                                           Return{"FortyNineHours", 49, true, {1}, {}, "You can claim your reward!"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyRewardsPanel, TheCountdownRunsOutWhileTheMenuIsOpen) {
    const engine::WallTime claimed = claimFirstDay();
    visitAt(claimed + hours(24) - std::chrono::seconds(5));
    EXPECT_FALSE(panelOpen());
    EXPECT_EQ(timeDue(), "00:00:03");
    // Between 3 and 4 s are left at this point, so four more seconds take the timer past zero.
    seconds(4);
    EXPECT_TRUE(daily().readyToClaim);
    EXPECT_EQ(timeDue(), "You can claim your reward!");
    EXPECT_EQ(daysIn(DailyRewardItem::Available), std::vector<int>{2});
    EXPECT_FALSE(panelOpen()) << "the menu checks once, one second in";
    menu->OnPressDailyRewards();  // the home screen's button
    frames(1);
    tap(dailytest::kClaim);
    EXPECT_EQ(stored(keys::kLastReward), 2);
    EXPECT_EQ(coins(), 1600);
}

TEST_F(DailyRewardsPanel, TheLastDayOfTheListPaysAndTheNextDayIsTheFirst) {
    // Day 29 was claimed 24 hours before the clock's start, which makes day 30 the one on offer.
    storeClaim(-24, 29);
    rt.prefs().setInt(keys::kNewLevelReward.name, 10);
    visit(0);
    EXPECT_EQ(daysIn(DailyRewardItem::Available), std::vector<int>{30});
    EXPECT_EQ(border(), 30);
    tap(dailytest::kClaim);
    EXPECT_EQ(coins(), 100 + 10000);
    EXPECT_EQ(gems(), 10 + 50);
    EXPECT_EQ(message(), "YOU GOT 10000 COINS AND 50 GEMS");
    // Here the text shows 10, the counter's value before the claim, while 1520 is what gets saved.
    EXPECT_EQ(text(daily().coins_text.get()), "10");
    EXPECT_EQ(stored(keys::kNewLevelReward), 1520);
    EXPECT_FALSE(faderShown(9));
    EXPECT_EQ(stored(keys::kMyRewardKey), 10000);

    visitAt(claimedAt() + hours(24));
    EXPECT_TRUE(panelOpen());
    // The list has 30 days, so the day after the last one is day 1 again, and its claim stores 1
    // rather than 31.
    EXPECT_EQ(daysIn(DailyRewardItem::Available), std::vector<int>{1});
    tap(dailytest::kClaim);
    EXPECT_EQ(stored(keys::kLastReward), 1);
    EXPECT_EQ(message(), "YOU GOT 500 COINS AND 5 GEMS");
    EXPECT_TRUE(dailyErrors().empty()) << errors();
}

TEST_F(DailyRewardsPanel, ADayThatPaysNothingPlaysTheSoundAndOpensTheMessageOnly) {
    storeClaim(-24, 5);
    rt.prefs().setInt(keys::kNewLevelReward.name, 40);
    visit(0);
    EXPECT_EQ(daysIn(DailyRewardItem::Available), std::vector<int>{6});
    // Kept from before the claim, since the test is that the text does not change, not what it
    // says.
    const std::string before = message();
    tap(dailytest::kClaim);
    EXPECT_TRUE(claimSoundPlayed());
    EXPECT_EQ(problem(dailytest::kRewardOk), "");
    EXPECT_EQ(coins(), 100);
    EXPECT_EQ(gems(), 10);
    EXPECT_EQ(message(), before);
    EXPECT_EQ(before.find("YOU GOT"), std::string::npos) << "the message promises nothing";
    EXPECT_EQ(stored(keys::kNewLevelReward), 40);
    EXPECT_EQ(stored(keys::kMyRewardKey), 0);
    // The day counts as claimed although it paid nothing, so the cycle moves on past it.
    EXPECT_EQ(stored(keys::kLastReward), 6);
    EXPECT_EQ(border(), 0);
    EXPECT_NE(problem(dailytest::kDouble), "");
    // The sparkles of the days to come stay; those of days 1 to 5 went with their claims.
    for (int p : {6, 8, 9}) EXPECT_TRUE(faderShown(p)) << p;
    for (int p : {0, 1, 2, 3, 4}) EXPECT_FALSE(faderShown(p)) << p;
    EXPECT_TRUE(dailyErrors().empty()) << errors();
}

TEST_F(DailyRewardsPanel, AClaimWithNothingAvailablePaysNothing) {
    claimFirstDay();
    EXPECT_NE(problem(dailytest::kClaim).find("hidden"), std::string::npos) << "no finger reaches it";
    // Calls the handler directly, past the hidden button, to show that the handler itself refuses
    // a second claim and leaves wallet, total and day alone.
    daily().Claim_Button();  // and if one did
    EXPECT_EQ(log.count("Error! The player is trying to claim the same reward twice."), 1);
    EXPECT_EQ(coins(), 600);
    EXPECT_EQ(gems(), 15);
    EXPECT_EQ(stored(keys::kMyRewardKey), 500);
    EXPECT_EQ(stored(keys::kLastReward), 1);
    EXPECT_FALSE(daily().readyToClaim);
}

TEST_F(DailyRewardsPanel, AClockMovedBackGrantsNothingAndCountsFromNow) {
    storeClaim(48, 3);  // the last claim is two days "after" the device's clock
    visit(0);
    EXPECT_FALSE(panelOpen());
    EXPECT_FALSE(daily().readyToClaim);
    EXPECT_EQ(daysIn(DailyRewardItem::Claimed), (std::vector<int>{1, 2, 3}));
    // A full day less the second or so the visit has run. Counted from the stored claim, two days
    // ahead, the wait would have been about 72 hours.
    EXPECT_EQ(timeDue(), "23:59:58");
    EXPECT_EQ(coins(), 100);
    // One warning for the whole visit, not one per frame.
    EXPECT_EQ(log.lines(engine::LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(dailyErrors().empty()) << errors();
}

TEST_F(DailyRewardsPanel, WithoutTheTaggedTimerThePanelStaysInert) {
    // The check one second in has no timer to ask, so the panel does not open by itself; the home
    // screen's button still opens it below.
    visit(0, {.timer = false});
    EXPECT_FALSE(panelOpen());
    EXPECT_FALSE(daily().readyToClaim);
    EXPECT_EQ(log.count("No object tagged Daily_Rewards carries a daily-rewards timer; the daily rewards panel stays "
                        "inert."),
              1);
    menu->OnPressDailyRewards();
    frames(2);
    EXPECT_TRUE(panelOpen());
    EXPECT_NE(problem(dailytest::kClaim).find("hidden"), std::string::npos);
    // The three handlers are called with no timer behind them and must neither pay nor store
    // anything.
    daily().Claim_Button();
    daily().Advanced_One_Day();
    daily().Reset_All_Values();
    EXPECT_EQ(coins(), 100);
    EXPECT_FALSE(rt.prefs().hasKey(keys::kLastReward.name));
    // The grid still shows what each day would pay.
    EXPECT_EQ(text(panel.days[0]->amountText.get()), "500");
    EXPECT_EQ(daysIn(DailyRewardItem::Available).size(), 0u);
    tap(dailytest::kBack);
    EXPECT_FALSE(panelOpen());
}

TEST_F(DailyRewardsPanel, BeforeTheTimerStartsNothingCountsAsReady) {
    // build() instead of visit(), because the timer has to be switched off before any frame runs.
    build(0);
    timer->setEnabled(false);  // its first frame, and so its initialised event, has not come
    // 66 frames are 1.1 s, just past the menu's check at one second.
    frames(66);
    EXPECT_EQ(timer->availableReward, 1) << "the panel's refresh did ask the timer";
    EXPECT_FALSE(daily().initialized());
    EXPECT_FALSE(daily().readyToClaim);
    EXPECT_FALSE(panelOpen());
    EXPECT_FALSE(panel.claim->object().activeSelf());
    daily().Claim_Button();
    EXPECT_EQ(coins(), 100);
    EXPECT_FALSE(rt.prefs().hasKey(keys::kLastReward.name));

    timer->setEnabled(true);
    frames(1);
    // One frame after being switched on, the timer has started and told the panel, which then
    // offers the claim.
    EXPECT_TRUE(daily().initialized());
    EXPECT_TRUE(daily().readyToClaim);
    EXPECT_TRUE(panel.claim->object().activeSelf());
}

TEST_F(DailyRewardsPanel, APanelMadeAfterTheTimerStartedStillStarts) {
    // Drops the kit's scene so the order can be turned round: the timer starts and runs three
    // frames before a panel exists to hear of it.
    rt.clear();
    engine::WallClock::of(rt).startAt(kStart);
    nebula::DailyRewardsTimer* early = nullptr;
    {
        // The braces end the scope, and with it the build, before the first frame is run.
        nebula::BuildScope scope(rt);
        early = &nebula::buildDailyRewardsTimer(rt);
    }
    frames(3);
    ASSERT_TRUE(early->initialized());
    auto late = nebula::buildDailyRewardsCanvas(rt);
    {
        nebula::BuildScope scope(rt);
        // The old panel went with the cleared scene, so the kit's panel is replaced before the
        // checks below read it.
        panel = nebula::buildDailyRewardsPanel(rt, *late.root, early);
    }
    frames(1);
    EXPECT_TRUE(panel.daily->initialized());
    EXPECT_TRUE(panel.daily->readyToClaim);
    EXPECT_EQ(daysIn(DailyRewardItem::Available), std::vector<int>{1});
}

TEST_F(DailyRewardsPanel, TheTotalAddsTheListsAmountAndStopsAtTheLargestInt) {
    build(0);
    timer->rewards[0].reward = 77;  // the list's amount, not what the day pays
    frames(66);
    tap(dailytest::kClaim);
    EXPECT_EQ(stored(keys::kMyRewardKey), 77);
    EXPECT_EQ(coins(), 600) << "the wallet follows the panel's own table";

    // Day 2 pays 1000 but there is room for 100, so a plain sum would overflow.
    rt.prefs().setInt(keys::kMyRewardKey.name, INT_MAX - 100);
    visitAt(claimedAt() + hours(24));
    tap(dailytest::kClaim);
    EXPECT_EQ(stored(keys::kMyRewardKey), INT_MAX);
}

TEST_F(DailyRewardsPanel, TheCounterStopsAtTheLargestIntInsteadOfWrapping) {
    // Day 1 adds 100 to the counter and there is room for 50. Counter and text both stop at the
    // largest int, and the wallet is paid as usual.
    rt.prefs().setInt(keys::kNewLevelReward.name, INT_MAX - 50);
    visit(0);
    tap(dailytest::kClaim);
    EXPECT_EQ(stored(keys::kNewLevelReward), INT_MAX);
    EXPECT_EQ(text(daily().coins_text.get()), std::to_string(INT_MAX));
    EXPECT_EQ(coins(), 600);
}

TEST_F(DailyRewardsPanel, TheVideoDoublesTheFirstDayOnce) {
    visit(0);
    tap(dailytest::kClaim);
    ASSERT_EQ(problem(dailytest::kDouble), "");
    tap(dailytest::kDouble);
    ASSERT_TRUE(ads->videoShowing());
    EXPECT_FALSE(panel.doubleReward->interactable) << "the offer is taken once the video plays";
    seconds(5);
    tap(dailytest::kVideoClose);  // the report lands in the frame after the close
    // The video pays day 1 a second time: 600 + 500 coins and 15 + 5 gems. The message gives the
    // doubled reward, 1000 and 10, not the second payment.
    EXPECT_EQ(coins(), 1100);
    EXPECT_EQ(gems(), 20);
    EXPECT_EQ(message(), "YOU GOT 1000 COINS AND 10 GEMS");
    EXPECT_NE(problem(dailytest::kDouble), "") << "no second video in the moment before it goes";
    seconds(0.3);
    EXPECT_FALSE(panel.doubleReward->object().activeSelf());
    EXPECT_EQ(stored(keys::kLastReward), 1);
    EXPECT_EQ(stored(keys::kMyRewardKey), 500) << "the video is no claim";
    EXPECT_TRUE(dailyErrors().empty()) << errors();
}

TEST_F(DailyRewardsPanel, TheVideoOfferWaitsForAVideoAndNeedsTheService) {
    visit(0, {.ads = false});
    tap(dailytest::kClaim);
    EXPECT_NE(problem(dailytest::kDouble), "") << "no ads on this device: no 2x button";
    EXPECT_EQ(coins(), 600);

    // With the claim time gone the next scene offers day 1 again, which the 2x offer needs since
    // it covers no other day.
    rt.prefs().deleteKey(keys::kLastRewardTime.name);
    build(0);
    // Installed after build() and before the first frame, so the scene runs with a service that
    // has no video ready at the start.
    ads = std::make_shared<engine::DesktopAdService>(rt, engine::DesktopAdSettings{.startReady = false});
    engine::AdService::install(rt, ads);
    frames(66);
    tap(dailytest::kClaim);
    tap(dailytest::kDouble);
    EXPECT_FALSE(ads->videoShowing());
    EXPECT_TRUE(panel.doubleReward->interactable) << "no video yet: the offer stays";
    // Long enough for the service to have a video, so the same button that did nothing before now
    // plays one.
    seconds(3.1);
    tap(dailytest::kDouble);
    EXPECT_TRUE(ads->videoShowing());
}

TEST_F(DailyRewardsPanel, TheTestPanelShowsOnlyWhenAskedForAndMovesTheClock) {
    visit(0);
    EXPECT_NE(problem(dailytest::kAdvance).find("hidden"), std::string::npos);

    // Forgets when the claim was made, so the visit with the test panel starts from a day that can
    // be claimed.
    rt.prefs().deleteKey(keys::kLastRewardTime.name);
    visit(0, {.debug = true});
    tap(dailytest::kClaim);
    tap(dailytest::kRewardOk);
    EXPECT_FALSE(daily().readyToClaim);
    tap(dailytest::kAdvance);
    EXPECT_TRUE(daily().readyToClaim);
    EXPECT_EQ(daysIn(DailyRewardItem::Available), std::vector<int>{2});
    tap(dailytest::kClaim);
    EXPECT_EQ(stored(keys::kLastReward), 2);
    // The step is stored in hours and stays after the claim; the clock itself was not touched.
    EXPECT_EQ(stored(keys::kDebugTime), 24);
    tap(dailytest::kRewardOk);

    tap(dailytest::kReset);
    EXPECT_FALSE(rt.prefs().hasKey(keys::kLastReward.name));
    EXPECT_FALSE(rt.prefs().hasKey(keys::kDebugTime.name));
    // The timer holds the offset in memory as well as in the preferences, so the reset has to
    // clear both.
    EXPECT_EQ(timer->debugTime, engine::WallTicks::zero());
    frames(1);
    EXPECT_TRUE(daily().readyToClaim) << "a new cycle is ready at once";
    EXPECT_EQ(daysIn(DailyRewardItem::Available), std::vector<int>{1});
    EXPECT_TRUE(daysIn(DailyRewardItem::Claimed).empty());
    EXPECT_TRUE(dailyErrors().empty()) << errors();
}

TEST_F(DailyRewardsPanel, BackClosesThePanelAndItOpensAgainFromTheMenu) {
    visit(0);
    tap(dailytest::kBack);
    EXPECT_FALSE(panelOpen());
    EXPECT_TRUE(daily().readyToClaim) << "the component stays awake behind the closed panel";
    // The reward was left unclaimed when the panel closed, and it is still there to be paid on
    // reopening.
    menu->OnPressDailyRewards();
    frames(1);
    tap(dailytest::kClaim);
    EXPECT_EQ(coins(), 600);
    EXPECT_EQ(stored(keys::kMyRewardKey), 500) << "the panel's total listens again once shown";
}

}  // namespace
