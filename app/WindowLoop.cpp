#include "app/WindowLoop.h"

#include <chrono>
#include <thread>

#include "platform/backend/FrameClock.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/WallClock.h"

namespace nebula {

namespace {

// A present that returns this fast did not wait for a vblank (no vsync, a virtual
// display): the loop then paces itself to one step a frame.
constexpr double kNoVsyncSeconds = 0.003;

}  // namespace

void runWindowLoop(engine::SdlWindow& window, engine::Runtime& runtime, FrameLoop& loop, const AppHooks& hooks) {
    // A replay feeds the recorded input; the player's own goes nowhere.
    engine::Input dropped;
    engine::Input& input = hooks.replaying ? dropped : engine::Input::of(runtime);
    engine::FrameClock clock;
    engine::logInfo("Window: " + window.videoDriver() + " video, " + window.rendererName() + " renderer");
    double last = window.seconds();
    bool open = true;
    while (open && !loop.finished()) {
        const double frameStart = window.seconds();
        for (engine::WindowEvent e : window.pollEvents(input)) {
            switch (e) {
                case engine::WindowEvent::Quit: open = false; break;
                case engine::WindowEvent::FocusLost:
                case engine::WindowEvent::EnterBackground:
                    if (hooks.onFocusLost) hooks.onFocusLost(runtime);
                    runtime.prefs().flush();
                    break;
                case engine::WindowEvent::FocusGained:
                case engine::WindowEvent::EnterForeground:
                    // Whatever time passed away is not played back.
                    clock.reset();
                    last = window.seconds();
                    // ...but the date moved on: whoever shows it reads the clock again.
                    engine::WallClock::of(runtime).resumed();
                    break;
                case engine::WindowEvent::TexturesReset: break;  // the window re-made them
            }
        }
        if (hooks.replaying) dropped.beginFrame();  // nothing piles up
        if (!open) break;

        const double now = window.seconds();
        const int steps = clock.advance(now - last);
        last = now;
        for (int i = 0; i < steps && !loop.finished(); ++i) loop.step();

        window.draw(loop.drawList(), loop.textures());
        const double spent = window.seconds() - frameStart;
        if (spent < kNoVsyncSeconds)
            std::this_thread::sleep_for(std::chrono::duration<double>(clock.settings().step - spent));
    }
}

}  // namespace nebula
