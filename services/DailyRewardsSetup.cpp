/*
 * Turns the sparse pay table into the full 30-entry list and hands it to a new timer object, so
 * the panel and the payout share one source.
 */
#include "services/DailyRewardsSetup.h"

#include <string>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

const DailyPay* dailyPayOf(int day) {
    for (const auto& pay : kDailyPay)
        if (pay.day == day) return &pay;
    return nullptr;
}

std::vector<DailyReward> dailyRewardList() {
    std::vector<DailyReward> list(kDailyRewardDays);
    for (int day = 1; day <= kDailyRewardDays; ++day)
        if (const DailyPay* pay = dailyPayOf(day))
            list[static_cast<std::size_t>(day - 1)] =
                DailyReward{"COINS + " + std::to_string(pay->gems) + " GEMS", pay->coins, "ui_coin"};
    return list;
}

DailyRewardsTimer& buildDailyRewardsTimer(engine::Runtime& runtime, engine::SceneObject* parent) {
    auto& object = runtime.createObject(DailyRewardsTimer::kTag, parent);
    object.tag = DailyRewardsTimer::kTag;
    auto& timer = object.addComponent<DailyRewardsTimer>();
    timer.instanceNumber = 0;
    timer.rewards = dailyRewardList();
    return timer;
}

}  // namespace nebula
