#pragma once
// The daily-rewards timer: which day of the reward cycle can be claimed now, how long until the
// next, and the claim itself, kept under "LastRewardTime", "LastReward" and "DebugTime".
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/services/WallTime.h"
#include "platform/ui/Event.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace nebula {

// One day of the cycle as the panel shows it.
struct DailyReward {
    std::string unit;     // what the amount counts; empty on a day that pays nothing
    int reward = 0;       // the amount; "MY_REWARD_KEY" adds these up
    std::string picture;  // sprite name, resolved by the panel's builder
};

class DailyRewardsTimer : public engine::Component {
public:
    static constexpr const char* kTag = "Daily_Rewards";
    static constexpr engine::WallTicks kDay = std::chrono::hours(24);

    // Scene data.
    int instanceNumber = 0;                                 // other than 0, the keys carry "_" and this number
    std::vector<DailyReward> rewards;                       // day d is entry d - 1
    std::vector<engine::Ref<engine::SceneObject>> borders;  // per-day highlight, in day order

    // Set by CheckRewards.
    int availableReward = 0;  // the day that can be claimed, 0 when none
    int lastReward = 0;       // the last claimed day, 0 when the cycle starts afresh
    // The stored last claim as last read or written; the earliest date when there is none.
    engine::WallTime lastRewardTime = engine::WallTime::earliest();
    // The test offset added to the clock; whole hours of it are stored under "DebugTime".
    engine::WallTicks debugTime{0};

    // Raised with the day, before the claim is stored.
    engine::Event<int> onClaimPrize;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    // Recomputes the available and last claimed day from the stored claim and the clock.
    void CheckRewards();
    // Raises the claim event for the available day and stores the claim; with none, logs
    // "Error! The player is trying to claim the same reward twice.". Checks again either way.
    void ClaimPrize();
    // The last claim plus a day, minus now: 0 or less once the next day can be claimed.
    engine::WallTicks TimeUntilNextClaim() const;
    // "hh:mm:ss" of a span, whole seconds; a span of 0 or less reads 00:00:00.
    static std::string FormattedTime(engine::WallTicks span);
    // Brings the clock up to date by the unscaled frame time (a frame not ticked is caught up,
    // a second tick in one frame adds nothing).
    void Tick();
    // Deletes the three stored keys.
    void Reset();

    // The timer's clock, and the clock plus the test offset (the "now" of every rule).
    engine::WallTime clock() const;
    engine::WallTime Now() const { return clock() + debugTime; }

    // The initialised event (error, message), raised before the first frame. A listener that
    // subscribes later hears the stored result at once: a panel that starts hidden still
    // initialises when it is first shown. The listener is skipped once its owner is gone.
    int AddInitializeListener(const engine::Lifetime& owner, std::function<void(bool, const std::string&)> listener);
    void RemoveInitializeListener(int id) { onInitialize_.removeListener(id); }
    bool initialized() const { return initialized_; }

    // The stored key of this timer for one of the three daily-rewards keys.
    std::string keyFor(const char* name) const;

    // Timer `instanceNumber` among the active objects, or nullptr.
    static DailyRewardsTimer* GetInstance(engine::Runtime& runtime, int instanceNumber = 0);
    // The timer on the first active object tagged "Daily_Rewards", or nullptr.
    static DailyRewardsTimer* FindTagged(engine::Runtime& runtime);

private:
    void readClock() const;
    // Operations called before the timer was created still see a clock that was read.
    void ensureClock() const {
        if (!clockRead_) readClock();
    }
    // Day `day`'s highlight shown and every other hidden; entries not set are skipped.
    void showBorder(int day);
    void noClaim();

    mutable engine::WallTime clockAtRead_;
    mutable double realTimeAtRead_ = 0;
    mutable double realTimeTicked_ = 0;  // the clock counts unscaled time up to here
    mutable bool clockRead_ = false;
    bool initialized_ = false;
    bool initError_ = false;
    std::string initMessage_;
    engine::Event<bool, const std::string&> onInitialize_;
    int resumeListener_ = -1;
    std::string reportedBadTime_;  // the unparsable text already logged
};

}  // namespace nebula
