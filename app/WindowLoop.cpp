#include "app/WindowLoop.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/PresentPacing.h"

#include "platform/backend/FrameClock.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/MotionHistory.h"
#include "platform/services/WallClock.h"

namespace nebula {

namespace {

// Presents come at the display's rate: with vsync the present waits for it; without (a
// virtual display, a present that returns early) the pacer sleeps the rest, so the loop
// draws one frame a refresh instead of as many as the machine can. NEBULA_PRESENT_HZ forces
// a rate and keeps to its beat, to measure pacing where no display sets one.
PresentPacer pacerFor(const engine::SdlWindow& window) {
    std::string error;
    const char* asked = std::getenv("NEBULA_PRESENT_HZ");
    if (const auto hz = parsePresentRate(asked, &error)) {
        engine::logInfo("Window: presents paced at " + std::to_string(static_cast<int>(*hz)) + " Hz (NEBULA_PRESENT_HZ)");
        return PresentPacer(*hz, true);
    }
    if (!error.empty()) engine::logError("NEBULA_PRESENT_HZ: " + error + "; presents follow the display");
    const int display = window.refreshRate();
    return PresentPacer(display > 0 ? display : 60, false);
}

// Sleeps most of the wait and spins the last stretch against the window's clock: a present
// that stands in for a vsync one should come on its moment, and a plain sleep ends up to a
// scheduler tick late.
void sleepFor(const engine::SdlWindow& window, double seconds) {
    constexpr double kSpin = 0.0005;
    const double until = window.seconds() + seconds;
    if (seconds > kSpin) std::this_thread::sleep_for(std::chrono::duration<double>(seconds - kSpin));
    while (window.seconds() < until) std::this_thread::yield();
}

}  // namespace

void runWindowLoop(engine::SdlWindow& window, engine::Runtime& runtime, FrameLoop& loop, const AppHooks& hooks) {
    // A replay feeds the recorded input; the player's own goes nowhere.
    engine::Input dropped;
    engine::Input& input = hooks.replaying ? dropped : engine::Input::of(runtime);
    engine::FrameClock clock;
    engine::logInfo("Window: " + window.videoDriver() + " video, " + window.rendererName() + " renderer" +
                    (window.vsyncAsked() ? ", vsync" : ", no vsync") + ", display " +
                    std::to_string(window.refreshRate()) + " Hz");
    PresentPacer pacer = pacerFor(window);
    PresentStats presents;
    // Drawing shows the moment between the last two steps that the real clock has reached.
    engine::MotionHistory motion;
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
                    pacer.restart();
                    presents.gap();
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
        for (int i = 0; i < steps && !loop.finished(); ++i) {
            // The poses the last step starts from; earlier catch-up steps are never shown.
            if (i == steps - 1) motion.capture(runtime);
            loop.step();
        }

        // The real clock is `owed` past the last step; drawing shows the moment one step
        // before that, between the captured poses and the present ones, so every frame lags
        // by the same step and motion moves on evenly whatever the display's rate.
        engine::FrameBlend blend;
        blend.history = &motion;
        blend.alpha = static_cast<float>(std::clamp(clock.owed() / clock.settings().step, 0.0, 1.0));
        blend.delta = runtime.time().deltaTime;
        window.render(loop.drawList(&blend), loop.textures());
        if (const double wait = pacer.waitBeforePresent(window.seconds()); wait > 0) sleepFor(window, wait);
        window.present();
        ++drawn;
        const double presented = window.seconds();
        presents.presented(presented);
        if (const double wait = pacer.waitAfterPresent(frameStart, presented); wait > 0)
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    char text[96];
    std::snprintf(text, sizeof text, "Window: %lld frames drawn in %.1f s", drawn, window.seconds() - started);
    engine::logInfo(text);
    if (presents.intervals() > 0) engine::logInfo("Window: " + presents.summary());
}

}  // namespace nebula
