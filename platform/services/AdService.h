#pragma once
// The advertising service the game asks for rewarded videos, banners and interstitials. This
// base is the absent service (no ads on this device): every call does nothing and isPresent()
// answers no. A service that shows ads derives from it and hands a watched video's report to
// deliverReward() on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/Ref.h"

namespace engine {

class Runtime;

class AdService {
public:
    explicit AdService(Runtime& runtime) : runtime_(&runtime) {}
    virtual ~AdService() = default;
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The runtime's service; the absent one is made and registered on first use.
    static AdService& of(Runtime& runtime);
    // Replaces the runtime's service (registered under this base type, so `of` finds it).
    static AdService& install(Runtime& runtime, std::shared_ptr<AdService> service);

    virtual bool isPresent() const { return false; }
    // Plays a video if one is ready; once it has been watched the reward listener hears of it.
    virtual void showRewardedVideo() {}
    virtual void showBanner() {}
    virtual void hideBanner() {}
    virtual void showLargeBanner() {}
    virtual void hideLargeBanner() {}
    // A full-screen advertisement if one is ready; nothing waits for it.
    virtual void showInterstitial() {}
    // A video or an interstitial covers the screen now.
    virtual bool showingFullScreen() const { return false; }

    // Where watched videos are reported: one listener at a time (a newer one replaces it),
    // heard while its owner lives. A report of a video asked for before a scene load never
    // reaches a listener registered after it.
    void setRewardListener(const Lifetime& owner, std::function<void()> onReward);
    // Removes the listener if this owner registered it.
    void clearRewardListener(const Lifetime& owner);
    bool hasRewardListener() const;

    // The time scale the game wants when a full-screen ad closes (its own pause state
    // answers: a level paused during the ad stays paused). Heard while its owner lives.
    void setResumeTimeScale(const Lifetime& owner, std::function<float()> hook);
    void setResumeTimeScale(std::function<float()> hook);

    // Replays. A watched video's report is an event that changes a run: an observer hears
    // every report that reached the listener (a recorder notes its frame). While replaying,
    // the service's own reports are dropped and the replay hands in the recorded ones at
    // their frames instead; true when the listener heard it.
    void setRewardObserver(std::function<void()> observer) { observer_ = std::move(observer); }
    void setReplaying(bool on) { replaying_ = on; }
    bool replaying() const { return replaying_; }
    bool deliverRecordedReward();

protected:
    Runtime& runtime() const { return *runtime_; }
    // A watched video's report, on the main thread: `askedAtLoad` is the runtime's scene-load
    // count when the video was asked for. False (one log line) when it is dropped.
    bool deliverReward(std::uint64_t askedAtLoad);
    // The game's answer, or nothing when no live hook is installed.
    std::optional<float> resumeTimeScale() const;

private:
    struct Listener {
        Life owner;
        std::uint64_t registeredAtLoad = 0;
        std::function<void()> fn;
    };
    struct Hook {
        Life owner;  // empty: lives as long as the service
        std::function<float()> fn;
    };

    bool hand(std::uint64_t askedAtLoad);

    Runtime* runtime_;
    Listener listener_;
    Hook resumeHook_;
    std::function<void()> observer_;
    bool replaying_ = false;
};

}  // namespace engine
