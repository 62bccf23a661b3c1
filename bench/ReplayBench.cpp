// What recording costs while a level plays, and what a replay file costs to write and read:
// the bot plays level 5 with weapon power 9 with and without the recorder, one state hash of
// a busy scene, and the text of that level's replay written and parsed.
//   build/release/nebula_bench --benchmark_filter=Replay
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/AutoplayRun.h"
#include "app/ReplayFile.h"
#include "app/ReplayRecorder.h"
#include "app/StateHash.h"
#include "core/PlayerPreference.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "scenes/GameScenes.h"
#include "scenes/shared/GameAssets.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = engine::Runtime::kDefaultFrame;

// Level 5 played by the bot, as a headless autoplay run plays it, with or without a recorder.
class RecordedLevel {
public:
    explicit RecordedLevel(bool record) : runtime_(3) {
        nebula::PlayerPreference::ResetForTests();
        runtime_.setService(std::make_shared<engine::Screen>());
        runtime_.setService(std::make_shared<engine::TextureStore>());
        input_ = &engine::Input::of(runtime_);
        audio_ = std::make_unique<engine::AudioOutput>(runtime_, nullptr);
        nebula::GameAssets::of(runtime_);
        nebula::registerGameScenes(runtime_);
        nebula::AutoplayRun::Settings bot;
        bot.power = 9;
        run_ = std::make_unique<nebula::AutoplayRun>(runtime_, bot);
        if (record) {
            nebula::ReplayRecorder::Settings settings;
            settings.keepAll = true;
            settings.autoplay = true;
            recorder_ = std::make_unique<nebula::ReplayRecorder>(runtime_, settings);
        }
        ok_ = nebula::startLevelDirectly(runtime_, 4);
    }
    ~RecordedLevel() {
        recorder_.reset();
        run_.reset();
        runtime_.clear();
    }
    bool over() const { return !ok_ || run_->over(); }
    void step() {
        run_->beforeStep();
        if (recorder_) recorder_->beforeStep();
        input_->beginFrame();
        runtime_.step(kFrame);
        if (recorder_) recorder_->afterStep();
        ++frames_;
    }
    long long frames() const { return frames_; }
    engine::Runtime& runtime() { return runtime_; }
    std::optional<nebula::Replay> replay() { return recorder_ ? recorder_->wholeRecording() : std::nullopt; }

private:
    engine::Runtime runtime_;
    engine::Input* input_ = nullptr;
    std::unique_ptr<engine::AudioOutput> audio_;
    std::unique_ptr<nebula::AutoplayRun> run_;
    std::unique_ptr<nebula::ReplayRecorder> recorder_;
    bool ok_ = false;
    long long frames_ = 0;
};

// Arg 0: no recorder; 1: recording. The mean frame, the bot and the game together.
void BM_ReplayRecordedLevel(benchmark::State& state) {
    engine::LogCapture quiet;
    const bool record = state.range(0) != 0;
    double frameMicros = 0;
    long long frames = 0;
    for (auto _ : state) {
        RecordedLevel level(record);
        const auto start = Clock::now();
        while (!level.over()) level.step();
        frameMicros = std::chrono::duration<double, std::micro>(Clock::now() - start).count() /
                      static_cast<double>(std::max(1LL, level.frames()));
        frames = level.frames();
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frame_us"] = frameMicros;
}
BENCHMARK(BM_ReplayRecordedLevel)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// One state hash, 60 s into level 5 (a wave, its bullets and the drone's at power 9).
void BM_ReplayStateHash(benchmark::State& state) {
    engine::LogCapture quiet;
    RecordedLevel level(false);
    for (int i = 0; i < 60 * 60 && !level.over(); ++i) level.step();
    std::uint64_t h = 0;
    for (auto _ : state) benchmark::DoNotOptimize(h ^= nebula::StateHash::of(level.runtime()));
    state.counters["objects"] = static_cast<double>(level.runtime().objectCount());
}
BENCHMARK(BM_ReplayStateHash)->Unit(benchmark::kMicrosecond);

// The whole level's replay: its text written, and read back with every check.
void BM_ReplayFile(benchmark::State& state) {
    engine::LogCapture quiet;
    RecordedLevel level(true);
    while (!level.over()) level.step();
    const std::optional<nebula::Replay> replay = level.replay();
    if (!replay) {
        state.SkipWithError("nothing recorded");
        return;
    }
    const std::string text = nebula::ReplayFile::text(*replay);
    const bool write = state.range(0) == 0;
    for (auto _ : state) {
        if (write) {
            benchmark::DoNotOptimize(nebula::ReplayFile::text(*replay).size());
        } else {
            std::string error;
            benchmark::DoNotOptimize(nebula::ReplayFile::parse(text, &error).has_value());
        }
    }
    state.counters["bytes"] = static_cast<double>(text.size());
    state.counters["events"] = static_cast<double>(replay->events.size());
    state.counters["bytes_per_s_of_play"] =
        static_cast<double>(text.size()) / (static_cast<double>(replay->frames) * kFrame);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReplayFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
