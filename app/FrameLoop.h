#pragma once
// What every backend does with the game each frame: begin the input's frame, step the
// runtime a fixed 1/60 s, and save the screenshots whose moment of scene time has come.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/Options.h"
#include "platform/backend/RenderSettings.h"
#include "platform/render/DrawList.h"
#include "platform/render/SceneRenderer.h"

namespace engine {
class Runtime;
class Input;
class TextureStore;
class OffscreenRenderer;
}  // namespace engine

namespace nebula {

// One run of the game, shared by the headless and the window backends.
class FrameLoop {
public:
    // How many frames a run lasts: --frames, --seconds, else (headless) until the last
    // screenshot or 600 frames; a headless autoplay run until its safety cap; a window runs
    // until closed.
    static std::optional<long long> frameLimit(const Options& options, bool headless);
    // The longest headless autoplay run, in simulated seconds.
    static constexpr double kAutoplayCapSeconds = 600;


    FrameLoop(engine::Runtime& runtime, const Options& options, bool headless);
    ~FrameLoop();

    // Runs before each step, before the input's frame begins (the bot's finger goes in here).
    void setBeforeStep(std::function<void()> hook) { beforeStep_ = std::move(hook); }
    // The run also ends when this says so.
    void setStopWhen(std::function<bool()> hook) { stopWhen_ = std::move(hook); }

    // One fixed step, then the screenshots now due (a moment of 0 is the first frame).
    void step();
    bool finished() const;
    // The draw list of the present state (rebuilt on each call).
    const engine::DrawList& drawList();
    const engine::TextureStore* textures() const;

    long long steps() const { return steps_; }
    // Logs every screenshot never taken; 0 when all went well, else 1. An autoplay run ends
    // on its own schedule, so there a screenshot due later shows the last frame instead.
    int finish();

private:
    void captureDue();
    // Draws the present state once and saves the shot; false (logged) when it could not.
    bool capture(const ScreenshotRequest& shot, bool& drawn);

    engine::Runtime& runtime_;
    engine::Input& input_;
    engine::SceneRenderer sceneRenderer_;
    engine::DrawList list_;
    engine::FontSettings fonts_;
    std::vector<ScreenshotRequest> shots_;  // by moment, then command-line order
    std::size_t nextShot_ = 0;
    std::optional<long long> limit_;
    bool stopAfterShots_ = false;
    bool lateShotsTakeLastFrame_ = false;
    std::function<void()> beforeStep_;
    std::function<bool()> stopWhen_;
    std::unique_ptr<engine::OffscreenRenderer> offscreen_;
    bool failed_ = false;
    long long steps_ = 0;
};

}  // namespace nebula
