#pragma once
// What every backend does with the game each frame: begin the input's frame, step the
// runtime a fixed 1/60 s, and save the screenshots whose moment of scene time has come.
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
    // screenshot or 600 frames; a window runs until closed.
    static std::optional<long long> frameLimit(const Options& options, bool headless);

    FrameLoop(engine::Runtime& runtime, const Options& options, bool headless);
    ~FrameLoop();

    // One fixed step, then the screenshots now due (a moment of 0 is the first frame).
    void step();
    bool finished() const;
    // The draw list of the present state (rebuilt on each call).
    const engine::DrawList& drawList();
    const engine::TextureStore* textures() const;

    long long steps() const { return steps_; }
    // Logs every screenshot never taken; 0 when all went well, else 1.
    int finish();

private:
    void captureDue();

    engine::Runtime& runtime_;
    engine::Input& input_;
    engine::SceneRenderer sceneRenderer_;
    engine::DrawList list_;
    engine::FontSettings fonts_;
    std::vector<ScreenshotRequest> shots_;  // by moment, then command-line order
    std::size_t nextShot_ = 0;
    std::optional<long long> limit_;
    bool stopAfterShots_ = false;
    std::unique_ptr<engine::OffscreenRenderer> offscreen_;
    bool failed_ = false;
    long long steps_ = 0;
};

}  // namespace nebula
