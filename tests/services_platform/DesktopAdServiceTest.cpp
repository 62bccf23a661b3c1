// The desktop's sample ads, watched as a player watches them: the overlay's buttons are found
// by path and pressed with real touches, and every count runs on the frame clock.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"
#include "platform/services/DesktopAdService.h"
#include "platform/services/ServiceWorker.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiInput.h"
#include "tests/services_platform/OverlayFixture.h"

namespace {

using engine::DesktopAdService;
using engine::DesktopAdSettings;
using servicetest::OverlayRig;
using servicetest::OverlayTest;

constexpr const char* kVideo = "AdOverlay/RewardedVideo";
constexpr const char* kVideoClose = "AdOverlay/RewardedVideo/Close";
constexpr const char* kCountdown = "AdOverlay/RewardedVideo/Picture/Countdown";
constexpr const char* kInterstitial = "AdOverlay/Interstitial";
constexpr const char* kInterstitialClose = "AdOverlay/Interstitial/Close";
constexpr long long kVideoFrames = 300;  // 5 s at 60 frames a second
constexpr long long kLoadFrames = 180;   // 3 s

// A reward component of the game's: it counts its rewards and the frames they came in.
struct Rewards : engine::Component {
    std::vector<long long> frames;
    int count() const { return static_cast<int>(frames.size()); }
};

// Everything a test needs around one desktop service.
struct AdRig : OverlayRig {
    explicit AdRig(DesktopAdSettings settings = {}, std::uint64_t seed = 11) : OverlayRig(seed) {
        service = std::make_shared<DesktopAdService>(rt, settings);
        engine::AdService::install(rt, service);
    }
    std::shared_ptr<DesktopAdService> service;

    Rewards& listener(const std::string& name = "Rewards") {
        auto& r = rt.createObject(name).addComponent<Rewards>();
        service->setRewardListener(r, [&r] { r.frames.push_back(r.runtime().time().frameCount); });
        return r;
    }
    // Shows a video, waits out its countdown and taps Close; returns the frame of the close.
    long long watch() {
        service->showRewardedVideo();
        frames(kVideoFrames);
        tap(kVideoClose);
        return frame();
    }
    engine::AudioMixer& mixer() { return engine::AudioMixer::of(rt); }
};

class DesktopAds : public ::testing::Test, public AdRig {
protected:
    engine::LogCapture log;
};

TEST_F(DesktopAds, AWatchedVideoGrantsOnceAtTheStartOfTheFrameAfterItsClose) {
    auto& rewards = listener();
    EXPECT_TRUE(service->isPresent());
    EXPECT_TRUE(service->videoReady());
    service->showRewardedVideo();
    EXPECT_TRUE(shown(kVideo));
    EXPECT_FALSE(shown(kVideoClose));
    EXPECT_EQ(text(kCountdown), "5");
    EXPECT_EQ(text("AdOverlay/RewardedVideo/Title"), "Sample video");
    EXPECT_FALSE(service->videoReady());  // this one is used; the next one loads

    frames(kVideoFrames);
    ASSERT_TRUE(shown(kVideoClose));
    EXPECT_EQ(rewards.count(), 0);  // earned, but reported only when closed
    tap(kVideoClose);
    const long long closed = frame();
    EXPECT_FALSE(shown(kVideo));
    EXPECT_EQ(rewards.count(), 0);
    frames(1);
    ASSERT_EQ(rewards.count(), 1);
    EXPECT_EQ(rewards.frames[0], closed + 1);
    frames(600);
    EXPECT_EQ(rewards.count(), 1);
    EXPECT_EQ(service->worker().posted(), 2);  // the next video's load and the report, from the thread
    EXPECT_TRUE(log.contains("Rewarded video shown"));
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(DesktopAds, TheCountdownRunsOnTheFrameClockAndTheCloseComesOnlyAtItsEnd) {
    auto& rewards = listener();
    rt.setTimeScale(0.25f);  // the countdown ignores the game's time scale
    service->showRewardedVideo();
    frames(60);
    EXPECT_EQ(text(kCountdown), "4");
    EXPECT_NEAR(service->videoSecondsLeft(), 4.0, 1e-6);
    // The picture under the countdown takes the touch; the hidden close is not there to press.
    tapAt({270, 180});
    frames(kVideoFrames - 60 - 2 - 1);
    EXPECT_EQ(text(kCountdown), "1");
    EXPECT_FALSE(shown(kVideoClose));
    frames(1);
    EXPECT_TRUE(shown(kVideoClose));
    EXPECT_EQ(service->videoSecondsLeft(), 0);
    EXPECT_EQ(rewards.count(), 0);

    // Longer frames count the same seconds in fewer of them.
    AdRig slow;
    slow.service->showRewardedVideo();
    for (int i = 0; i < 149; ++i) slow.rt.step(1.0 / 30);
    EXPECT_FALSE(slow.shown(kVideoClose));
    slow.rt.step(1.0 / 30);
    EXPECT_TRUE(slow.shown(kVideoClose));
}

TEST(DesktopAdTiming, ASeededRunReleasesTheReportAtTheSameFrameWhateverTheThreadTiming) {
    struct Run {
        long long closed = 0;
        std::vector<long long> rewards;
        bool operator==(const Run&) const = default;
    };
    auto run = [](std::chrono::microseconds latency) {
        AdRig rig;
        rig.service->worker().setLatency(latency);
        auto& rewards = rig.listener();
        rig.frames(37);
        Run r;
        r.closed = rig.watch();
        rig.frames(kLoadFrames + 10);
        rig.watch();
        rig.frames(5);
        r.rewards = rewards.frames;
        return r;
    };
    const Run quick = run(std::chrono::microseconds(0));
    ASSERT_EQ(quick.rewards.size(), 2u);
    EXPECT_EQ(quick.rewards[0], quick.closed + 1);
    EXPECT_EQ(run(std::chrono::microseconds(0)), quick);
    EXPECT_EQ(run(std::chrono::microseconds(20000)), quick);  // a slow thread: the frame waits for it
}

TEST_F(DesktopAds, WithNoVideoReadyNothingIsGrantedAndOneLoadsForLater) {
    AdRig notReady(DesktopAdSettings{false});
    auto& rewards = notReady.listener();
    notReady.service->showRewardedVideo();
    EXPECT_EQ(log.count("Rewarded ad is not ready yet."), 1);
    EXPECT_FALSE(notReady.shown(kVideo));
    EXPECT_FALSE(notReady.service->showingFullScreen());
    EXPECT_EQ(notReady.rt.timeScale(), 1);

    notReady.frames(60);
    notReady.service->showRewardedVideo();  // still loading: the load goes on, not again
    EXPECT_EQ(log.count("Rewarded ad is not ready yet."), 2);
    notReady.frames(kLoadFrames - 60);
    EXPECT_FALSE(notReady.service->videoReady());  // loaded now, reported from the thread...
    notReady.frames(1);
    EXPECT_TRUE(notReady.service->videoReady());  // ...and ready from the next frame on

    notReady.frames(600);
    EXPECT_EQ(rewards.count(), 0);  // a missed request is never paid later
    notReady.watch();
    notReady.frames(1);
    EXPECT_EQ(rewards.count(), 1);

    // The interstitial's first request meets the same.
    notReady.service->showInterstitial();
    EXPECT_TRUE(log.contains("Interstitial ad is not ready yet."));
    EXPECT_FALSE(notReady.shown(kInterstitial));
}

TEST_F(DesktopAds, AVideoAskedForWhileAnotherAdShowsIsRefused) {
    auto& rewards = listener();
    service->showInterstitial();
    service->showRewardedVideo();
    EXPECT_TRUE(log.contains("An ad is already on the screen; no video is shown."));
    EXPECT_FALSE(shown(kVideo));
    tap(kInterstitialClose);
    service->showRewardedVideo();
    service->showRewardedVideo();
    EXPECT_TRUE(shown(kVideo));
    frames(kVideoFrames);
    tap(kVideoClose);
    frames(kVideoFrames);
    EXPECT_EQ(rewards.count(), 1);
}

TEST_F(DesktopAds, TheGamesButtonsUnderAFullScreenAdTakeNoTouch) {
    int clicks = 0;
    gameButton("Play", {0, 0, 540, 960}, &clicks, 1000);  // the whole screen, on a high canvas
    service->showRewardedVideo();
    for (const engine::Vec2 p : {engine::Vec2{270, 180}, engine::Vec2{20, 20}, engine::Vec2{520, 940}}) tapAt(p);
    frames(kVideoFrames);
    EXPECT_EQ(clicks, 0);
    tap(kVideoClose);
    EXPECT_EQ(clicks, 0);  // the close is the video's, not the game's
    tapAt({270, 180});
    EXPECT_EQ(clicks, 1);
}

TEST_F(DesktopAds, WithoutAListenerTheReportIsDroppedWithOneLine) {
    watch();
    frames(2);
    EXPECT_EQ(log.count("Rewarded video watched, but no reward listener is registered; nothing is granted."), 1);

    // A listener whose object is gone: its function is never called (it would write to freed memory).
    auto& gone = listener();
    rt.destroy(&gone.object());
    watch();
    frames(2);
    EXPECT_EQ(log.count("Rewarded video watched, but no reward listener is registered; nothing is granted."), 2);
}

// Where the scene load comes: while the video plays, or after its close and before the report.
class DesktopAdsAcrossALoad : public ::testing::TestWithParam<bool> {};

TEST_P(DesktopAdsAcrossALoad, AReportQueuedBeforeASceneLoadNeverReachesTheNextScenesListener) {
    const bool duringVideo = GetParam();
    engine::LogCapture log;
    AdRig rig;
    int firstScene = 0, nextScene = 0;
    rig.rt.registerScene(0, "First", [&](engine::Runtime& r) {
        auto& rewards = r.createObject("Rewards").addComponent<Rewards>();
        rig.service->setRewardListener(rewards, [&] { ++firstScene; });
    });
    rig.rt.registerScene(1, "Next", [&](engine::Runtime& r) {
        auto& rewards = r.createObject("Rewards").addComponent<Rewards>();
        rig.service->setRewardListener(rewards, [&] { ++nextScene; });
    });
    rig.rt.loadScene(0);
    rig.service->showRewardedVideo();
    rig.frames(kVideoFrames);
    if (duringVideo) rig.rt.loadScene(1);
    rig.tap(kVideoClose);  // the overlay outlives the load
    if (!duringVideo) rig.rt.loadScene(1);
    rig.frames(3);
    EXPECT_EQ(firstScene, 0);
    EXPECT_EQ(nextScene, 0);
    EXPECT_EQ(log.count("Rewarded video asked for before a scene load; its reward is dropped."), 1);

    // A video asked for in the new scene pays its listener.
    rig.frames(kLoadFrames);
    rig.watch();
    rig.frames(1);
    EXPECT_EQ(nextScene, 1);
}

INSTANTIATE_TEST_SUITE_P(Moments, DesktopAdsAcrossALoad, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "DuringTheVideo" : "AfterTheClose"; });

// ---------------------------------------------------------------- pause and sound

struct PauseCase {
    const char* name;
    float before;               // the time scale when the ad opens
    std::optional<float> hook;  // the game's answer when it closes
    bool sceneLoad;             // a scene load while it shows
    float after;
    friend void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }
};

class DesktopAdPause : public ::testing::TestWithParam<PauseCase> {};

TEST_P(DesktopAdPause, TheGameStopsAndFallsSilentUnderTheAdAndResumesAsItShould) {
    const PauseCase c = GetParam();
    for (const bool video : {true, false}) {
        AdRig rig;
        rig.rt.registerScene(0, "Level", [](engine::Runtime&) {});
        rig.rt.loadScene(0);
        if (c.hook) rig.service->setResumeTimeScale([answer = *c.hook] { return answer; });
        rig.rt.setTimeScale(c.before);
        if (video) {
            rig.service->showRewardedVideo();
        } else {
            rig.service->showInterstitial();
        }
        EXPECT_EQ(rig.rt.timeScale(), 0) << c.name;
        EXPECT_TRUE(rig.mixer().muted()) << c.name;
        rig.frames(10);
        rig.rt.setTimeScale(1);  // a start that sets its own scale is held at 0 under the ad
        if (c.sceneLoad) rig.rt.loadScene(0);
        rig.frames(kVideoFrames);
        EXPECT_EQ(rig.rt.timeScale(), 0) << c.name;
        EXPECT_TRUE(rig.mixer().muted()) << c.name;
        rig.tap(video ? kVideoClose : kInterstitialClose);
        EXPECT_FALSE(rig.service->showingFullScreen()) << c.name;
        EXPECT_EQ(rig.rt.timeScale(), c.after) << c.name << (video ? " (video)" : " (interstitial)");
        EXPECT_FALSE(rig.mixer().muted()) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DesktopAdPause,
                         ::testing::Values(PauseCase{"RunningBefore", 1, std::nullopt, false, 1},
                                           PauseCase{"SlowedBefore", 0.5f, std::nullopt, false, 0.5f},
                                           PauseCase{"PausedBefore", 0, std::nullopt, false, 0},
                                           PauseCase{"SceneLoadForgetsWhatWasSaved", 0.5f, std::nullopt, true, 1},
                                           PauseCase{"GamePausedMeanwhileStaysPaused", 1, 0.0f, false, 0},
                                           PauseCase{"GameSaysRun", 0.5f, 1.0f, false, 1},
                                           PauseCase{"GameAnswersAfterASceneLoad", 1, 0.0f, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopAds, ADeadHookCountsAsNoneAndTheSoundComesBack) {
    auto& pause = rt.createObject("Pause").addComponent<Rewards>();
    service->setResumeTimeScale(pause, [] { return 0.0f; });
    rt.setTimeScale(0.75f);
    service->showInterstitial();
    rt.destroy(&pause.object());
    frames(2);
    tap(kInterstitialClose);
    EXPECT_EQ(rt.timeScale(), 0.75f);
    EXPECT_FALSE(mixer().muted());
}

// ---------------------------------------------------------------- banners and interstitials

TEST_F(DesktopAds, BannersAreFullWidthStripsAtTheBottomThatTakeTouchesOnlyInsideThemselves) {
    int clicks = 0;
    gameButton("Bottom", {0, 0, 540, 400}, &clicks, 100);
    EXPECT_EQ(service->overlay(), nullptr);  // nothing is drawn before an ad is asked for
    service->showBanner();
    ASSERT_TRUE(shown("AdOverlay/Banner"));
    EXPECT_EQ(rectOf("AdOverlay/Banner"), (engine::Rect{0, 0, 540, DesktopAdService::kBannerHeight}));
    EXPECT_FALSE(text("AdOverlay/Banner/Label").empty());
    EXPECT_EQ(rt.timeScale(), 1);  // a banner stops nothing
    EXPECT_FALSE(mixer().muted());
    auto* canvas = service->overlay()->getComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sortingOrder, 100);  // drawn above the game's canvases

    tapAt({270, 40});  // on the strip
    EXPECT_EQ(clicks, 0);
    tapAt({270, DesktopAdService::kBannerHeight + 6});  // just above it
    EXPECT_EQ(clicks, 1);

    service->showLargeBanner();
    service->hideBanner();
    EXPECT_FALSE(shown("AdOverlay/Banner"));
    ASSERT_TRUE(shown("AdOverlay/LargeBanner"));
    EXPECT_EQ(rectOf("AdOverlay/LargeBanner"), (engine::Rect{0, 0, 540, DesktopAdService::kLargeBannerHeight}));
    tapAt({270, DesktopAdService::kLargeBannerHeight - 6});
    EXPECT_EQ(clicks, 1);
    tapAt({270, DesktopAdService::kLargeBannerHeight + 6});
    EXPECT_EQ(clicks, 2);

    // Banners stay up across a scene load until hidden.
    rt.registerScene(0, "Next", [](engine::Runtime&) {});
    rt.loadScene(0);
    EXPECT_TRUE(shown("AdOverlay/LargeBanner"));
    service->hideLargeBanner();
    EXPECT_FALSE(shown("AdOverlay/LargeBanner"));
}

TEST_F(DesktopAds, AnInterstitialCoversTheScreenUntilClosedAndGrantsNothing) {
    auto& rewards = listener();
    service->showBanner();
    service->showInterstitial();
    ASSERT_TRUE(shown(kInterstitial));
    EXPECT_EQ(engine::UiInput::ensure(rt).raycast({270, 40}), at(kInterstitial));  // over the banner too
    EXPECT_EQ(rectOf(kInterstitial), (engine::Rect{0, 0, 540, 960}));
    EXPECT_TRUE(shown(kInterstitialClose));  // it may be closed at once
    EXPECT_TRUE(service->showingFullScreen());
    frames(30);
    tap(kInterstitialClose);
    EXPECT_FALSE(shown(kInterstitial));
    EXPECT_FALSE(service->showingFullScreen());
    frames(kLoadFrames);
    EXPECT_EQ(rewards.count(), 0);
    EXPECT_TRUE(service->interstitialReady());
}

TEST_F(DesktopAds, AnOverlayClearedAwayEndsItsAdWithoutAReward) {
    service->showRewardedVideo();
    frames(kVideoFrames);
    rt.clear();  // everything goes, kept objects too
    frames(2);
    EXPECT_FALSE(service->showingFullScreen());
    EXPECT_EQ(rt.timeScale(), 1);
    EXPECT_FALSE(mixer().muted());
    EXPECT_TRUE(log.contains("The ad on the screen was removed before it was closed; nothing is granted."));
    // The next ad builds its overlay again.
    service->showBanner();
    EXPECT_TRUE(shown("AdOverlay/Banner"));
}

// A replay starts a level with the stock the recorded run had: a second service, given the
// first one's clock and state, gets its next video at the same frame and shows the same banner.
TEST_F(DesktopAds, ItsStockCarriesOverToAnotherServiceOnTheSameClock) {
    for (const long long loadedFor : {60LL, kLoadFrames}) {
        SCOPED_TRACE(loadedFor);
        AdRig first(DesktopAdSettings{false});
        first.service->showRewardedVideo();  // none ready: one starts loading
        first.service->showBanner();
        first.frames(loadedFor);  // at kLoadFrames the load is reported, due next frame
        const DesktopAdService::State state = first.service->state();
        EXPECT_TRUE(state.banner);
        EXPECT_FALSE(state.largeBanner);

        AdRig second;  // made ready: the state decides
        ASSERT_TRUE(second.rt.restoreClock(first.rt.time()));
        ASSERT_TRUE(second.service->restore(state));
        EXPECT_EQ(second.service->state(), state);
        EXPECT_TRUE(second.shown("AdOverlay/Banner"));
        long long readyFirst = -1, readySecond = -1;
        for (int f = 0; f < kLoadFrames + 2; ++f) {
            first.frames(1);
            second.frames(1);
            if (readyFirst < 0 && first.service->videoReady()) readyFirst = first.frame();
            if (readySecond < 0 && second.service->videoReady()) readySecond = second.frame();
        }
        EXPECT_GT(readyFirst, 0);
        EXPECT_EQ(readySecond, readyFirst);
    }
}

TEST_F(DesktopAds, ItsStockIsNotRestoredUnderAFullScreenAd) {
    service->showRewardedVideo();
    DesktopAdService::State other;
    other.video.ready = false;
    EXPECT_FALSE(service->restore(other));
    EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace
