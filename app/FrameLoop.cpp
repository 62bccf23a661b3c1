/*
 * Advances the game in fixed steps and carries out what the command line scheduled, measured by
 * the count of steps done. Each step lets the hook and the UI driver act, begins the input's
 * frame, steps the runtime, then saves the pictures now due. A headless run asks finished() before
 * each step, and finish() follows the last one to report pictures that never came due and give the
 * exit status. steps_ is the one clock behind all of this, so a scheduled moment means the same
 * step however fast the machine runs.
 */
#include "app/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "app/SaveNotice.h"
#include "app/UiDriver.h"
#include "platform/backend/headless/OffscreenRenderer.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

namespace nebula {

namespace {

// Sums of 1/60 land a hair below whole seconds.
constexpr double kMomentSlack = 1e-6;

// Taken while the program loads, so the first frame's log line counts from (nearly) the start.
const auto kProgramStart = std::chrono::steady_clock::now();

std::string secondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

std::optional<long long> capFrames(const Options& options) {
    // A frame count wins over seconds. Seconds round to the nearest frame but never below one: 2.5
    // s gives 150, and 0.001 s gives 1 instead of 0.
    if (options.frames) return *options.frames;
    if (options.seconds) return std::max<long long>(1, std::llround(*options.seconds / FrameLoop::kFrame));
    return std::nullopt;
}

}  // namespace

long long FrameLoop::frameOf(double seconds) {
    // Rounds up, so 0.51 s (30.6 frames) is frame 31. The slack, in frames, keeps 3 s at 180 when
    // the division lands a hair above it. Negative moments become frame 0.
    return std::max<long long>(0, static_cast<long long>(std::ceil(seconds / kFrame - kMomentSlack)));
}

long long FrameLoop::lastScheduledFrame(const Options& options) {
    long long last = -1;
    // Pictures and dumps are taken after a step, so never before the first one.
    for (const auto& s : options.screenshots) last = std::max(last, std::max(1LL, frameOf(s.seconds)));
    for (const auto& d : options.dumps) last = std::max(last, std::max(1LL, frameOf(d.seconds)));
    for (const auto& t : options.taps) last = std::max(last, frameOf(t.seconds) + 1);
    for (const auto& t : options.types) last = std::max(last, frameOf(t.seconds) + 2);
    for (const auto& k : options.keys) last = std::max(last, frameOf(k.seconds));
    return last;
}

bool FrameLoop::runEnds(const Options& options, bool headless, long long frames, bool autoplayOver) {
    if (const auto cap = capFrames(options)) {
        if (frames >= *cap) return true;
        // With the bot the cap is only an upper limit, so the rules below may still end the run
        // sooner.
        if (!options.autoplay) return false;
    }
    if (!headless) return false;
    if (options.autoplay && !autoplayOver) return false;
    const long long last = lastScheduledFrame(options);
    // A tap at 2 s lets go at frame 121, so the run ends at frame 181.
    return last < 0 || frames >= last + std::llround(kLingerSeconds / kFrame);
}

FrameLoop::FrameLoop(engine::Runtime& runtime, const Options& options, bool headless)
    : runtime_(runtime),
      input_(engine::Input::of(runtime)),
      options_(options),
      headless_(headless),
      shots_(options.screenshots) {
    fonts_.path = options.font;
    // captureDue() walks the shots with one index and stops at the first not yet due, so a later
    // moment placed first would hold back earlier ones.
    std::stable_sort(shots_.begin(), shots_.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.seconds < b.seconds; });
    if (!options.taps.empty() || !options.types.empty() || !options.dumps.empty() || !options.keys.empty())
        driver_ = std::make_unique<UiDriver>(runtime, options);
    saveNotice_ = std::make_unique<SaveNotice>(runtime);
}

FrameLoop::~FrameLoop() = default;

void FrameLoop::step() {
    if (beforeStep_) beforeStep_();
    // The driver gets the count before the step here and the count after it in afterFrame().
    if (driver_) driver_->beforeFrame(steps_);
    input_.beginFrame();
    runtime_.step(kFrame);
    ++steps_;
    saveNotice_->afterFrame();
    captureDue();
    if (driver_) driver_->afterFrame(steps_);
    if (afterStep_) afterStep_();
    if (steps_ == 1) {
        const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - kProgramStart;
        char text[64];
        std::snprintf(text, sizeof text, "First frame done %.1f ms after start", ms.count());
        engine::logInfo(text);
    }
}

bool FrameLoop::finished() const {
    if (runtime_.quitRequested()) return true;
    const bool autoplayOver = options_.autoplay && autoplayOver_ && autoplayOver_();
    return runEnds(options_, headless_, steps_, autoplayOver);
}

const engine::DrawList& FrameLoop::drawList(const engine::FrameBlend* blend) {
    sceneRenderer_.build(runtime_, list_, blend);
    return list_;
}

const engine::TextureStore* FrameLoop::textures() const { return runtime_.service<engine::TextureStore>(); }

int FrameLoop::tapsDone() const { return driver_ ? driver_->tapsDone() : 0; }
int FrameLoop::typesDone() const { return driver_ ? driver_->typesDone() : 0; }

void FrameLoop::captureDue() {
    // Shared by the pictures due at this step: the first one draws and the others save the same
    // image.
    bool drawn = false;
    while (nextShot_ < shots_.size() && steps_ >= frameOf(shots_[nextShot_].seconds)) {
        // The index moves on before the attempt, so a failed picture is neither retried nor
        // reported again by finish().
        const ScreenshotRequest& shot = shots_[nextShot_++];
        if (!capture(shot, drawn)) failed_ = true;
    }
}

bool FrameLoop::capture(const ScreenshotRequest& shot, bool& drawn) {
    if (!drawn) {
        // Created for the first picture due, so a run without any never needs it. A failure leaves
        // the pointer null, and the next picture tries again.
        if (!offscreen_) {
            const engine::Screen screen = engine::SceneRenderer::screenOf(runtime_);
            std::string error;
            offscreen_ = engine::OffscreenRenderer::create(screen.width, screen.height, fonts_, &error);
            if (!offscreen_) {
                engine::logError("Screenshot " + shot.path + " not saved: " + error);
                return false;
            }
        }
        offscreen_->draw(drawList(), textures());
        drawn = true;
    }
    if (!offscreen_->savePng(shot.path)) return false;
    engine::logInfo("Saved screenshot " + shot.path + " at " + secondsText(seconds()) + " s");
    return true;
}

int FrameLoop::finish() {
    for (; nextShot_ < shots_.size(); ++nextShot_) {
        engine::logError("Screenshot " + shots_[nextShot_].path + " not taken: the run ended at " +
                         secondsText(seconds()) + " s, before " + secondsText(shots_[nextShot_].seconds) + " s");
        failed_ = true;
    }
    const int driverCode = driver_ ? driver_->finish(steps_) : exitcode::kOk;
    // The higher status wins: a failed tap (3) hides an unsaved picture (1).
    return std::max(driverCode, failed_ ? exitcode::kOutputFailed : exitcode::kOk);
}

}  // namespace nebula
