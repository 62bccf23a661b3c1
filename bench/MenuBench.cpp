// The main menu's level map beside a level-1 frame, measured the same way in one benchmark:
// each runtime is set up as the app's headless run sets it up (the desktop's ad stand-in and
// its banner included), every frame is stepped, built into a draw list by SceneRenderer and
// drawn by the software renderer at 540 x 960, and logic + build and the draw are timed apart.
// The menu is reached as a player reaches it: from the splash (no daily reward due), and
// the play button tapped through the real input path (UiDriver's taps), then the open
// planet's scroll view is dragged each frame, up and down, with one finger that never lifts.
// The level is level 1 played by the bot at the drone's own weapon power; its logic is the
// game's step alone (the bot's thinking stands in for a finger and is reported apart).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "app/AutoplayRun.h"
#include "app/FrameLoop.h"
#include "app/Options.h"
#include "app/PlatformServices.h"
#include "app/UiDriver.h"
#include "bot/UiInspector.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "platform/audio/AudioOutput.h"
#include "platform/backend/RenderSettings.h"
#include "platform/backend/headless/OffscreenRenderer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/GameScenes.h"
#include "scenes/shared/GameAssets.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = engine::Runtime::kDefaultFrame;
constexpr int kMeasuredFrames = 1800;  // 30 s of each
constexpr int kDragFinger = 900;       // apart from UiDriver's and the bot's fingers

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double mean(const std::vector<double>& v) {
    return v.empty() ? 0 : std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
}

// A runtime set up as runApp sets up a headless run, with a returning player's progress in memory.
struct AppLikeRuntime {
    engine::LogCapture quiet;
    engine::Runtime rt{1};
    engine::Input* input = nullptr;
    std::unique_ptr<engine::AudioOutput> audio;

    explicit AppLikeRuntime(const nebula::Options& options) {
        nebula::PlayerPreference::ResetForTests();
        rt.setService(std::make_shared<engine::Screen>());
        rt.setService(std::make_shared<engine::TextureStore>());
        input = &engine::Input::of(rt);
        audio = std::make_unique<engine::AudioOutput>(rt, nullptr);
        nebula::installPlatformServices(rt, options, false);
        // Consent given, tutorial done, yesterday's daily reward claimed an hour ago.
        rt.prefs().setInt(nebula::keys::kTutorialLevel.name, 1);
        rt.prefs().setInt(nebula::keys::kFirstTime.name, 1);
        rt.prefs().setInt(nebula::keys::kIsFirstTimeConscent.name, 1);
        rt.prefs().setInt(nebula::keys::kLastReward.name, 1);
        rt.prefs().setString(nebula::keys::kLastRewardTime.name, "2027-01-05T09:00:00.0000000+00:00");
        engine::WallClock::of(rt).startAt(*engine::WallTime::parse("2027-01-05T10:00:00.0000000+00:00"));
        nebula::GameAssets::of(rt);
        nebula::registerGameScenes(rt);
    }
};

// Frame costs of one side: logic (input frame + step, plus the finger's own work apart),
// building the draw list, drawing it.
struct Side {
    std::vector<double> logic, finger, build, draw;
    double quads = 0, texts = 0, calls = 0, uploads = 0, copies = 0, hidden = 0, folded = 0;
    int objects = 0, activeObjects = 0;  // in the scene at the end
    void into(benchmark::State& state, const std::string& prefix) const {
        state.counters[prefix + "_logic_us"] = mean(logic);
        state.counters[prefix + "_finger_us"] = mean(finger);
        state.counters[prefix + "_build_us"] = mean(build);
        state.counters[prefix + "_logic_build_us"] = mean(logic) + mean(build);
        state.counters[prefix + "_draw_us"] = mean(draw);
        state.counters[prefix + "_frame_us"] = mean(logic) + mean(build) + mean(draw);
        const double n = logic.empty() ? 1 : static_cast<double>(logic.size());
        state.counters[prefix + "_quads"] = quads / n;
        state.counters[prefix + "_texts"] = texts / n;
        state.counters[prefix + "_draw_calls"] = calls / n;
        state.counters[prefix + "_texture_uploads"] = uploads / n;
        state.counters[prefix + "_scaled_copies"] = copies / n;
        state.counters[prefix + "_hidden"] = hidden / n;  // commands under the backdrop, left out
        state.counters[prefix + "_folded"] = folded / n;  // fills drawn by copies of the backdrop
        state.counters[prefix + "_objects"] = objects;
        state.counters[prefix + "_active_objects"] = activeObjects;
    }
};

// Times `frames` frames: beforeStep() is the finger's part, then the input's frame and one fixed
// step, then the build and the draw.
template <class Before>
void measure(engine::Runtime& rt, engine::Input& input, engine::OffscreenRenderer& renderer, int frames, Side& side,
             Before&& beforeStep) {
    engine::SceneRenderer sceneRenderer;
    engine::DrawList list;
    const auto* textures = rt.service<engine::TextureStore>();
    for (int f = 0; f < frames; ++f) {
        const auto t0 = Clock::now();
        beforeStep();
        const auto t1 = Clock::now();
        input.beginFrame();
        rt.step(kFrame);
        const auto t2 = Clock::now();
        sceneRenderer.build(rt, list);
        const auto t3 = Clock::now();
        renderer.draw(list, textures);
        const auto t4 = Clock::now();
        side.finger.push_back(micros(t1 - t0));
        side.logic.push_back(micros(t2 - t1));
        side.build.push_back(micros(t3 - t2));
        side.draw.push_back(micros(t4 - t3));
        const engine::DrawStats& stats = renderer.stats();
        side.quads += stats.quads;
        side.texts += stats.texts;
        side.calls += stats.drawCalls;
        side.uploads += stats.textureUploads;
        side.copies += stats.scaledCopiesMade;
        side.hidden += stats.hidden;
        side.folded += stats.folded;
    }
    side.objects = static_cast<int>(rt.objects().size());
    side.activeObjects = 0;
    for (const auto& o : rt.objects()) side.activeObjects += o->alive() && o->activeInHierarchy();
}

// The scroll view the open planet shows, as a player sees it.
const nebula::UiElement* openScrollView(const std::vector<nebula::UiElement>& elements) {
    for (const auto& e : elements)
        if (e.kind == "scroll view" && e.path.find("Map/Scroll View-") != std::string::npos) return &e;
    return nullptr;
}

bool levelMenuSide(Side& side, engine::OffscreenRenderer& renderer, int& buttonsShown, int& buttonsBuilt, float& scrolled,
                   std::string& error) {
    nebula::Options options;
    options.headless = true;
    options.taps = {{"PlayButton", 9}};
    AppLikeRuntime app(options);
    app.rt.loadScene(0);
    nebula::UiDriver driver(app.rt, options);
    const long long mapUp = nebula::FrameLoop::frameOf(14.5);
    long long frame = 0;
    for (; frame < mapUp; ++frame) {
        driver.beforeFrame(frame);
        app.input->beginFrame();
        app.rt.step(kFrame);
    }
    if (driver.tapsDone() != 1) {
        error = "the taps to the map failed:";
        for (const std::string& line : app.quiet.lines(engine::LogLevel::Error)) error += " " + line;
        return false;
    }
    const std::vector<nebula::UiElement> elements = nebula::UiInspector(app.rt).elements();
    const nebula::UiElement* view = openScrollView(elements);
    if (!view) {
        error = "no scroll view of the map is on screen";
        return false;
    }
    buttonsShown = 0;
    for (const auto& e : elements) buttonsShown += e.kind == "button" && e.path.find("/Content/Level-") != std::string::npos;
    buttonsBuilt = 0;
    const auto count = [&](const auto& self, const engine::Transform& t) -> void {
        buttonsBuilt += t.object().name.rfind("Level-", 0) == 0 && t.object().getComponent<engine::Button>();
        for (const engine::Transform* c : t.children()) self(self, *c);
    };
    if (engine::SceneObject* map = app.rt.find("Map")) count(count, map->transform());
    // The finger goes down in the middle of the view and moves 6 points a frame, half a second
    // each way: every frame's step sees a drag.
    const engine::Vec2 start = nebula::UiInspector::centre(*view);
    app.input->fingerDown(kDragFinger, start);
    app.input->beginFrame();
    app.rt.step(kFrame);
    // How far the drag moved the list, to show the frames did scroll.
    engine::ScrollRect* scroll = view->object->getComponent<engine::ScrollRect>();
    float low = 2, high = -2;
    int k = 0;
    measure(app.rt, *app.input, renderer, kMeasuredFrames, side, [&] {
        if (scroll) {
            low = std::min(low, scroll->verticalNormalizedPosition());
            high = std::max(high, scroll->verticalNormalizedPosition());
        }
        const int phase = k++ % 60;
        const float offset = 6.0f * static_cast<float>(phase < 30 ? phase : 60 - phase);
        app.input->fingerMove(kDragFinger, {start.x, start.y + offset});
    });
    scrolled = high - low;
    return true;
}

bool levelOneSide(Side& side, engine::OffscreenRenderer& renderer, std::string& error) {
    nebula::Options options;
    options.headless = true;
    AppLikeRuntime app(options);
    nebula::AutoplayRun::Settings settings;
    settings.autoplay = true;
    nebula::AutoplayRun run(app.rt, settings);
    if (!nebula::startLevelDirectly(app.rt, 0)) {
        error = "level 1 did not start";
        return false;
    }
    measure(app.rt, *app.input, renderer, kMeasuredFrames, side, [&] { run.beforeStep(); });
    return true;
}

// Menu map scrolling against level 1; the counters carry both sides and their ratios.
void BM_GameMenuMap(benchmark::State& state) {
    Side menu, level;
    int shown = 0, built = 0;
    float scrolled = 0;
    for (auto _ : state) {
        std::string error;
        auto renderer = engine::OffscreenRenderer::create(540, 960, engine::FontSettings{}, &error);
        if (!renderer) {
            state.SkipWithError(("cannot draw: " + error).c_str());
            return;
        }
        if (!levelOneSide(level, *renderer, error) || !levelMenuSide(menu, *renderer, shown, built, scrolled, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    menu.into(state, "menu");
    level.into(state, "level1");
    state.counters["buttons_shown"] = shown;
    state.counters["buttons_built"] = built;
    state.counters["scroll_range"] = scrolled;  // of the vertical normalised position during the drag
    state.counters["logic_build_ratio"] = (mean(menu.logic) + mean(menu.build)) / (mean(level.logic) + mean(level.build));
    state.counters["draw_ratio"] = mean(menu.draw) / mean(level.draw);
}
BENCHMARK(BM_GameMenuMap)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
