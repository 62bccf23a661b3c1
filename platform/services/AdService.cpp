/*
 * Routes watched-video reports to one listener and answers which time scale to resume with. Live
 * reports enter through deliverReward() and recorded ones through deliverRecordedReward(); both
 * end in hand(), which checks the listener before calling it. Callbacks are tied to their owner's
 * life, which is checked at the time of use.
 */
#include "platform/services/AdService.h"

#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace engine {

AdService& AdService::of(Runtime& runtime) {
    if (auto* existing = runtime.service<AdService>()) return *existing;
    return runtime.setService<AdService>(std::make_shared<AdService>(runtime));
}

AdService& AdService::install(Runtime& runtime, std::shared_ptr<AdService> service) {
    if (!service) service = std::make_shared<AdService>(runtime);
    return runtime.setService<AdService>(std::move(service));
}

void AdService::setRewardListener(const Lifetime& owner, std::function<void()> onReward) {
    if (!onReward) {
        clearRewardListener(owner);
        return;
    }
    listener_ = Listener{owner.life(), runtime_->sceneLoadCount(), std::move(onReward)};
}

void AdService::clearRewardListener(const Lifetime& owner) {
    // The owner must match, so an old owner's late clean-up cannot remove a newer owner's
    // listener.
    if (listener_.owner == owner.life()) listener_ = Listener{};
}

bool AdService::hasRewardListener() const { return listener_.fn && listener_.owner && listener_.owner->alive; }

void AdService::setResumeTimeScale(const Lifetime& owner, std::function<float()> hook) {
    resumeHook_ = Hook{owner.life(), std::move(hook)};
}

void AdService::setResumeTimeScale(std::function<float()> hook) { resumeHook_ = Hook{nullptr, std::move(hook)}; }

bool AdService::deliverReward(std::uint64_t askedAtLoad) {
    if (replaying_) {
        logInfo("Rewarded video report left to the replay.");
        return false;
    }
    return hand(askedAtLoad);
}

// Bypasses the replay block and passes the present load count in place of the one from when the
// video was asked for.
bool AdService::deliverRecordedReward() { return hand(runtime_->sceneLoadCount()); }

bool AdService::hand(std::uint64_t askedAtLoad) {
    if (!hasRewardListener()) {
        logWarning("Rewarded video watched, but no reward listener is registered; nothing is granted.");
        return false;
    }
    // A listener registered at load 3 misses a video asked for at load 2, but hears one asked for
    // at load 3 or later.
    if (listener_.registeredAtLoad > askedAtLoad) {
        logWarning("Rewarded video asked for before a scene load; its reward is dropped.");
        return false;
    }
    // A copy: the listener may register another one while it runs.
    const auto fn = listener_.fn;
    fn();
    // Reached only after the listener ran, so dropped reports are never observed.
    if (observer_) observer_();
    return true;
}

std::optional<float> AdService::resumeTimeScale() const {
    // A hook without an owner never expires.
    if (!resumeHook_.fn || (resumeHook_.owner && !resumeHook_.owner->alive)) return std::nullopt;
    return resumeHook_.fn();
}

}  // namespace engine
