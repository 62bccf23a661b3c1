#include "app/WindowLoop.h"

#include <chrono>
#include <cstdio>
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

// A frame that ends this much before its step is over did not wait for a vblank (no vsync,
// a virtual display, or a present that returned early): the loop sleeps the rest, so it draws
// at most one frame a step instead of as many as the machine can.
constexpr double kSleepSlackSeconds = 0.001;

}  // namespace

void runWindowLoop(engine::SdlWindow& window, engine::Runtime& runtime, FrameLoop& loop, const AppHooks& hooks) {
    // A replay feeds the recorded input; the player's own goes nowhere.
    engine::Input dropped;
    engine::Input& input = hooks.replaying ? dropped : engine::Input::of(runtime);
    engine::FrameClock clock;
    engine::logInfo("Window: " + window.videoDriver() + " video, " + window.rendererName() + " renderer");
    double last = window.seconds();
    const double started = last;
    long long drawn = 0;
    bool open = true;
    // Losing focus and going to the background pause the level and save at once: a phone
    // may end a backgrounded app without another word.
    auto goingAway = [&] {
        if (hooks.onFocusLost) hooks.onFocusLost(runtime);
        runtime.prefs().flush();
    };
    // On a phone the pump can stop this thread as the app leaves, before the event below.
    struct HandlerScope {
        engine::SdlWindow& window;
        ~HandlerScope() { window.setBackgroundHandler({}); }
    } scope{window};
    window.setBackgroundHandler(goingAway);
    while (open && !loop.finished()) {
        const double frameStart = window.seconds();
        for (engine::WindowEvent e : window.pollEvents(input)) {
            switch (e) {
                case engine::WindowEvent::Quit: open = false; break;
                case engine::WindowEvent::FocusLost:
                case engine::WindowEvent::EnterBackground: goingAway(); break;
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
        ++drawn;
        const double spent = window.seconds() - frameStart;
        const double rest = clock.settings().step - spent;
        if (rest > kSleepSlackSeconds) std::this_thread::sleep_for(std::chrono::duration<double>(rest - kSleepSlackSeconds));
    }
    char text[96];
    std::snprintf(text, sizeof text, "Window: %lld frames drawn in %.1f s", drawn, window.seconds() - started);
    engine::logInfo(text);
}

}  // namespace nebula
