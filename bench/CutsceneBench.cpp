// What the story cutscene costs: building it hidden (what every load of the menu scene pays),
// and one frame while it shows (its animations and routines, then the draw list), in the
// busiest shot (the Swarm round the first world) and during the dialogue.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/PlayerPreference.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "scenes/menu/CutsceneBuilder.h"
#include "scenes/shared/GameAssets.h"

namespace {

struct Stage {
    engine::LogCapture quiet;
    engine::Runtime rt{1};
    Stage() {
        nebula::PlayerPreference::ResetForTests();
        rt.setService(std::make_shared<engine::Screen>());
        nebula::GameAssets::of(rt);
    }
};

void BM_CutsceneBuildHidden(benchmark::State& state) {
    Stage s;
    const std::size_t before = s.rt.objectCount();
    std::size_t built = 0;
    for (auto _ : state) {
        nebula::CutsceneParts parts = nebula::buildCutscene(s.rt);
        state.PauseTiming();
        built = s.rt.objectCount() - before;
        s.rt.destroy(parts.root);
        s.rt.step();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(built);
}
BENCHMARK(BM_CutsceneBuildHidden)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: seconds into the cutscene at which frames are measured.
void BM_CutsceneFrame(benchmark::State& state) {
    Stage s;
    nebula::CutsceneParts parts = nebula::buildCutscene(s.rt);
    parts.root->setActive(true);
    s.rt.runSeconds(static_cast<double>(state.range(0)));
    engine::SceneRenderer renderer;
    for (auto _ : state) {
        // Frames of no length: every animation and routine does its work, the story stays put.
        s.rt.step(0);
        benchmark::DoNotOptimize(renderer.build(s.rt).commands.size());
    }
    if (!parts.root->activeSelf()) state.SkipWithError("the cutscene ended");
}
BENCHMARK(BM_CutsceneFrame)->Arg(22)->Arg(70)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
