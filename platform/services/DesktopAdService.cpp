/*
 * Holds at most one full-screen ad at a time: showing_ says which, and a request made while it is
 * set is refused. A request uses up the loaded ad, begins loading the next, raises its panel and
 * pauses the game; the panel's Close button hides it and resumes the game. Between the two, step
 * runs once a frame to advance both loads and the countdown on the frame clock. Finished loads and
 * rewards go through the worker and land on the main thread a frame later, holding the service
 * weakly. Scene references may go empty when the runtime is cleared, so later steps test them
 * before use.
 */
#include "platform/services/DesktopAdService.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/OverlayKit.h"
#include "platform/services/ServiceWorker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

// Sums of frame times land a hair below whole seconds.
constexpr double kClockSlack = 1e-6;

constexpr Color kBackdrop{0.02f, 0.03f, 0.07f, 1};  // opaque: a full-screen ad hides all
constexpr Color kPicture{0.10f, 0.16f, 0.34f, 1};
constexpr Color kReel{0.55f, 0.75f, 1.0f, 0.85f};
constexpr Color kBarBack{1, 1, 1, 0.15f};
constexpr Color kBarFill{0.35f, 0.85f, 0.55f, 1};
constexpr Color kCloseButton{0.85f, 0.25f, 0.30f, 1};
constexpr Color kBanner{0.93f, 0.93f, 0.88f, 1};
constexpr Color kLargeBanner{0.88f, 0.92f, 0.97f, 1};
constexpr Color kBannerEdge{0.55f, 0.58f, 0.65f, 1};
constexpr Color kBannerText{0.15f, 0.15f, 0.2f, 1};
constexpr Color kSoftText{0.75f, 0.8f, 0.9f, 1};

constexpr Vec2 kPictureSize{480, 270};
constexpr Vec2 kReelSize{36, 270};

}  // namespace

// Must not call self(): no shared_ptr owns the object until the constructor has returned, so the
// weak pointer would be empty.
DesktopAdService::DesktopAdService(Runtime& runtime, DesktopAdSettings settings)
    : AdService(runtime), settings_(settings) {
    video_.ready = settings_.startReady;
    interstitial_.ready = settings_.startReady;
    runtime.addSystem(this);
}

DesktopAdService::~DesktopAdService() {
    // Comes first, so that the runtime holds no pointer to a service that is being taken apart.
    runtime().removeSystem(this);
    // Nothing here may ask the runtime for a service: this may run while it tears them down.
    if (showingFullScreen())
        if (auto mixer = mutedMixer_.lock()) mixer->setMuted(false);
    // Empty when no ad or banner was ever shown, or when the canvas has already gone.
    if (overlay_) runtime().destroy(overlay_.get());
    worker_.reset();  // posts what it still holds; those tasks find this service gone
}

// Holds the runtime's shared queue, through which reports come back to the main thread. A run that
// never loads or rewards an ad starts no worker.
ServiceWorker& DesktopAdService::worker() {
    if (!worker_) worker_ = std::make_unique<ServiceWorker>(MainThreadQueue::shared(runtime()));
    return *worker_;
}

// Countdown and loads both read this clock because it keeps moving while the time scale is 0; on
// scaled time a video would never end.
double DesktopAdService::clock() const { return runtime().time().realTime; }

// A 5 second video shown at 12.0 has 2.5 seconds left at 14.5. The clamp covers a late call, made
// after the length has passed but before stepVideo has marked the end.
double DesktopAdService::videoSecondsLeft() const {
    if (showing_ != Showing::Video || videoEnded_) return 0;
    return std::max(0.0, settings_.videoSeconds - (clock() - shownAt_));
}

// ---------------------------------------------------------------- requests

void DesktopAdService::showRewardedVideo() {
    // Tested before the stock, so a refused request does not use up a loaded ad.
    if (showingFullScreen()) {
        logWarning("An ad is already on the screen; no video is shown.");
        return;
    }
    // A miss shows nothing later by itself: it only gets a load going, and the game has to ask
    // again. Asking repeatedly does not restart the load's clock.
    if (!video_.ready) {
        logInfo(kVideoNotReady);
        startLoading(video_);
        return;
    }
    // Cleared before startLoading, which returns at once for a stock that is still ready.
    video_.ready = false;
    startLoading(video_);  // the next one loads while this one plays
    // Must come before the panels are used below: the first request finds them empty, and
    // videoPanel_ and videoClose_ are used without a test.
    ensureOverlay();
    showing_ = Showing::Video;
    shownAt_ = clock();
    videoEnded_ = false;
    // Kept apart from pausedAtLoad_, although both take the same count here: this one travels with
    // the reward, the other decides which time scale comes back.
    askedAtLoad_ = runtime().sceneLoadCount();
    videoPanel_->setActive(true);
    // The panel is reused, so the button that the last video left visible has to be hidden again.
    videoClose_->setActive(false);
    if (caption_) caption_->text = "Watch it to the end to earn the reward.";
    pauseGame();
    // Run now instead of at the next step, so that the panel does not open with the last video's
    // full bar and "Done". A video of length 0 ends right here.
    stepVideo();
    logInfo("Rewarded video shown");
}

void DesktopAdService::showInterstitial() {
    if (showingFullScreen()) {
        logWarning("An ad is already on the screen; no interstitial is shown.");
        return;
    }
    if (!interstitial_.ready) {
        logInfo(kInterstitialNotReady);
        startLoading(interstitial_);
        return;
    }
    // The same order as for a video: use up the ad, then start the next load.
    interstitial_.ready = false;
    startLoading(interstitial_);
    ensureOverlay();
    // No start time is taken, since an interstitial has no countdown and can be closed at once.
    showing_ = Showing::Interstitial;
    interstitialPanel_->setActive(true);
    pauseGame();
    logInfo("Interstitial shown");
}

// The strip comes by reference because ensureOverlay fills that very field; a copy would still be
// empty on the first show. Hiding never builds the overlay, so hiding a banner that was never
// shown does nothing.
void DesktopAdService::setStrip(Ref<Image>& strip, bool on) {
    if (on) ensureOverlay();
    if (strip) strip->object().setActive(on);
}

void DesktopAdService::closeVideo() {
    // Clicks before the countdown ends are ignored, and so is a second click, since the first sets
    // showing_ to Nothing. One video therefore reports one reward at most.
    if (showing_ != Showing::Video || !videoEnded_) return;
    showing_ = Showing::Nothing;
    if (videoPanel_) videoPanel_->setActive(false);
    resumeGame();
    // As an ad network's callback would: from the service's thread, for the next frame.
    const std::uint64_t askedAt = askedAtLoad_;
    // The scene count is captured by value, because another video could start before the task runs
    // and overwrite askedAtLoad_. The game has already resumed when the reward arrives.
    worker().report(runtime().time().frameCount + 1, [weak = self(), askedAt] {
        if (auto service = weak.lock()) service->deliverReward(askedAt);
    });
}

void DesktopAdService::closeInterstitial() {
    // Closing grants nothing, so there is no report to send; a repeated click stops here.
    if (showing_ != Showing::Interstitial) return;
    showing_ = Showing::Nothing;
    if (interstitialPanel_) interstitialPanel_->setActive(false);
    resumeGame();
}

// ---------------------------------------------------------------- each frame

void DesktopAdService::step(Runtime& runtime) {
    // Both loads advance before the early return below, so they go on whether or not an ad is up.
    stepLoading(video_);
    stepLoading(interstitial_);
    if (!showingFullScreen()) return;
    // The overlay went with everything else (the runtime was cleared): nothing shows any more.
    if ((showing_ == Showing::Video && !videoPanel_) || (showing_ == Showing::Interstitial && !interstitialPanel_)) {
        logWarning("The ad on the screen was removed before it was closed; nothing is granted.");
        // The state is cleared without going through closeVideo, so no reward is sent even if the
        // countdown had finished.
        showing_ = Showing::Nothing;
        resumeGame();
        return;
    }
    // The game stays stopped under the ad, whatever set the time scale meanwhile.
    if (runtime.timeScale() != 0) runtime.setTimeScale(0);
    if (showing_ == Showing::Video) stepVideo();
}

void DesktopAdService::stepVideo() {
    const double elapsed = clock() - shownAt_;
    const double length = settings_.videoSeconds;
    // 2 seconds into a 5 second video gives 0.4. A length of 0 or less counts as finished and
    // avoids the division.
    const float done = length > 0 ? static_cast<float>(std::min(1.0, elapsed / length)) : 1.0f;
    if (progress_) progress_->setFillAmount(done);
    // The reel's centre may move 480 - 36 = 444 units, from -222 to 222, which keeps its edges
    // inside the picture. At 0.4 done it stands at -44.4.
    if (reel_) reel_->anchoredPosition.x = (done - 0.5f) * (kPictureSize.x - kReelSize.x);
    // The bar and reel are set above this return, so they stay at their end positions; the texts
    // and the button below change only once.
    if (videoEnded_) return;
    // Without the slack, frame times summing to 4.9999999 would hold a 5 second video open for one
    // more frame.
    if (elapsed + kClockSlack >= length) {
        videoEnded_ = true;
        if (countdown_) countdown_->text = "Done";
        if (caption_) caption_->text = "Reward earned. Close to collect it.";
        if (videoClose_) videoClose_->setActive(true);
        return;
    }
    // Rounds up, so 2.3 seconds into 5 shows 3. The slack keeps a remainder of 3.0000000001 from
    // showing 4. The last number shown is 1, since the end was handled above.
    if (countdown_) countdown_->text = std::to_string(static_cast<int>(std::ceil(length - elapsed - kClockSlack)));
}

void DesktopAdService::startLoading(Stock& stock) {
    // Safe to call for any stock: a ready ad needs no load, and one under way keeps its start
    // time.
    if (stock.loading || stock.ready) return;
    stock.loading = true;
    stock.loadReported = false;
    stock.loadStartedAt = clock();
}

// A load passes through three stages: loading, then loading with loadReported set, then ready. The
// second lasts until the worker's task lands and keeps later steps from reporting the same load
// again.
void DesktopAdService::stepLoading(Stock& stock) {
    if (!stock.loading || stock.loadReported) return;
    // With loadSeconds at 3, a load begun at 10.0 is reported by the first step at 13.0 or later.
    if (clock() - stock.loadStartedAt + kClockSlack < settings_.loadSeconds) return;
    stock.loadReported = true;
    // The network says "loaded" from its own thread; the ad is ready from the next frame on.
    const bool isVideo = &stock == &video_;
    // Carries a flag and not the Stock's address, which would dangle if the service were destroyed
    // before the task ran. All three fields change together on the main thread.
    worker().report(runtime().time().frameCount + 1, [weak = self(), isVideo] {
        auto service = weak.lock();
        if (!service) return;
        Stock& s = isVideo ? service->video_ : service->interstitial_;
        s.ready = true;
        s.loading = false;
        s.loadReported = false;
    });
}

// ---------------------------------------------------------------- replays

DesktopAdService::State DesktopAdService::state() const {
    // A load already reported is ready by the next frame's start, before anything can ask.
    const auto of = [](const Stock& s) {
        // The pending task cannot be saved with the state, so its outcome is recorded instead.
        if (s.loadReported) return StockState{true, false, 0};
        // loadStartedAt keeps its old value once a load is over. Writing 0 for it lets two states
        // with the same stock compare equal.
        return StockState{s.ready, s.loading, s.loading ? s.loadStartedAt : 0};
    };
    State st;
    st.video = of(video_);
    st.interstitial = of(interstitial_);
    st.banner = banner_ && banner_->object().activeSelf();
    st.largeBanner = largeBanner_ && largeBanner_->object().activeSelf();
    return st;
}

bool DesktopAdService::restore(const State& st) {
    // Checked before anything is written, so a refused restore leaves stock and banners as they
    // were.
    if (showingFullScreen() || runtime().inFrame()) {
        logError("The ads cannot be restored while an ad shows or inside a frame.");
        return false;
    }
    // Ready wins if a state claims both. A running load keeps its original start: with
    // loadingSince 7 and loadSeconds 3, it is due at 10 on the clock, not 3 seconds after the
    // restore.
    const auto put = [](Stock& s, const StockState& from) {
        s.ready = from.ready;
        s.loading = !from.ready && from.loading;
        s.loadReported = false;
        s.loadStartedAt = s.loading ? from.loadingSince : 0;
    };
    put(video_, st.video);
    put(interstitial_, st.interstitial);
    // The overlay is made only when a banner shows, as a request for one would.
    if (st.banner || banner_) setStrip(banner_, st.banner);
    if (st.largeBanner || largeBanner_) setStrip(largeBanner_, st.largeBanner);
    return true;
}

// ---------------------------------------------------------------- pause

void DesktopAdService::pauseGame() {
    Runtime& rt = runtime();
    // Read before the scale is set to 0 below; otherwise the game would resume at 0 and stay
    // frozen.
    savedTimeScale_ = rt.timeScale();
    pausedAtLoad_ = rt.sceneLoadCount();
    rt.setTimeScale(0);
    AudioMixer& mixer = AudioMixer::of(rt);
    mixer.setMuted(true);
    // Held weakly so that the destructor can unmute the mixer without looking it up through the
    // runtime, and without keeping it alive.
    mutedMixer_ = mixer.weak_from_this();
}

void DesktopAdService::resumeGame() {
    Runtime& rt = runtime();
    float scale = 1;  // a scene loaded under the ad starts afresh: nothing saved outlives it
    // A finite value from resumeTimeScale wins. Otherwise the saved scale returns only if no scene
    // was loaded meanwhile: a game paused at 0.5 resumes at 0.5 in the same scene, and at 1 after
    // a load.
    if (const auto wanted = resumeTimeScale(); wanted && std::isfinite(*wanted))
        scale = *wanted;
    else if (rt.sceneLoadCount() == pausedAtLoad_)
        scale = savedTimeScale_;
    rt.setTimeScale(scale);
    if (auto mixer = mutedMixer_.lock()) mixer->setMuted(false);
    mutedMixer_.reset();
}

// ---------------------------------------------------------------- the overlay

void DesktopAdService::ensureOverlay() {
    // Tests the reference and not a flag, so an overlay that was removed is built anew by the next
    // request.
    if (overlay_) return;
    Runtime& rt = runtime();
    rt.beginBuild();
    SceneObject& root = OverlayKit::canvas(rt, kOverlayName, kOverlaySorting);
    overlay_ = &root;

    // Banners first: the full-screen panels, later siblings, draw and take touches above them.
    Image& banner = OverlayKit::bottomStrip(root, "Banner", kBanner, kBannerHeight);
    OverlayKit::fill(banner.object(), "Edge", kBannerEdge, 0, kBannerHeight - 2, 0, 0);
    OverlayKit::label(banner.object(), "Label", "Sample banner ad", 26, kBannerText);
    banner.object().setActive(false);
    banner_ = &banner;

    Image& large = OverlayKit::bottomStrip(root, "LargeBanner", kLargeBanner, kLargeBannerHeight);
    OverlayKit::fill(large.object(), "Edge", kBannerEdge, 0, kLargeBannerHeight - 2, 0, 0);
    Text& largeTitle = OverlayKit::label(large.object(), "Label", "Sample large banner ad", 32, kBannerText);
    largeTitle.bold = true;
    large.object().setActive(false);
    largeBanner_ = &large;

    buildInterstitialPanel(root);
    buildVideoPanel(root);
    rt.endBuild();
}

void DesktopAdService::buildInterstitialPanel(SceneObject& root) {
    Image& panel = OverlayKit::fill(root, "Interstitial", kBackdrop);
    SceneObject& p = panel.object();
    Text& title = OverlayKit::label(p, "Title", "Sample advertisement", 38, {0, 250}, {530, 60});
    title.bold = true;
    OverlayKit::block(p, "Picture", kPicture, {0, 40}, kPictureSize);
    OverlayKit::label(p, "Caption", "A full-screen ad between two screens.", 24, {0, -150}, {500, 40}, kSoftText);
    Button& close = OverlayKit::button(p, "Close", "Close", {0, -300}, {220, 80}, kCloseButton);
    // Captured weakly: a shared pointer here would keep the service alive through its own button
    // and hold off the destructor that removes the button. If no shared_ptr owned the service, the
    // click would do nothing.
    close.onClick.addListener([weak = self()] {
        if (auto service = weak.lock()) service->closeInterstitial();
    });
    p.setActive(false);
    interstitialPanel_ = &p;
}

void DesktopAdService::buildVideoPanel(SceneObject& root) {
    Image& panel = OverlayKit::fill(root, "RewardedVideo", kBackdrop);
    SceneObject& p = panel.object();
    Text& title = OverlayKit::label(p, "Title", "Sample video", 44, {0, 300}, {500, 64});
    title.bold = true;
    OverlayKit::label(p, "Notice", "This is a sample rewarded video, not a real ad.", 22, {0, 250}, {520, 36},
                      kSoftText);

    // The picture is the parent of both reel and countdown, so stepVideo can place the reel
    // relative to the picture's centre.
    Image& picture = OverlayKit::block(p, "Picture", kPicture, {0, 40}, kPictureSize);
    Image& reel = OverlayKit::block(picture.object(), "Reel", kReel, {0, 0}, kReelSize);
    reel_ = reel.object().getComponent<RectTransform>();
    // Added after the reel, so that the digits draw above the moving light.
    Text& count = OverlayKit::label(picture.object(), "Countdown", "", 96);
    count.bold = true;
    countdown_ = &count;

    OverlayKit::block(p, "Progress", kBarBack, {0, -120}, {kPictureSize.x, 12});
    // Lies exactly over the bar's back; stepVideo changes the filled share and leaves the size
    // alone.
    Image& fill = OverlayKit::block(p, "ProgressFill", kBarFill, {0, -120}, {kPictureSize.x, 12});
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.setFillAmount(0);
    progress_ = &fill;

    caption_ = &OverlayKit::label(p, "Caption", "", 24, {0, -180}, {520, 40}, kSoftText);
    Button& close = OverlayKit::button(p, "Close", "Close", {0, -300}, {220, 80}, kCloseButton);
    close.onClick.addListener([weak = self()] {
        if (auto service = weak.lock()) service->closeVideo();
    });
    // Switched off on its own, so that showing the panel does not bring the button up with it.
    close.object().setActive(false);
    videoClose_ = &close.object();
    p.setActive(false);
    videoPanel_ = &p;
}

}  // namespace engine
