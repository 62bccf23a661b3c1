// What the whole game costs: the bot playing real levels headless at a fixed 1/60 s frame with
// weapon power 9 from the start (simulation alone, then with off-screen drawing at 540 x 960),
// the real binary's start-up and peak memory, and saving the progress. bench/run.sh prints
// these as one table.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "app/AutoplayRun.h"
#include "core/PlayerPreference.h"
#include "platform/audio/AudioOutput.h"
#include "platform/backend/RenderSettings.h"
#include "platform/backend/headless/OffscreenRenderer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "scenes/GameScenes.h"
#include "scenes/shared/GameAssets.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr double kFrame = engine::Runtime::kDefaultFrame;
constexpr int kPower = 9;

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// A scratch folder in the system temp folder (NEBULA_BENCH_DIR picks another disk).
fs::path scratchFolder(const char* what) {
    const char* base = std::getenv("NEBULA_BENCH_DIR");
    std::string pattern = ((base ? fs::path(base) : fs::temp_directory_path()) / (std::string(what) + "-XXXXXX")).string();
    return ::mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

struct ScratchFolder {
    fs::path path;
    explicit ScratchFolder(const char* what) : path(scratchFolder(what)) {}
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// Mean and 99th percentile of a list of frame costs in microseconds.
struct Spread {
    double mean = 0, p99 = 0, max = 0;
};
Spread spreadOf(std::vector<double> v) {
    Spread s;
    if (v.empty()) return s;
    s.mean = std::accumulate(v.begin(), v.end(), 0.0) / static_cast<double>(v.size());
    std::sort(v.begin(), v.end());
    s.p99 = v[std::min(v.size() - 1, static_cast<std::size_t>(0.99 * static_cast<double>(v.size())))];
    s.max = v.back();
    return s;
}

// One level played by the bot, set up the way the app sets up a headless autoplay run.
class LevelRun {
public:
    LevelRun(int level, std::unique_ptr<engine::PreferenceStore> store) : runtime_(1) {
        nebula::PlayerPreference::ResetForTests();  // a fresh process's values
        if (store) runtime_.setPrefs(std::move(store));
        runtime_.setService(std::make_shared<engine::Screen>());
        runtime_.setService(std::make_shared<engine::TextureStore>());
        input_ = &engine::Input::of(runtime_);
        audio_ = std::make_unique<engine::AudioOutput>(runtime_, nullptr);
        nebula::GameAssets::of(runtime_);
        nebula::registerGameScenes(runtime_);
        nebula::AutoplayRun::Settings settings;
        settings.autoplay = true;
        settings.power = kPower;
        run_ = std::make_unique<nebula::AutoplayRun>(runtime_, settings);
        ok_ = nebula::startLevelDirectly(runtime_, level - 1);
    }
    ~LevelRun() {
        run_.reset();
        runtime_.clear();
    }

    bool ok() const { return ok_; }
    bool over() const { return !ok_ || run_->over() || runtime_.quitRequested(); }
    // One frame of the headless loop: the bot's finger, the input's frame, one fixed step.
    void step() {
        bot();
        game();
    }
    // The two halves of step(), to time them apart.
    void bot() { run_->beforeStep(); }
    void game() {
        input_->beginFrame();
        runtime_.step(kFrame);
    }
    engine::Runtime& runtime() { return runtime_; }
    const nebula::RunSummary& summary() const { return run_->summary(); }
    double resultCode() const {
        switch (summary().result) {
            case nebula::RunSummary::Result::Won: return 1;
            case nebula::RunSummary::Result::Lost: return 0;
            case nebula::RunSummary::Result::Timeout: return -1;
            case nebula::RunSummary::Result::Stopped: return -2;
        }
        return -2;
    }

private:
    engine::Runtime runtime_;
    engine::Input* input_ = nullptr;
    std::unique_ptr<engine::AudioOutput> audio_;
    std::unique_ptr<nebula::AutoplayRun> run_;
    bool ok_ = false;
};

// ---------------------------------------------------------------- 1. simulation speed

// Each iteration plays the level to its result screen (and the second after it); the
// counters give simulated seconds per wall second and the spread of one frame's cost.
void BM_GameLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::vector<double> frames, games;
    double wall = 0, botWall = 0;
    double result = -1, score = 0, played = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelRun run(level, nullptr);  // a store in memory: simulation, not the disk (see BM_GameFrameWithSave)
        if (!run.ok()) {
            state.SkipWithError("the level did not start");
            return;
        }
        state.ResumeTiming();
        while (!run.over()) {
            const auto t0 = Clock::now();
            run.bot();
            const auto t1 = Clock::now();
            run.game();
            const auto t2 = Clock::now();
            frames.push_back(micros(t2 - t0));
            games.push_back(micros(t2 - t1));
            wall += frames.back();
            botWall += micros(t1 - t0);
        }
        state.PauseTiming();
        result = run.resultCode();
        score = run.summary().score;
        played = run.summary().seconds;
        state.ResumeTiming();
    }
    const Spread s = spreadOf(frames), g = spreadOf(games);
    const double simulated = static_cast<double>(frames.size()) * kFrame;
    state.counters["frames"] = static_cast<double>(frames.size());
    state.counters["x_realtime"] = simulated / (wall * 1e-6);
    state.counters["mean_us"] = s.mean;
    state.counters["p99_us"] = s.p99;
    state.counters["max_us"] = s.max;
    // The game's own frame without the bot's thinking (input frame and runtime step).
    state.counters["game_x_realtime"] = simulated / ((wall - botWall) * 1e-6);
    state.counters["game_mean_us"] = g.mean;
    state.counters["game_p99_us"] = g.p99;
    state.counters["bot_mean_us"] = botWall / static_cast<double>(std::max<std::size_t>(1, frames.size()));
    state.counters["result"] = result;  // 1 won, 0 lost, -1 timeout, -2 stopped
    state.counters["score"] = score;
    state.counters["level_s"] = played;
}
BENCHMARK(BM_GameLevel)->Arg(1)->Arg(25)->Arg(50)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------- 2. with drawing

// What one draw list asks of the renderer: its quads, the screen pixels they cover (each
// clipped to the screen, overlaps counted every time) and how many are turned or stretched
// (those leave the renderer's plain copy).
struct ListShape {
    double quads = 0, pixels = 0, rotated = 0, scaled = 0, additive = 0;
};
ListShape shapeOf(const engine::DrawList& list, float width, float height) {
    ListShape out;
    for (const engine::DrawCommand& command : list.commands) {
        const auto* q = std::get_if<engine::DrawQuad>(&command);
        if (!q || (q->tint.a <= 0 && !q->additive)) continue;
        ++out.quads;
        out.additive += q->additive;
        const engine::Vec2* c = q->corners;
        const bool turned = std::fabs(c[0].y - c[1].y) > 0.01f || std::fabs(c[0].x - c[3].x) > 0.01f;
        out.rotated += turned;
        const float w = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y), h = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y);
        const float uw = std::fabs(q->uv[1].x - q->uv[0].x), uh = std::fabs(q->uv[3].y - q->uv[0].y);
        out.scaled += q->texture >= 0 && (std::fabs(w - uw) > 0.5f || std::fabs(h - uh) > 0.5f);
        if (!turned) {
            const float x0 = std::clamp(std::min(c[0].x, c[2].x), 0.0f, width), x1 = std::clamp(std::max(c[0].x, c[2].x), 0.0f, width);
            const float y0 = std::clamp(std::min(c[0].y, c[2].y), 0.0f, height), y1 = std::clamp(std::max(c[0].y, c[2].y), 0.0f, height);
            out.pixels += static_cast<double>((x1 - x0) * (y1 - y0));
        } else {
            out.pixels += static_cast<double>(w * h);  // turned quads are small: their share off screen is not worth clipping
        }
    }
    return out;
}

// The same level drawn every frame by the software renderer into 540 x 960 pixels, for the
// first range(1) seconds of play: simulation, SceneRenderer::build and the backend's draw.
void BM_GameLevelDrawn(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto frameCap = static_cast<std::size_t>(static_cast<double>(state.range(1)) / kFrame);
    std::vector<double> sim, build, draw, commands, calls;
    ListShape shapes;
    for (auto _ : state) {
        state.PauseTiming();
        LevelRun run(level, nullptr);
        const engine::Screen screen = engine::SceneRenderer::screenOf(run.runtime());
        std::string error;
        auto renderer = engine::OffscreenRenderer::create(screen.width, screen.height, engine::FontSettings{}, &error);
        if (!run.ok() || !renderer) {
            state.SkipWithError(("cannot draw: " + error).c_str());
            return;
        }
        engine::SceneRenderer sceneRenderer;
        engine::DrawList list;
        const auto* textures = run.runtime().service<engine::TextureStore>();
        state.ResumeTiming();
        for (std::size_t f = 0; f < frameCap && !run.over(); ++f) {
            const auto t0 = Clock::now();
            run.step();
            const auto t1 = Clock::now();
            sceneRenderer.build(run.runtime(), list);
            const auto t2 = Clock::now();
            renderer->draw(list, textures);
            const auto t3 = Clock::now();
            sim.push_back(micros(t1 - t0));
            build.push_back(micros(t2 - t1));
            draw.push_back(micros(t3 - t2));
            commands.push_back(static_cast<double>(list.commands.size()));
            calls.push_back(renderer->stats().drawCalls);
            const ListShape one = shapeOf(list, static_cast<float>(screen.width), static_cast<float>(screen.height));
            shapes.quads += one.quads;
            shapes.pixels += one.pixels;
            shapes.rotated += one.rotated;
            shapes.scaled += one.scaled;
            shapes.additive += one.additive;
        }
        state.PauseTiming();
        renderer.reset();
        state.ResumeTiming();
    }
    const Spread s = spreadOf(sim), b = spreadOf(build), d = spreadOf(draw), c = spreadOf(commands);
    state.counters["frames"] = static_cast<double>(sim.size());
    state.counters["sim_us"] = s.mean;
    state.counters["build_us"] = b.mean;
    state.counters["draw_us"] = d.mean;
    state.counters["frame_us"] = s.mean + b.mean + d.mean;
    state.counters["draw_p99_us"] = d.p99;
    state.counters["commands"] = c.mean;
    const double n = static_cast<double>(std::max<std::size_t>(1, sim.size()));
    state.counters["draw_calls"] = spreadOf(calls).mean;
    state.counters["quads"] = shapes.quads / n;
    state.counters["pixels"] = shapes.pixels / n;
    state.counters["rotated"] = shapes.rotated / n;
    state.counters["scaled"] = shapes.scaled / n;
    state.counters["additive"] = shapes.additive / n;
    // The side of a square sprite of the mean quad's area, for the sprite-test anchor.
    state.counters["mean_quad_side"] = shapes.quads > 0 ? std::sqrt(shapes.pixels / shapes.quads) : 0;
}
BENCHMARK(BM_GameLevelDrawn)->Args({50, 30})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------- 4. start-up and memory

// The game binary beside this benchmark's own.
std::string gameBinary() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("nebula") : (self.parent_path() / "nebula").string();
}

struct ChildRun {
    bool ok = false;
    double wallMs = 0;
    long maxRssKb = 0;
    std::string err;  // what it wrote to stderr
};

// Runs the game with these arguments, its stderr into a file, and waits for it.
ChildRun runGame(const std::vector<std::string>& args, const fs::path& errFile) {
    ChildRun r;
    std::vector<std::string> all{gameBinary()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const auto t0 = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return r;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return r;
    r.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    r.maxRssKb = usage.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.err.append(buf, n);
        std::fclose(f);
    }
    return r;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Process start to the first finished frame, art and sound generation included, as the game
// reports it ("First frame done N ms after start"), and the whole process from spawn to exit.
void BM_GameStartUp(benchmark::State& state) {
    ScratchFolder data("nebula-startup-bench");
    std::vector<double> firstFrame, whole;
    for (auto _ : state) {
        const ChildRun r = runGame({"--headless", "--level", "1", "--frames", "1", "--verbose", "--data-dir",
                                    data.path.string()},
                                   data.path / "stderr.txt");
        const auto at = r.err.find("First frame done ");
        if (!r.ok || at == std::string::npos) {
            state.SkipWithError("the game did not report its first frame");
            return;
        }
        firstFrame.push_back(std::atof(r.err.c_str() + at + 17));
        whole.push_back(r.wallMs);
    }
    state.counters["first_frame_ms"] = median(firstFrame);
    state.counters["process_ms"] = median(whole);
}
BENCHMARK(BM_GameStartUp)->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak resident memory of the game playing level 50 headless at power 9 to its end.
void BM_GamePeakMemory(benchmark::State& state) {
    ScratchFolder data("nebula-memory-bench");
    long peak = 0;
    double wall = 0;
    for (auto _ : state) {
        const ChildRun r = runGame({"--headless", "--level", "50", "--autoplay", "--power", std::to_string(kPower),
                                    "--data-dir", data.path.string()},
                                   data.path / "stderr.txt");
        if (!r.ok) {
            state.SkipWithError("the level-50 run failed");
            return;
        }
        peak = std::max(peak, r.maxRssKb);
        wall = r.wallMs;
    }
    state.counters["peak_rss_mb"] = static_cast<double>(peak) / 1024.0;
    state.counters["process_ms"] = wall;
}
BENCHMARK(BM_GamePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---------------------------------------------------------------- 5. saving

// PlayerPreference::SaveData (every cached row into the store) plus a flush to a real file.
void BM_GameSave(benchmark::State& state) {
    ScratchFolder data("nebula-save-bench");
    engine::Runtime runtime(1);
    runtime.setPrefs(std::make_unique<engine::PreferenceStore>(data.path));
    nebula::PlayerPreference::ResetForTests();
    nebula::PlayerPreference::LoadData();
    int n = 0;
    for (auto _ : state) {
        nebula::PlayerPreference::Coin(++n);  // a change, so the write is a real one
        nebula::PlayerPreference::SaveData();
        if (!runtime.prefs().flush()) state.SkipWithError("flush failed");
    }
    state.counters["keys"] = static_cast<double>(runtime.prefs().size());
}
BENCHMARK(BM_GameSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A level played with the store on a real file: the store writes itself out at the end of a
// frame once a change is a second old. Frames in which the file was replaced are set beside
// the ordinary ones.
void BM_GameFrameWithSave(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    ScratchFolder data("nebula-framesave-bench");
    std::vector<double> ordinary, writing;
    for (auto _ : state) {
        state.PauseTiming();
        auto store = std::make_unique<engine::PreferenceStore>(data.path);
        const fs::path file = store->filePath();
        LevelRun run(level, std::move(store));
        state.ResumeTiming();
        struct stat before {};
        bool had = ::stat(file.c_str(), &before) == 0;
        while (!run.over()) {
            const auto t0 = Clock::now();
            run.step();
            const double us = micros(Clock::now() - t0);
            struct stat after {};
            const bool has = ::stat(file.c_str(), &after) == 0;
            // The store replaces the file by a rename, so a write shows as a new inode or time.
            const bool wrote = has && (!had || after.st_ino != before.st_ino || after.st_mtim.tv_nsec != before.st_mtim.tv_nsec ||
                                       after.st_mtim.tv_sec != before.st_mtim.tv_sec);
            (wrote ? writing : ordinary).push_back(us);
            before = after;
            had = has;
        }
    }
    const Spread o = spreadOf(ordinary), w = spreadOf(writing);
    state.counters["frames"] = static_cast<double>(ordinary.size() + writing.size());
    state.counters["writes"] = static_cast<double>(writing.size());
    state.counters["ordinary_us"] = o.mean;
    state.counters["ordinary_p99_us"] = o.p99;
    state.counters["write_frame_us"] = w.mean;
    state.counters["write_frame_max_us"] = w.max;
}
BENCHMARK(BM_GameFrameWithSave)->Arg(25)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
