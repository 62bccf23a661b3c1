#pragma once
// What every backend does with the game each frame: the scheduled fingers and text go in,
// the input's frame begins, the runtime steps a fixed 1/60 s, then the screenshots and UI
// dumps now due are saved. Everything scheduled runs on the run's clock: frames since the
// start x 1/60 s, which goes on through pauses and scene loads.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/Options.h"
#include "platform/backend/RenderSettings.h"
#include "platform/engine/Runtime.h"
#include "platform/render/DrawList.h"
#include "platform/render/SceneRenderer.h"

namespace engine {
class Input;
class TextureStore;
class OffscreenRenderer;
struct FrameBlend;
}  // namespace engine

namespace nebula {

class UiDriver;
class SaveNotice;

// One run of the game, shared by the headless and the window backends.
class FrameLoop {
public:
    static constexpr double kFrame = engine::Runtime::kDefaultFrame;
    // The longest headless autoplay level, in seconds of the run; it ends as a timeout.
    static constexpr double kAutoplayCapSeconds = 600;
    // How long a headless run goes on after the last thing scheduled for it.
    static constexpr double kLingerSeconds = 1;

    // The frame count at which something due at `seconds` of the run happens: the first at
    // which the run's clock reads at least that.
    static long long frameOf(double seconds);
    // The last frame anything on the command line acts at (a tap lets go one frame after
    // its moment, a typing types two frames after it); -1 when nothing is scheduled.
    static long long lastScheduledFrame(const Options& options);
    // When a run ends, one rule for every run: --frames/--seconds are never passed, and a
    // run without the bot given them lasts exactly that long; a window otherwise runs until
    // it is closed. Headless, an autoplay run goes on until the bot's run is over (a second
    // after its result screen, or its safety cap), a run without autoplay stops at once, and
    // either goes on until the last scheduled tap, typing, dump or screenshot plus a second.
    static bool runEnds(const Options& options, bool headless, long long frames, bool autoplayOver);

    FrameLoop(engine::Runtime& runtime, const Options& options, bool headless);
    ~FrameLoop();

    // Runs before each step, before the input's frame begins (the bot's finger goes in here).
    void setBeforeStep(std::function<void()> hook) { beforeStep_ = std::move(hook); }
    // Whether the bot's run is over; asked only when --autoplay is given.
    void setAutoplayOver(std::function<bool()> hook) { autoplayOver_ = std::move(hook); }
    // Runs after each step, once its screenshots and dumps are saved (a replay's hashes).
    void setAfterStep(std::function<void()> hook) { afterStep_ = std::move(hook); }

    // One fixed step, then the screenshots and dumps now due (a moment of 0 is the first frame).
    void step();
    bool finished() const;
    // The draw list of the present state (rebuilt on each call); with a blend, world sprites
    // part of the way from the step before (the window between two steps).
    const engine::DrawList& drawList(const engine::FrameBlend* blend = nullptr);
    const engine::TextureStore* textures() const;

    long long steps() const { return steps_; }
    // The run's clock, in seconds.
    double seconds() const { return static_cast<double>(steps_) * kFrame; }
    bool headless() const { return headless_; }
    int tapsDone() const;
    int typesDone() const;
    // Logs everything scheduled that never came due. The exit status of the loop: 0,
    // exitcode::kTapFailed when a tap or typing failed, else exitcode::kOutputFailed when a
    // screenshot or dump was not saved.
    int finish();

private:
    void captureDue();
    // Draws the present state once and saves the shot; false (logged) when it could not.
    bool capture(const ScreenshotRequest& shot, bool& drawn);

    engine::Runtime& runtime_;
    engine::Input& input_;
    Options options_;
    bool headless_;
    engine::SceneRenderer sceneRenderer_;
    engine::DrawList list_;
    engine::FontSettings fonts_;
    std::vector<ScreenshotRequest> shots_;  // by moment, then command-line order
    std::size_t nextShot_ = 0;
    std::function<void()> beforeStep_;
    std::function<bool()> autoplayOver_;
    std::function<void()> afterStep_;
    std::unique_ptr<UiDriver> driver_;
    std::unique_ptr<SaveNotice> saveNotice_;
    std::unique_ptr<engine::OffscreenRenderer> offscreen_;
    bool failed_ = false;
    long long steps_ = 0;
};

}  // namespace nebula
