// The shared frame loop: how long a run lasts and the screenshots it saves at their moments.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

#include "app/FrameLoop.h"
#include "platform/backend/headless/PngFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {

namespace fs = std::filesystem;
using nebula::FrameLoop;
using nebula::Options;

struct LimitCase {
    std::string name;
    Options options;
    bool headless;
    std::optional<long long> expect;
};

Options with(std::function<void(Options&)> edit) {
    Options o;
    edit(o);
    return o;
}

class FrameLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FrameLimit, Frames) { EXPECT_EQ(FrameLoop::frameLimit(GetParam().options, GetParam().headless), GetParam().expect); }

INSTANTIATE_TEST_SUITE_P(
    Table, FrameLimit,
    ::testing::Values(LimitCase{"framesGiven", with([](Options& o) { o.frames = 10; }), true, 10},
                      LimitCase{"secondsGiven", with([](Options& o) { o.seconds = 2; }), false, 120},
                      LimitCase{"tinySecondsStillOneFrame", with([](Options& o) { o.seconds = 0.001; }), true, 1},
                      LimitCase{"headlessDefault", Options{}, true, 600},
                      LimitCase{"windowUntilClosed", Options{}, false, std::nullopt},
                      // Until the last screenshot, plus a minute's grace for a paused game.
                      LimitCase{"screenshotsBound",
                                with([](Options& o) { o.screenshots = {{"a.png", 1}, {"b.png", 0.5}}; }), true,
                                60 + 3600}),
    [](const auto& info) { return info.param.name; });

// A scene whose camera clears blue and whose canvas shows a red block in the middle.
class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nebula_frameloop_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        runtime.setService(std::make_shared<engine::Screen>());
        auto& cam = runtime.createObject("Camera");
        cam.addComponent<engine::Camera>().background = engine::Color{0, 0, 1, 1};
        auto& canvas = runtime.createObject("Canvas");
        canvas.addComponent<engine::Canvas>();
        canvas.addComponent<engine::RectTransform>().stretch();
        auto& block = runtime.createObject("Block", &canvas);
        block.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 0}, {100, 100});
        block.addComponent<engine::Image>().color = engine::Color{1, 0, 0, 1};
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const std::string& name) const { return (dir / name).string(); }

    fs::path dir;
    engine::Runtime runtime{3};
};

TEST_F(FrameLoopTest, HeadlessSavesEachScreenshotAtItsMomentAndStops) {
    Options o;
    o.screenshots = {{file("late.png"), 1}, {file("early.png"), 0.5}};
    FrameLoop loop(runtime, o, true);
    while (!loop.finished()) loop.step();
    EXPECT_EQ(loop.steps(), 60);
    EXPECT_EQ(loop.finish(), 0);
    for (const char* name : {"early.png", "late.png"}) {
        const auto png = engine::readPng(file(name));
        ASSERT_TRUE(png) << name;
        EXPECT_EQ(png->width, 540);
        EXPECT_EQ(png->height, 960);
        auto px = [&](int x, int y) {
            const auto i = (static_cast<std::size_t>(y) * 540 + x) * 4;
            return std::array<int, 3>{png->rgba[i], png->rgba[i + 1], png->rgba[i + 2]};
        };
        EXPECT_EQ(px(270, 480), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(px(20, 20), (std::array<int, 3>{0, 0, 255}));
    }
}

TEST_F(FrameLoopTest, ScreenshotNeverReachedFailsTheRun) {
    engine::LogCapture log;
    Options o;
    o.frames = 10;
    o.screenshots = {{file("never.png"), 1}};
    FrameLoop loop(runtime, o, true);
    while (!loop.finished()) loop.step();
    EXPECT_EQ(loop.steps(), 10);
    EXPECT_EQ(loop.finish(), 1);
    EXPECT_FALSE(fs::exists(file("never.png")));
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_TRUE(log.contains("Screenshot " + file("never.png") +
                             " not taken: the run ended at 0.167 s of scene time, before 1.000 s"));
}

TEST_F(FrameLoopTest, UnwritableScreenshotFailsTheRun) {
    engine::LogCapture log;
    Options o;
    o.screenshots = {{file("missing-folder/shot.png"), 0}};
    FrameLoop loop(runtime, o, true);
    while (!loop.finished()) loop.step();
    EXPECT_EQ(loop.steps(), 1);
    EXPECT_EQ(loop.finish(), 1);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(FrameLoopTest, QuitRequestEndsTheRun) {
    Options o;
    FrameLoop loop(runtime, o, true);
    loop.step();
    runtime.requestQuit();
    EXPECT_TRUE(loop.finished());
}

}  // namespace
