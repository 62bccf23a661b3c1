/*
 * Shows the daily rewards, counts down to the next claim and pays out what is claimed. The panel
 * listens to a DailyRewardsTimer: its initialise event starts a per-frame tick, and its claim
 * event leads to OnClaimPrize, which pays the wallet and updates the saved counter. UpdateUI
 * derives each day's look and the claim button from the timer, while CheckTimeDifference writes
 * the countdown and calls UpdateUI once the time is up. Nothing can be claimed until initialized_
 * is set.
 */
#include "menus/DailyRewardsInterface.h"

#include <iterator>
#include <string>
#include <utility>

#include "core/PlayerPreference.h"
#include "core/SceneRefs.h"
#include "core/PrefsKeys.h"
#include "menus/DailyRewardItem.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdmobRewardedVideo.h"
#include "services/DailyRewardsSetup.h"

namespace nebula {

namespace {

// What a paying day does besides the wallet (which kDailyPay holds): the overlay it hides,
// what the counter label shows and what "newLevelReward" becomes, N being the stored value.
struct DayBonus {
    int day;
    int fader;     // ImageFader position
    int shownAdd;  // the label shows N + this
    int storeAdd;  // "newLevelReward" becomes 2N + this
};
// With 100 stored, day 2 shows 100 + 300 = 400 and stores 2 * 100 + 300 = 500. From day 3 on, the
// label shows the stored value unchanged.
constexpr DayBonus kDayBonus[] = {
    {1, 0, 100, 100}, {2, 1, 300, 300}, {3, 2, 0, 500},   {4, 3, 0, 800},
    {5, 4, 0, 1000},  {7, 6, 0, 1500},  {15, 8, 0, 1500}, {30, 9, 0, 1500},
};

// Every paying day has its bonus row and no other day has one.
constexpr bool bonusFollowsPay() {
    // Equal lengths plus a match for every paying day leave no room for an extra row, provided
    // kDailyPay lists no day twice.
    if (std::size(kDayBonus) != std::size(kDailyPay)) return false;
    for (const DailyPay& pay : kDailyPay) {
        bool found = false;
        for (const DayBonus& bonus : kDayBonus) found = found || bonus.day == pay.day;
        if (!found) return false;
    }
    return true;
}
static_assert(bonusFollowsPay(), "each day of kDailyPay needs its row in kDayBonus");

// Null for a day without a row, such as day 6.
const DayBonus* bonusOf(int day) {
    for (const DayBonus& bonus : kDayBonus)
        if (bonus.day == day) return &bonus;
    return nullptr;
}

}  // namespace

// Day 15 gives 8; a day that pays nothing gives -1, which must not be used as an index.
int DailyRewardsInterface::ImageFaderOf(int day) {
    const DayBonus* bonus = bonusOf(day);
    return bonus ? bonus->fader : -1;
}

// ------------------------------------------------------------ lifecycle

void DailyRewardsInterface::onCreate() { FindTimer(); }

// Keeps a timer that is already assigned and searches only when there is none, so repeated calls
// are cheap.
bool DailyRewardsInterface::FindTimer() {
    if (!dailyRewards) dailyRewards = DailyRewardsTimer::FindTagged(runtime());
    return static_cast<bool>(dailyRewards);
}

// Does nothing while no timer is known; onStart tries again after a second search.
void DailyRewardsInterface::onEnable() { Subscribe(); }

void DailyRewardsInterface::onStart() {
    // A timer made later in the same frame is found here; without one the panel stays inert.
    if (!FindTimer() && !reportedMissingTimer_) {
        reportedMissingTimer_ = true;
        engine::logError(std::string("No object tagged ") + DailyRewardsTimer::kTag +
                         " carries a daily-rewards timer; the daily rewards panel stays inert.");
    }
    Subscribe();
    // The rows must exist before UpdateUI walks them. Subscribing may already have delivered the
    // initialise event while there were none, so the UpdateUI at the end is what gives them their
    // first look.
    InitializeDailyRewardsUI();
    if (panelDebug) panelDebug->setActive(isDebug);
    UpdateUI();
}

// Enabling the panel again subscribes anew, and the replayed initialise event then restarts the
// tick that is stopped here.
void DailyRewardsInterface::onDisable() {
    Unsubscribe();
    stopRoutine(tick_);
}

void DailyRewardsInterface::Subscribe() {
    DailyRewardsTimer* timer = dailyRewards.get();
    // Both onEnable and onStart come through here. A second listener on the same timer would run
    // OnClaimPrize twice and pay the day twice.
    if (!timer || subscribedTo_.refersTo(timer)) return;
    Unsubscribe();
    subscribedTo_ = timer;
    // The listeners hold a reference they can test, so an event that arrives after the panel is
    // gone does nothing.
    engine::Ref<DailyRewardsInterface> self = this;
    claimListener_ = timer->onClaimPrize.addListener(*this, [self](int day) {
        if (self) self->OnClaimPrize(day);
    });
    // Heard at once when the timer has already raised it: a panel that starts late still starts.
    initListener_ = timer->AddInitializeListener(*this, [self](bool error, const std::string& message) {
        if (self) self->OnInitialize(error, message);
    });
}

void DailyRewardsInterface::Unsubscribe() {
    // Uses the timer that was actually subscribed to, because dailyRewards may point to another
    // one by now.
    if (DailyRewardsTimer* timer = subscribedTo_.get()) {
        timer->onClaimPrize.removeListener(claimListener_);
        timer->RemoveInitializeListener(initListener_);
    }
    subscribedTo_ = nullptr;
    claimListener_ = initListener_ = -1;
}

void DailyRewardsInterface::InitializeDailyRewardsUI() {
    // Building again would add every row a second time.
    if (uiBuilt_ || !dailyRewards) return;
    uiBuilt_ = true;
    const std::vector<DailyReward>& list = dailyRewards->rewards;
    if (dailyRewardGo.size() < list.size())
        engine::logError("The daily rewards panel has " + std::to_string(dailyRewardGo.size()) + " day objects for " +
                         std::to_string(list.size()) + " days; the days without one are not shown.");
    // Stops at the shorter of the two lists, and a day object without a view is skipped while
    // later days keep their numbers. Days count from 1, list positions from 0.
    for (std::size_t i = 0; i < list.size() && i < dailyRewardGo.size(); ++i) {
        DailyRewardItem* item = dailyRewardGo[i] ? dailyRewardGo[i]->getComponent<DailyRewardItem>() : nullptr;
        if (!item) {
            engine::logError("Day " + std::to_string(i + 1) + " of the daily rewards has no view.");
            continue;
        }
        item->day = static_cast<int>(i) + 1;
        item->reward = list[i];
        dailyRewardsUI.emplace_back(item);
    }
}

// ------------------------------------------------------------ the panel's state

void DailyRewardsInterface::SetWallet() {
    if (coinsText) coinsText->text = std::to_string(PlayerPreference::Coin());
    if (gemsText) gemsText->text = std::to_string(PlayerPreference::Gem());
}

void DailyRewardsInterface::UpdateUI() {
    SetWallet();
    DailyRewardsTimer* timer = dailyRewards.get();
    bool claimable = false;
    if (timer) {
        // Runs before availableReward and lastReward are read below, so the rows show its result.
        timer->CheckRewards();
        for (const auto& ref : dailyRewardsUI) {
            DailyRewardItem* item = ref.get();
            if (!item) continue;
            // The available day is tested first because it can also be greater than lastReward.
            // With lastReward 3 and availableReward 4, days 1 to 3 are claimed, day 4 is available
            // and day 5 onwards is still to come.
            if (item->day == timer->availableReward) {
                item->state = DailyRewardItem::Available;
                claimable = true;
            } else if (item->day > timer->lastReward) {
                item->state = DailyRewardItem::NotYetAvailable;
            } else {
                item->state = DailyRewardItem::Claimed;
            }
            item->Refresh();
        }
        // Before the timer's initialised event its clock may not be set: nothing counts then.
        claimable = claimable && initialized_;
    }
    if (buttonClaim) {
        buttonClaim->object().setActive(claimable);
    } else {
        engine::logError("Claim button is not assigned.");
    }
    // Written only when a claim is ready; otherwise the label is left to the countdown in
    // CheckTimeDifference.
    if (claimable) setText(textTimeDue, kReadyText, "Countdown text");
    readyToClaim = claimable;
}

void DailyRewardsInterface::OnInitialize(bool error, const std::string& /*message*/) {
    if (error) return;  // the timer has said why
    // Set before the two calls below, since both treat the panel as not ready without it.
    initialized_ = true;
    UpdateUI();
    CheckTimeDifference();
    // The event can arrive more than once, and this leaves a single tick running.
    stopRoutine(tick_);
    tick_ = startRoutine(TickRoutine());
}

engine::Routine DailyRewardsInterface::TickRoutine() {
    for (;;) {
        co_await engine::nextFrame();
        DailyRewardsTimer* timer = dailyRewards.get();
        // Without a timer the routine ends for good; a later initialise event starts a new one.
        if (!timer) co_return;
        timer->Tick();
        CheckTimeDifference();
    }
}

void DailyRewardsInterface::CheckTimeDifference() {
    DailyRewardsTimer* timer = dailyRewards.get();
    // While a claim is ready there is nothing to count down, so the ready text stays.
    if (readyToClaim || !timer || !initialized_) return;
    const engine::WallTicks left = timer->TimeUntilNextClaim();
    if (left <= engine::WallTicks::zero()) {
        // UpdateUI sets this flag again from the timer's own answer. If no day turns out to be
        // claimable it goes back to false and the next frame tries again.
        readyToClaim = true;
        UpdateUI();
        return;
    }
    setText(textTimeDue, DailyRewardsTimer::FormattedTime(left), "Countdown text");
}

// ------------------------------------------------------------ claiming

void DailyRewardsInterface::Claim_Button() {
    DailyRewardsTimer* timer = dailyRewards.get();
    if (!timer) {
        engine::logError("The daily rewards panel has no timer; nothing is claimed.");
        return;
    }
    if (!initialized_) {
        engine::logWarning("The daily rewards timer has not started yet; nothing is claimed.");
        return;
    }
    // Only asks the timer; the payment is made in OnClaimPrize, which listens to the timer's claim
    // event.
    timer->ClaimPrize();
    readyToClaim = false;
    UpdateUI();
}

// Sound and reward panel come first and a missing one does not hold up the payment. The day is
// checked only after that, so a day outside the list still opens the panel but pays nothing.
void DailyRewardsInterface::OnClaimPrize(int day) {
    auto* source = getComponent<engine::AudioSource>();
    if (source && victory_sound) {
        source->playOneShot(victory_sound);
    } else {
        engine::logError("The daily rewards panel has no audio source or victory sound.");
    }
    setActive(panelReward, true, "Reward panel");
    DailyRewardsTimer* timer = dailyRewards.get();
    if (timer)
        for (const auto& border : timer->borders)
            if (border) border->setActive(false);
    // The 2x video doubles day 1 only: its message names day 1's amounts.
    if (doubleRewardButton) {
        doubleRewardButton->setActive(day == 1 && engine::AdService::of(runtime()).isPresent());
        // Made pressable again because OnClickDoubleReward disables it once a video has started.
        if (auto* button = doubleRewardButton->getComponent<engine::Button>()) button->interactable = true;
    }

    if (!timer || day < 1 || static_cast<std::size_t>(day) > timer->rewards.size()) {
        engine::logError("Day " + std::to_string(day) + " is not in the daily rewards list.");
        return;
    }
    const DailyPay* pay = dailyPayOf(day);
    const DayBonus* bonus = bonusOf(day);
    // Leaves the counter, the reward text and the wallet as they were.
    if (!pay || !bonus) return;  // a day that pays nothing

    // A list too short for this day's overlay only means that nothing is hidden; the payment goes
    // on.
    if (bonus->fader < static_cast<int>(ImageFader.size()) && ImageFader[static_cast<std::size_t>(bonus->fader)])
        ImageFader[static_cast<std::size_t>(bonus->fader)]->setActive(false);
    // The counter doubles on every claim: it stops at the largest int instead of wrapping.
    const int stored = PlayerPreference::readInt(keys::kNewLevelReward);
    setText(coins_text, std::to_string(PlayerPreference::SaturatingAdd(stored, bonus->shownAdd)),
            "Reward counter text");
    // Works from the value read before the label was written. On day 7 with 1000 stored, the label
    // shows 1000 and the new value is 2000 + 1500 = 3500. Both additions saturate, as the doubling
    // alone could overflow.
    PlayerPreference::writeInt(
        keys::kNewLevelReward,
        PlayerPreference::SaturatingAdd(PlayerPreference::SaturatingAdd(stored, stored), bonus->storeAdd));
    SetUI(pay->coins, pay->gems);
}

// More than display: this is where the coins and gems enter the saved wallet, so each call pays
// again. SetWallet comes last to show the new totals.
void DailyRewardsInterface::SetUI(int coins, int gems) {
    PlayerPreference::AddCoins(coins);
    PlayerPreference::AddGems(gems);
    setText(textReward, "YOU GOT " + std::to_string(coins) + " COINS AND " + std::to_string(gems) + " GEMS",
            "Reward text");
    SetWallet();
}

void DailyRewardsInterface::Close_Reward_Given_Panel() { setActive(panelReward, false, "Reward panel"); }

void DailyRewardsInterface::OnClickDoubleReward() {
    if (!doubleRewardButton) {
        engine::logError("Double reward button is not assigned.");
        return;
    }
    engine::AdService& ads = engine::AdService::of(runtime());
    // Asks for nothing without an ad service or while another full-screen ad is showing.
    if (!ads.isPresent() || ads.showingFullScreen()) return;
    AdmobRewardedVideo* rewards = AdmobRewardedVideo::Instance.get();
    if (!rewards) {
        engine::logError("The menu has no reward component; the doubled reward's video is not asked for.");
        return;
    }
    // The row writes its message where this panel shows the claim's.
    rewards->DoubleRewardText = textReward;
    AdmobRewardedVideo::Target target;
    // Hands the button over with the request as the object to hide.
    target.hideObject = doubleRewardButton;
    // The button is disabled afterwards only if a video is really on screen, so a request that
    // shows nothing can be repeated.
    rewards->ShowRewardedVideoFor(AdmobRewardedVideo::kDoubleDailyReward, std::move(target));
    // A video that has started is watched to its end and pays once: the offer is taken.
    if (ads.showingFullScreen())
        if (auto* button = doubleRewardButton->getComponent<engine::Button>()) button->interactable = false;
}

// ------------------------------------------------------------ test buttons

void DailyRewardsInterface::Advanced_One_Day() {
    DailyRewardsTimer* timer = dailyRewards.get();
    if (!timer) {
        engine::logError("The daily rewards panel has no timer to move on.");
        return;
    }
    // Moves the timer's debug clock on by a day, adding up over presses; Reset_All_Values sets it
    // back to zero.
    timer->debugTime += DailyRewardsTimer::kDay;
    UpdateUI();
}

void DailyRewardsInterface::Reset_All_Values() {
    DailyRewardsTimer* timer = dailyRewards.get();
    if (!timer) {
        engine::logError("The daily rewards panel has no timer to reset.");
        return;
    }
    timer->Reset();
    timer->debugTime = engine::WallTicks::zero();
    timer->lastRewardTime = engine::WallTime::earliest();
    // CheckTimeDifference returns early while this is set, so clearing it lets the next tick
    // compare the times again and refresh the panel when a claim is due.
    readyToClaim = false;
}

}  // namespace nebula
