// The shared frame loop: how long a run lasts and the screenshots it saves at their moments.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

Options with(std::function<void(Options&)> edit) {
    Options o;
    edit(o);
    return o;
}

// The stop rule as a table: when does a run end, given the options, the backend and the
// frame at which the bot's run is over (a second after its result screen)?
struct StopCase {
    std::string name;
    Options options;
    bool headless;
    long long botOverAt;                // frames; asked only with --autoplay
    std::optional<long long> endsAt;    // nothing: runs on (a window until it is closed)
};

class StopRule : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopRule, EndsAtItsFrame) {
    const StopCase& c = GetParam();
    std::optional<long long> ended;
    for (long long f = 0; f <= 20000 && !ended; ++f)
        if (FrameLoop::runEnds(c.options, c.headless, f, f >= c.botOverAt)) ended = f;
    EXPECT_EQ(ended, c.endsAt);
}

constexpr long long kNever = 1LL << 40;

Options bot(std::function<void(Options&)> edit = [](Options&) {}) {
    return with([&](Options& o) {
        o.autoplay = true;
        edit(o);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Table, StopRule,
    ::testing::Values(
        // Headless without the bot: at once, or a second after the last scheduled thing.
        StopCase{"plainStopsAtOnce", Options{}, true, kNever, 0},
        StopCase{"plainScreenshot", with([](Options& o) { o.screenshots = {{"a.png", 1}, {"b.png", 0.5}}; }), true,
                 kNever, 60 + 60},
        StopCase{"plainDumpAtTheStart", with([](Options& o) { o.dumps = {{"a.json", 0}}; }), true, kNever, 1 + 60},
        StopCase{"plainTapLetsGoAFrameLater", with([](Options& o) { o.taps = {{"X", 2}}; }), true, kNever,
                 120 + 1 + 60},
        StopCase{"plainTypeTypesTwoFramesLater", with([](Options& o) { o.types = {{"X", "a", 2}}; }), true, kNever,
                 120 + 2 + 60},
        StopCase{"plainLastOfAll",
                 with([](Options& o) {
                     o.taps = {{"X", 5}};
                     o.dumps = {{"a.json", 1}};
                 }),
                 true, kNever, 300 + 1 + 60},
        // --frames and --seconds: a run without the bot lasts exactly that long.
        StopCase{"plainFramesGiven", with([](Options& o) { o.frames = 10; }), true, kNever, 10},
        StopCase{"plainFramesOutlastTheTaps",
                 with([](Options& o) {
                     o.frames = 500;
                     o.taps = {{"X", 2}};
                 }),
                 true, kNever, 500},
        StopCase{"plainSecondsCutTheTaps",
                 with([](Options& o) {
                     o.seconds = 1;
                     o.taps = {{"X", 2}};
                 }),
                 true, kNever, 60},
        StopCase{"tinySecondsStillOneFrame", with([](Options& o) { o.seconds = 0.001; }), true, kNever, 1},
        // Headless with the bot: when its run is over, and not before the schedule's end.
        StopCase{"botOver", bot(), true, 3000, 3000},
        StopCase{"botWaitsForALaterTap", bot([](Options& o) { o.taps = {{"X", 60}}; }), true, 3000,
                 3600 + 1 + 60},
        StopCase{"botEarlierTapChangesNothing", bot([](Options& o) { o.taps = {{"X", 10}}; }), true, 3000, 3000},
        StopCase{"botFramesCap", bot([](Options& o) { o.frames = 100; }), true, 3000, 100},
        StopCase{"botSecondsAreOnlyACap", bot([](Options& o) { o.seconds = 100; }), true, 3000, 3000},
        // A window runs until it is closed, or its cap.
        StopCase{"windowRunsOn", Options{}, false, kNever, std::nullopt},
        StopCase{"windowBotLeavesTheResultUp", bot(), false, 3000, std::nullopt},
        StopCase{"windowTapsDoNotEndIt", with([](Options& o) { o.taps = {{"X", 1}}; }), false, kNever,
                 std::nullopt},
        StopCase{"windowFrames", with([](Options& o) { o.frames = 5; }), false, kNever, 5}),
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

TEST_F(FrameLoopTest, HeadlessSavesEachScreenshotAtItsMomentAndStopsASecondLater) {
    Options o;
    o.screenshots = {{file("late.png"), 1}, {file("early.png"), 0.5}};
    FrameLoop loop(runtime, o, true);
    std::vector<long long> savedAt;
    while (!loop.finished()) {
        loop.step();
        if (fs::exists(file("early.png")) && savedAt.empty()) savedAt.push_back(loop.steps());
        if (fs::exists(file("late.png")) && savedAt.size() == 1) savedAt.push_back(loop.steps());
    }
    EXPECT_EQ(savedAt, (std::vector<long long>{30, 60}));
    EXPECT_EQ(loop.steps(), 120);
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
    EXPECT_TRUE(log.contains("Screenshot " + file("never.png") + " not taken: the run ended at 0.167 s, before 1.000 s"));
}

// The run's clock goes on while the game is paused (time scale 0), so a paused screen can be
// photographed, and the picture's moment is the run's, not the scene's.
TEST_F(FrameLoopTest, TheRunsClockGoesOnThroughAPause) {
    Options o;
    o.screenshots = {{file("paused.png"), 0.5}};
    FrameLoop loop(runtime, o, true);
    runtime.setTimeScale(0);
    while (!loop.finished() && !fs::exists(file("paused.png"))) loop.step();
    EXPECT_EQ(loop.steps(), 30);
    EXPECT_DOUBLE_EQ(loop.seconds(), 0.5);
    EXPECT_EQ(runtime.time().time, 0) << "scene time stood still";
    while (!loop.finished()) loop.step();
    EXPECT_EQ(loop.finish(), 0);
}

TEST_F(FrameLoopTest, UnwritableScreenshotFailsTheRun) {
    engine::LogCapture log;
    Options o;
    // The command line refuses a missing folder; one can still go while the game runs.
    o.screenshots = {{file("missing-folder/shot.png"), 0}};
    FrameLoop loop(runtime, o, true);
    while (!loop.finished()) loop.step();
    EXPECT_EQ(loop.steps(), 61);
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
