#pragma once
// Totals the list amounts of every claimed daily reward under "MY_REWARD_KEY", listening to
// timer 0's claim event while its object is shown.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace nebula {

class DailyRewardsTimer;

class IntegrationDailyRewards : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;

    void OnClaimPrizeDailyRewards(int day);

private:
    engine::Ref<DailyRewardsTimer> timer_;
    int listener_ = -1;
};

}  // namespace nebula
