#include "services/DailyRewardsTimer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/PrefsKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/WallClock.h"

namespace nebula {

namespace {

engine::WallTicks ticksOf(double seconds) {
    return engine::WallTicks(std::llround(seconds * engine::WallTicks::period::den));
}

int wholeHours(engine::WallTicks span) {
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(span).count();
    return static_cast<int>(
        std::clamp<std::int64_t>(hours, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

void DailyRewardsTimer::onCreate() {
    readClock();
    debugTime = std::chrono::hours(prefs().getInt(keyFor(keys::kDebugTime.name), keys::kDebugTime.fallback));
    engine::Ref<DailyRewardsTimer> self = this;
    resumeListener_ = engine::WallClock::of(runtime()).addResumeListener(*this, [self] {
        if (self) self->readClock();
    });
}

void DailyRewardsTimer::onStart() {
    CheckRewards();
    initialized_ = true;
    initError_ = rewards.empty();
    initMessage_ = initError_ ? "Daily rewards timer " + std::to_string(instanceNumber) + " has no rewards." : "";
    if (initError_) engine::logError(initMessage_);
    onInitialize_.invoke(initError_, initMessage_);
}

void DailyRewardsTimer::onDestroy() {
    // The runtime may be going down with its services; a clock that is gone needs no goodbye.
    if (auto* wallClock = runtime().service<engine::WallClock>()) wallClock->removeResumeListener(resumeListener_);
    resumeListener_ = -1;
}

// ------------------------------------------------------------ the clock

void DailyRewardsTimer::readClock() const {
    clockAtRead_ = engine::WallClock::of(runtime()).now();
    realTimeAtRead_ = runtime().time().realTime;
    realTimeTicked_ = realTimeAtRead_;
    clockRead_ = true;
}

engine::WallTime DailyRewardsTimer::clock() const {
    ensureClock();
    return clockAtRead_ + ticksOf(realTimeTicked_ - realTimeAtRead_);
}

void DailyRewardsTimer::Tick() {
    ensureClock();
    // Counting to the runtime's unscaled time rather than adding the frame's own keeps the
    // clock right when a tick is missed (a hidden panel's routine stops) or doubled.
    realTimeTicked_ = std::max(realTimeTicked_, runtime().time().realTime);
}

// ------------------------------------------------------------ the rules

void DailyRewardsTimer::noClaim() {
    availableReward = 1;
    lastReward = 0;
    lastRewardTime = engine::WallTime::earliest();
}

void DailyRewardsTimer::CheckRewards() {
    ensureClock();
    auto& store = prefs();
    lastReward = std::max(0, store.getInt(keyFor(keys::kLastReward.name), keys::kLastReward.fallback));
    if (rewards.empty()) {
        availableReward = 0;
        return;
    }
    const std::string timeKey = keyFor(keys::kLastRewardTime.name);
    const std::string text = store.getString(timeKey, keys::kLastRewardTime.fallback);
    if (text.empty()) {
        noClaim();
        return;
    }
    const auto claimed = engine::WallTime::parse(text);
    if (!claimed) {
        if (text != reportedBadTime_)
            engine::logError("Daily rewards: \"" + timeKey + "\" holds '" + text +
                             "', which is not a date and time; it counts as no claim.");
        reportedBadTime_ = text;
        noClaim();
        return;
    }
    const engine::WallTime now = Now();
    lastRewardTime = *claimed;
    if (now - lastRewardTime < engine::WallTicks::zero()) {
        // The clock was moved back. Waiting for it to pass the claim again could take days,
        // and counting the gap as whole days would pay for going back: the claim counts from
        // now instead, so the next day comes at most a day later.
        engine::logWarning("Daily rewards: the clock is behind the last claim (" + text +
                           "); the claim now counts from " + now.toIso8601() + ".");
        lastRewardTime = now;
        store.setString(timeKey, now.toIso8601());
    }
    const auto wholeDays = (now - lastRewardTime) / kDay;
    const int listLength = static_cast<int>(rewards.size());
    if (wholeDays == 0) {
        availableReward = 0;
    } else if (wholeDays == 1 && lastReward < listLength) {
        availableReward = lastReward + 1;
        showBorder(availableReward);
    } else {
        // A day was missed, or the last day of the list was claimed: the cycle starts again.
        availableReward = 1;
        lastReward = 0;
    }
}

void DailyRewardsTimer::ClaimPrize() {
    ensureClock();
    if (availableReward == 0) {
        engine::logError("Error! The player is trying to claim the same reward twice.");
        CheckRewards();
        return;
    }
    const int day = availableReward;
    onClaimPrize.invoke(day);
    const engine::WallTime now = Now();
    auto& store = prefs();
    store.setInt(keyFor(keys::kLastReward.name), day);
    store.setString(keyFor(keys::kLastRewardTime.name), now.toIso8601());
    store.setInt(keyFor(keys::kDebugTime.name), wholeHours(debugTime));
    lastRewardTime = now;
    // What the claim event paid must not be paid again after a crash a moment later.
    store.flush();
    CheckRewards();
}

engine::WallTicks DailyRewardsTimer::TimeUntilNextClaim() const { return lastRewardTime + kDay - Now(); }

std::string DailyRewardsTimer::FormattedTime(engine::WallTicks span) {
    const long long total =
        span > engine::WallTicks::zero() ? std::chrono::floor<std::chrono::seconds>(span).count() : 0;
    // Whole hours, days folded in: a full day left reads 24:00:00, not 00:00:00.
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

void DailyRewardsTimer::Reset() {
    auto& store = prefs();
    store.deleteKey(keyFor(keys::kLastRewardTime.name));
    store.deleteKey(keyFor(keys::kLastReward.name));
    store.deleteKey(keyFor(keys::kDebugTime.name));
    reportedBadTime_.clear();
}

void DailyRewardsTimer::showBorder(int day) {
    for (std::size_t i = 0; i < borders.size(); ++i)
        if (borders[i]) borders[i]->setActive(static_cast<int>(i) == day - 1);
}

// ------------------------------------------------------------ events and lookup

int DailyRewardsTimer::AddInitializeListener(const engine::Lifetime& owner,
                                             std::function<void(bool, const std::string&)> listener) {
    if (!listener) return -1;
    const int id = onInitialize_.addListener(owner, listener);
    if (initialized_) listener(initError_, initMessage_);
    return id;
}

std::string DailyRewardsTimer::keyFor(const char* name) const { return keys::timerKey(name, instanceNumber); }

DailyRewardsTimer* DailyRewardsTimer::GetInstance(engine::Runtime& runtime, int instanceNumber) {
    for (auto* timer : runtime.findComponents<DailyRewardsTimer>())
        if (timer->instanceNumber == instanceNumber) return timer;
    return nullptr;
}

DailyRewardsTimer* DailyRewardsTimer::FindTagged(engine::Runtime& runtime) {
    for (auto* object : runtime.findWithTag(kTag))
        if (auto* timer = object->getComponent<DailyRewardsTimer>()) return timer;
    return nullptr;
}

}  // namespace nebula
