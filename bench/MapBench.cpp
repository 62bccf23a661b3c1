// What the level map and the briefing cost: building both screens hidden (what every load of
// the gameplay scene now pays for its overlays), the map's first show (fifty buttons reading
// the saved progress), and a whole load of the gameplay scene with them.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/PlayerPreference.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/GameScenes.h"
#include "scenes/menu/BriefingBuilder.h"
#include "scenes/menu/LevelMapBuilder.h"
#include "scenes/shared/GameAssets.h"

namespace {

// A runtime with the logical screen and the generated pictures, its log kept quiet.
struct Stage {
    engine::LogCapture quiet;
    engine::Runtime rt{1};
    engine::SceneObject* canvas = nullptr;
    Stage() {
        nebula::PlayerPreference::ResetForTests();
        rt.setService(std::make_shared<engine::Screen>());
        nebula::GameAssets::of(rt);
        canvas = &rt.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        canvas->addComponent<engine::RectTransform>().stretch();
        nebula::PlayerPreference::levelCleared(23);
    }
};

void BM_MapBuildHidden(benchmark::State& state) {
    Stage s;
    const std::size_t before = s.rt.objectCount();
    std::size_t built = 0;
    for (auto _ : state) {
        engine::SceneObject& map = nebula::buildLevelMap(s.rt, *s.canvas, true);
        engine::SceneObject& briefing = nebula::buildBriefing(s.rt, *s.canvas, true);
        state.PauseTiming();
        built = s.rt.objectCount() - before;
        s.rt.destroy(&map);
        s.rt.destroy(&briefing);
        s.rt.step();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(built);
}
BENCHMARK(BM_MapBuildHidden)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MapFirstShow(benchmark::State& state) {
    Stage s;
    for (auto _ : state) {
        state.PauseTiming();
        engine::SceneObject& map = nebula::buildLevelMap(s.rt, *s.canvas, true);
        state.ResumeTiming();
        map.setActive(true);
        s.rt.step();
        state.PauseTiming();
        s.rt.destroy(&map);
        s.rt.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapFirstShow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GameplaySceneLoad(benchmark::State& state) {
    Stage s;
    nebula::PlayerPreference::writeInt(nebula::keys::kTutorialLevel, 1);
    nebula::registerGameScenes(s.rt);
    if (!nebula::startLevelDirectly(s.rt, 3)) {
        state.SkipWithError("the level did not start");
        return;
    }
    s.rt.step();
    for (auto _ : state) {
        s.rt.loadScene(2);
        s.rt.step();
    }
}
BENCHMARK(BM_GameplaySceneLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
