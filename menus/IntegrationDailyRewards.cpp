#include "menus/IntegrationDailyRewards.h"

#include <string>

#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "services/DailyRewardsTimer.h"

namespace nebula {

void IntegrationDailyRewards::onEnable() {
    DailyRewardsTimer* timer = DailyRewardsTimer::GetInstance(runtime(), 0);
    if (!timer) {
        engine::logError("No daily rewards timer 0; claimed rewards are not totalled.");
        return;
    }
    timer_ = timer;
    engine::Ref<IntegrationDailyRewards> self = this;
    listener_ = timer->onClaimPrize.addListener(*this, [self](int day) {
        if (self) self->OnClaimPrizeDailyRewards(day);
    });
}

void IntegrationDailyRewards::onDisable() {
    if (DailyRewardsTimer* timer = timer_.get()) timer->onClaimPrize.removeListener(listener_);
    timer_ = nullptr;
    listener_ = -1;
}

void IntegrationDailyRewards::OnClaimPrizeDailyRewards(int day) {
    DailyRewardsTimer* timer = timer_.get();
    if (!timer || day < 1 || static_cast<std::size_t>(day) > timer->rewards.size()) {
        engine::logError("Day " + std::to_string(day) + " is not in the daily rewards list; nothing is totalled.");
        return;
    }
    // Not flushed here: the timer writes the claim's day and moment after its listeners and
    // then flushes them all at once, so a crash never keeps the pay without the claim.
    PlayerPreference::AddInt(keys::kMyRewardKey, timer->rewards[static_cast<std::size_t>(day - 1)].reward);
}

}  // namespace nebula
