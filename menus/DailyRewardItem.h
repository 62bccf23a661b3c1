#pragma once
// One day of the daily-rewards panel: its day number, what the reward list says it pays, and
// its look as the day to claim, a day still to come or a day already claimed.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "services/DailyRewardsTimer.h"

namespace engine {
class Text;
}

namespace nebula {

class DailyRewardItem : public engine::Component {
public:
    enum State : int { Available = 0, NotYetAvailable = 1, Claimed = 2 };

    // Set by the panel when it starts.
    int day = 0;
    DailyReward reward;
    State state = NotYetAvailable;

    // Scene data.
    engine::Ref<engine::SceneObject> highlight;  // shown while the day can be claimed
    engine::Ref<engine::SceneObject> tick;       // shown once the day is claimed
    engine::Ref<engine::SceneObject> fader;      // a paying day's sparkle, gone once the day is claimed
    engine::Ref<engine::Text> dayText;
    engine::Ref<engine::Text> amountText;
    engine::Ref<engine::Text> unitText;

    // Shows the pictures of the state and the day's reward. A day still to come shows
    // neither highlight nor tick, so a cycle that starts again wipes the old ticks.
    void Refresh();
};

}  // namespace nebula
