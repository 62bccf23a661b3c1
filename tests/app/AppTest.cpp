// The whole app with hooks: set-up, the headless run, the window loop's focus handling.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/App.h"
#include "app/FrameLoop.h"
#include "app/WindowLoop.h"
#include "platform/backend/headless/PngFile.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

namespace {

namespace fs = std::filesystem;

engine::WindowSettings invisible() {
    engine::WindowSettings s;
    s.allowInvisible = true;  // the dummy driver
    return s;
}

class AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders. Tests within one process share the name, so each relies on TearDown having
        // emptied it.
        dir = fs::temp_directory_path() / ("nebula_app_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        options.headless = true;
        options.dataDir = (dir / "data").string();
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    nebula::Options options;
};

TEST_F(AppTest, HooksSeeTheServicesAndTheRunLastsItsFrames) {
    options.frames = 5;
    bool servicesReady = false;
    // No run can end on frame -1, so the check below also fails if afterRun is never called.
    long long framesSeen = -1;
    nebula::AppHooks hooks;
    hooks.setup = [&](engine::Runtime& rt, const nebula::Options&) {
        servicesReady = rt.service<engine::Screen>() && rt.service<engine::Input>() &&
                        rt.service<engine::TextureStore>();
        rt.registerScene(0, "Only", [](engine::Runtime&) {});  // not loaded: the app loads scene 0
    };
    hooks.afterRun = [&](engine::Runtime& rt) {
        framesSeen = rt.time().frameCount;
        EXPECT_EQ(rt.activeSceneName(), "Only");
        // Written after the last frame, so the value reaches the disk only if the app flushes once
        // this hook has returned. The new store opened below reads the folder and not this
        // runtime's memory.
        rt.prefs().setInt("ran", 1);
    };
    EXPECT_EQ(nebula::runApp(options, hooks), 0);
    EXPECT_TRUE(servicesReady);
    EXPECT_EQ(framesSeen, 5);
    EXPECT_EQ(engine::PreferenceStore(dir / "data").getInt("ran"), 1) << "the store is flushed at the end";
}

TEST_F(AppTest, HeadlessScreenshotHasThePlayersPicture) {
    const std::string shot = (dir / "demo.png").string();
    // Neither a size nor a run length is set, so the defaults must carry the run past 0.5 seconds
    // and give a picture of 540 by 960.
    options.screenshots = {{shot, 0.5}};
    EXPECT_EQ(nebula::runApp(options), 0);
    const auto png = engine::readPng(shot);
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 540);
    EXPECT_EQ(png->height, 960);
}

TEST_F(AppTest, MissedScreenshotMakesTheExitCodeNonZero) {
    options.frames = 2;
    // Two frames end long before second 5, so the picture is never due and the run has to report
    // it.
    options.screenshots = {{(dir / "late.png").string(), 5}};
    EXPECT_EQ(nebula::runApp(options), 1);
}

TEST_F(AppTest, WindowLoopPausesAndFlushesOnFocusLossAndStopsOnQuit) {
    // SDL picks its video driver when video starts, so the variable has to be set before the
    // window opens.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto window = engine::SdlWindow::open(invisible());
    if (!window) GTEST_SKIP() << "no dummy video driver";
    engine::Runtime runtime(1);
    runtime.setPrefs(std::make_unique<engine::PreferenceStore>(dir / "data"));
    runtime.setService(std::make_shared<engine::Screen>());
    // Nothing here flushes the value, so finding it on disk afterwards shows that the loop saved
    // it.
    runtime.prefs().setInt("coins", 7);
    int focusLost = 0;
    nebula::AppHooks hooks;
    hooks.onFocusLost = [&](engine::Runtime& rt) {
        ++focusLost;
        rt.setTimeScale(0);
    };
    // Both events wait before the loop starts, the focus loss first. The quit then ends the loop,
    // since these options set no frame limit.
    window->simulate(engine::SimulatedEvent::FocusLost);
    window->simulate(engine::SimulatedEvent::Quit);
    nebula::Options windowed;
    nebula::FrameLoop loop(runtime, windowed, false);
    nebula::runWindowLoop(*window, runtime, loop, hooks);
    // Exactly one call: the quit that follows must not count as a second loss of focus.
    EXPECT_EQ(focusLost, 1);
    EXPECT_EQ(runtime.timeScale(), 0);
    EXPECT_FALSE(runtime.prefs().dirty());
    EXPECT_EQ(engine::PreferenceStore(dir / "data").getInt("coins"), 7);
}

// Going to the background pauses and saves while the app still runs: a phone may hold the
// thread still right after announcing it, before the event is polled, and end it there.
TEST_F(AppTest, GoingToTheBackgroundPausesAndSavesTheMomentItIsAnnounced) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto window = engine::SdlWindow::open(invisible());
    if (!window) GTEST_SKIP() << "no dummy video driver";
    engine::Runtime runtime(1);
    runtime.setPrefs(std::make_unique<engine::PreferenceStore>(dir / "data"));
    runtime.setService(std::make_shared<engine::Screen>());
    int focusLost = 0;
    nebula::AppHooks hooks;
    hooks.onFocusLost = [&](engine::Runtime& rt) {
        ++focusLost;
        rt.setTimeScale(0);
    };
    nebula::Options windowed;
    // The limit ends the loop, as no quit event is sent in this test.
    windowed.frames = 4;
    nebula::FrameLoop loop(runtime, windowed, false);
    bool savedAtOnce = false;
    int pausedAtOnce = -1;
    loop.setBeforeStep([&] {
        // Acts in the middle of the four-frame run and on one frame count alone, so the event is
        // announced once while the loop is live.
        if (runtime.time().frameCount != 2) return;
        runtime.prefs().setInt("coins", 9);
        window->simulate(engine::SimulatedEvent::EnterBackground);
        // Read as soon as simulate returns and before the loop polls again, so the save and the
        // pause must happen inside that call. A handler that waited for the poll would leave the
        // store dirty and the count at 0.
        savedAtOnce = !runtime.prefs().dirty();
        pausedAtOnce = focusLost;
    });
    nebula::runWindowLoop(*window, runtime, loop, hooks);
    EXPECT_TRUE(savedAtOnce);
    EXPECT_EQ(pausedAtOnce, 1);
    EXPECT_EQ(runtime.timeScale(), 0);
    EXPECT_EQ(engine::PreferenceStore(dir / "data").getInt("coins"), 9);
    // The loop has returned, so an event announced now must leave the count alone. A handler still
    // attached would go on using a loop that has ended.
    const int after = focusLost;
    window->simulate(engine::SimulatedEvent::EnterBackground);
    EXPECT_EQ(focusLost, after) << "the loop left its handler on the window";
    window->pollEvents(engine::Input::of(runtime));
}

// Draws from the runtime's generator every frame and folds the draws into a hash.
class Roller : public engine::Component {
public:
    std::uint64_t hash = 0;
    // Multiplying before adding makes the order count: draws 2 then 3 give 65, while 3 then 2 give
    // 95. Overflow of the unsigned hash wraps in a defined way.
    void onFrame() override { hash = hash * 31 + static_cast<std::uint64_t>(random().range(0, 1000)); }
};

TEST_F(AppTest, WindowRunStepsLikeAHeadlessRun) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    auto window = engine::SdlWindow::open(invisible());
    if (!window) GTEST_SKIP() << "no dummy video driver";
    nebula::Options o;
    o.frames = 5;
    // Each call builds its own runtime from seed 9, so the two runs share no generator state. They
    // differ in who drives the loop: the window loop, or plain steps until it is finished.
    auto play = [&](engine::SdlWindow* w) {
        engine::Runtime rt(9);
        auto& roller = rt.createObject("Roller").addComponent<Roller>();
        nebula::FrameLoop loop(rt, o, w == nullptr);
        if (w)
            nebula::runWindowLoop(*w, rt, loop, {});
        else
            while (!loop.finished()) loop.step();
        return std::make_pair(rt.time().frameCount, roller.hash);
    };
    const auto headless = play(nullptr);
    EXPECT_EQ(headless.first, 5);
    // The pair compares the frame count and the hash together, so a skipped frame, an extra one or
    // a stray draw from the generator shows up here.
    EXPECT_EQ(play(window.get()), headless);
}

}  // namespace
