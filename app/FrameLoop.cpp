#include "app/FrameLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/backend/headless/OffscreenRenderer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

namespace nebula {

namespace {

constexpr double kFrame = engine::Runtime::kDefaultFrame;
constexpr long long kDefaultHeadlessFrames = 600;
// A paused game never reaches its screenshot's moment; give up a minute later.
constexpr long long kScreenshotGraceFrames = 3600;
// Sums of 1/60 land a hair below whole seconds.
constexpr double kMomentSlack = 1e-6;

// Taken while the program loads, so the first frame's log line counts from (nearly) the start.
const auto kProgramStart = std::chrono::steady_clock::now();

std::string secondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

}  // namespace

std::optional<long long> FrameLoop::frameLimit(const Options& options, bool headless) {
    if (options.frames) return *options.frames;
    if (options.seconds) return std::max<long long>(1, std::llround(*options.seconds / kFrame));
    if (!headless) return std::nullopt;
    // The run itself stops at its result; the cap only guards against a level that never ends.
    if (options.autoplay) return std::llround(kAutoplayCapSeconds / kFrame) + 1;
    if (options.screenshots.empty()) return kDefaultHeadlessFrames;
    double last = 0;
    for (const auto& s : options.screenshots) last = std::max(last, s.seconds);
    return static_cast<long long>(std::ceil(last / kFrame - kMomentSlack)) + kScreenshotGraceFrames;
}

FrameLoop::FrameLoop(engine::Runtime& runtime, const Options& options, bool headless)
    : runtime_(runtime), input_(engine::Input::of(runtime)), shots_(options.screenshots),
      limit_(frameLimit(options, headless)) {
    fonts_.path = options.font;
    std::stable_sort(shots_.begin(), shots_.end(),
                     [](const ScreenshotRequest& a, const ScreenshotRequest& b) { return a.seconds < b.seconds; });
    stopAfterShots_ = headless && !shots_.empty() && !options.frames && !options.seconds && !options.autoplay;
    lateShotsTakeLastFrame_ = options.autoplay;
}

FrameLoop::~FrameLoop() = default;

void FrameLoop::step() {
    if (beforeStep_) beforeStep_();
    input_.beginFrame();
    runtime_.step(kFrame);
    ++steps_;
    captureDue();
    if (steps_ == 1) {
        const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - kProgramStart;
        char text[64];
        std::snprintf(text, sizeof text, "First frame done %.1f ms after start", ms.count());
        engine::logInfo(text);
    }
}

bool FrameLoop::finished() const {
    if (runtime_.quitRequested()) return true;
    if (limit_ && steps_ >= *limit_) return true;
    if (stopWhen_ && stopWhen_()) return true;
    return stopAfterShots_ && nextShot_ >= shots_.size();
}

const engine::DrawList& FrameLoop::drawList() {
    sceneRenderer_.build(runtime_, list_);
    return list_;
}

const engine::TextureStore* FrameLoop::textures() const { return runtime_.service<engine::TextureStore>(); }

void FrameLoop::captureDue() {
    const double now = runtime_.time().time;
    bool drawn = false;
    while (nextShot_ < shots_.size() && now + kMomentSlack >= shots_[nextShot_].seconds) {
        const ScreenshotRequest& shot = shots_[nextShot_++];
        if (!capture(shot, drawn)) failed_ = true;
    }
}

bool FrameLoop::capture(const ScreenshotRequest& shot, bool& drawn) {
    if (!drawn) {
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
    engine::logInfo("Saved screenshot " + shot.path + " at " + secondsText(runtime_.time().time) + " s");
    return true;
}

int FrameLoop::finish() {
    bool drawn = false;
    for (; lateShotsTakeLastFrame_ && nextShot_ < shots_.size(); ++nextShot_) {
        engine::logInfo("Screenshot " + shots_[nextShot_].path + " shows the last frame: the run ended at " +
                        secondsText(runtime_.time().time) + " s of scene time, before " +
                        secondsText(shots_[nextShot_].seconds) + " s");
        if (!capture(shots_[nextShot_], drawn)) failed_ = true;
    }
    for (; nextShot_ < shots_.size(); ++nextShot_) {
        engine::logError("Screenshot " + shots_[nextShot_].path + " not taken: the run ended at " +
                         secondsText(runtime_.time().time) + " s of scene time, before " +
                         secondsText(shots_[nextShot_].seconds) + " s");
        failed_ = true;
    }
    return failed_ ? 1 : 0;
}

}  // namespace nebula
