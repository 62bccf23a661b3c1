#pragma once
// The desktop's stand-in for an ad network, drawn with the UI kit on a canvas above the game
// and kept across scene loads:
//   AdOverlay/Banner, AdOverlay/LargeBanner      labelled strips along the bottom edge
//   AdOverlay/Interstitial/Close                 a full-screen panel and its close button
//   AdOverlay/RewardedVideo/Close                the sample video; its close button shows
//                                                once the countdown has run out
// The countdown runs on the frame clock (unscaled frame time, never the wall clock). Closing
// the watched video hands the report to the service's own thread, which posts it back for
// the start of the next frame; the reward listener hears it there. While a video or an
// interstitial shows, the time scale is 0 and the mixer is muted. Make it with make_shared.
#include <cstdint>
#include <memory>

#include "platform/engine/Ref.h"
#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"

namespace engine {

class AudioMixer;
class Button;
class Image;
class RectTransform;
class SceneObject;
class ServiceWorker;
class Text;

struct DesktopAdSettings {
    // False: the first request of each kind meets an ad still to be loaded (--ads not-ready).
    bool startReady = true;
    double videoSeconds = 5;  // the sample video's countdown
    double loadSeconds = 3;   // until the next ad is ready, after one was shown or missing
};

class DesktopAdService : public AdService, public System, public std::enable_shared_from_this<DesktopAdService> {
public:
    static constexpr const char* kOverlayName = "AdOverlay";
    static constexpr int kOverlaySorting = 30000;  // above every canvas of the game
    static constexpr float kBannerHeight = 84;     // logical pixels, full width, at the bottom
    static constexpr float kLargeBannerHeight = 168;
    static constexpr const char* kVideoNotReady = "Rewarded ad is not ready yet.";
    static constexpr const char* kInterstitialNotReady = "Interstitial ad is not ready yet.";

    explicit DesktopAdService(Runtime& runtime, DesktopAdSettings settings = {});
    ~DesktopAdService() override;

    bool isPresent() const override { return true; }
    void showRewardedVideo() override;
    void showBanner() override { setStrip(banner_, true); }
    void hideBanner() override { setStrip(banner_, false); }
    void showLargeBanner() override { setStrip(largeBanner_, true); }
    void hideLargeBanner() override { setStrip(largeBanner_, false); }
    void showInterstitial() override;
    bool showingFullScreen() const override { return showing_ != Showing::Nothing; }

    // The countdown, the loading clocks and the pause held at 0, once a frame.
    void step(Runtime& runtime) override;

    // What decides the next requests: each kind's readiness, the moment (on the frame clock)
    // its loading began, and the banners on the screen. A replay starts a level with the
    // stock the recorded run had there.
    struct StockState {
        bool ready = true;
        bool loading = false;
        double loadingSince = 0;
        bool operator==(const StockState&) const = default;
    };
    struct State {
        StockState video;
        StockState interstitial;
        bool banner = false;
        bool largeBanner = false;
        bool operator==(const State&) const = default;
    };
    State state() const;
    // Between frames, with no full-screen ad up (false otherwise: nothing changes).
    bool restore(const State& state);

    bool videoReady() const { return video_.ready; }
    bool interstitialReady() const { return interstitial_.ready; }
    bool videoShowing() const { return showing_ == Showing::Video; }
    // Seconds left on the sample video's countdown (0 once it has ended or when none shows).
    double videoSecondsLeft() const;
    const DesktopAdSettings& settings() const { return settings_; }
    // The overlay's canvas object (nothing until an ad was first shown).
    SceneObject* overlay() const { return overlay_.get(); }
    // The thread the reports come from (made on first use).
    ServiceWorker& worker();

private:
    enum class Showing { Nothing, Video, Interstitial };
    // One kind of ad and its loading.
    struct Stock {
        bool ready = true;
        bool loading = false;
        bool loadReported = false;  // the thread was asked to report the load
        double loadStartedAt = 0;   // on the frame clock
    };

    void ensureOverlay();
    void buildVideoPanel(SceneObject& root);
    void buildInterstitialPanel(SceneObject& root);
    void setStrip(Ref<Image>& strip, bool on);
    // Starts loading the next ad of this kind unless one is on its way.
    void startLoading(Stock& stock);
    void stepLoading(Stock& stock);
    void stepVideo();
    void closeVideo();
    void closeInterstitial();
    // Time scale 0 and sound off for a full-screen ad, and the way back.
    void pauseGame();
    void resumeGame();
    double clock() const;
    std::weak_ptr<DesktopAdService> self() { return weak_from_this(); }

    DesktopAdSettings settings_;
    Stock video_;
    Stock interstitial_;
    Showing showing_ = Showing::Nothing;
    double shownAt_ = 0;
    bool videoEnded_ = false;
    std::uint64_t askedAtLoad_ = 0;
    float savedTimeScale_ = 1;
    std::uint64_t pausedAtLoad_ = 0;
    std::weak_ptr<AudioMixer> mutedMixer_;

    Ref<SceneObject> overlay_;
    Ref<Image> banner_;
    Ref<Image> largeBanner_;
    Ref<SceneObject> videoPanel_;
    Ref<Text> countdown_;
    Ref<Text> caption_;
    Ref<Image> progress_;
    Ref<RectTransform> reel_;  // a light moving across the sample picture
    Ref<SceneObject> videoClose_;
    Ref<SceneObject> interstitialPanel_;
    std::unique_ptr<ServiceWorker> worker_;
};

}  // namespace engine
