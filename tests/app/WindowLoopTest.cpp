// The window loop tells the wall clock when the application comes back, and keeps the
// player's own touches and keys out of a replay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "app/App.h"
#include "app/FrameLoop.h"
#include "app/WindowLoop.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/services/WallClock.h"

namespace {

// Resumes the wall clock heard in one window run with these events before the quit.
int resumesWith(engine::SdlWindow& window, const std::vector<engine::SimulatedEvent>& events) {
    engine::Runtime runtime(1);
    runtime.setService(std::make_shared<engine::Screen>());
    for (auto e : events) window.simulate(e);
    window.simulate(engine::SimulatedEvent::Quit);
    nebula::Options windowed;
    nebula::FrameLoop loop(runtime, windowed, false);
    nebula::runWindowLoop(window, runtime, loop, {});
    return engine::WallClock::of(runtime).resumeCount();
}

TEST(WindowLoop, FocusGainedAndEnterForegroundResumeTheWallClock) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::WindowSettings settings;
    settings.allowInvisible = true;
    auto window = engine::SdlWindow::open(settings);
    if (!window) GTEST_SKIP() << "no dummy video driver";
    const int quiet = resumesWith(*window, {});  // whatever the driver sends by itself
    EXPECT_EQ(resumesWith(*window, {engine::SimulatedEvent::FocusGained, engine::SimulatedEvent::EnterForeground}),
              quiet + 2);
    EXPECT_EQ(resumesWith(*window, {engine::SimulatedEvent::FocusLost, engine::SimulatedEvent::EnterBackground}),
              quiet);
}

// Events the window's input heard in one run with a press, a drag, a key and text.
int heardWith(engine::SdlWindow& window, bool replaying) {
    engine::Runtime runtime(1);
    runtime.setService(std::make_shared<engine::Screen>());
    int heard = 0;
    engine::Input::of(runtime).setFeedListener([&](const engine::InputEvent&) { ++heard; });
    window.simulate(engine::SimulatedEvent::MouseDown, 100, 100);
    window.simulate(engine::SimulatedEvent::MouseMove, 120, 140);
    window.simulate(engine::SimulatedEvent::MouseUp, 120, 140);
    window.simulate(engine::SimulatedEvent::KeyEscape);
    window.simulateText("a");
    window.simulate(engine::SimulatedEvent::Quit);
    nebula::Options windowed;
    nebula::FrameLoop loop(runtime, windowed, false);
    nebula::AppHooks hooks;
    hooks.replaying = replaying;
    nebula::runWindowLoop(window, runtime, loop, hooks);
    return heard;
}

TEST(WindowLoop, AReplayHearsNoneOfThePlayersOwnInput) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::WindowSettings settings;
    settings.allowInvisible = true;
    auto window = engine::SdlWindow::open(settings);
    if (!window) GTEST_SKIP() << "no dummy video driver";
    EXPECT_GE(heardWith(*window, false), 4);
    EXPECT_EQ(heardWith(*window, true), 0);
}

}  // namespace
