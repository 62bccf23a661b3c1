// What the hangar costs: building it hidden (what every load of the menu scene pays) and its
// first show, when the controller and the twelve entries read the saved progress.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/menu/HangarBuilder.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/shared/GameManagerTemplate.h"

namespace {

// A runtime with the logical screen, the generated pictures and a game manager, its log kept
// quiet, and some progress to read: a few drones owned.
struct Stage {
    engine::LogCapture quiet;
    engine::Runtime rt{1};
    engine::SceneObject* canvas = nullptr;
    Stage() {
        nebula::PlayerPreference::ResetForTests();
        rt.setService(std::make_shared<engine::Screen>());
        nebula::GameAssets::of(rt);
        nebula::ensureGameManager(rt);
        canvas = &rt.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        canvas->addComponent<engine::RectTransform>().stretch();
        nebula::PlayerPreference::LoadData();
        nebula::PlayerPreference::purchasedDrones[3] = 1;
        nebula::PlayerPreference::purchasedDrones[5] = 1;
        nebula::PlayerPreference::SaveData();
        rt.step();
    }
};

void BM_HangarBuildHidden(benchmark::State& state) {
    Stage s;
    const std::size_t before = s.rt.objectCount();
    std::size_t built = 0;
    for (auto _ : state) {
        nebula::HangarPanel hangar = nebula::buildHangar(s.rt, *s.canvas);
        state.PauseTiming();
        built = s.rt.objectCount() - before;
        s.rt.destroy(hangar.root);
        s.rt.step();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(built);
}
BENCHMARK(BM_HangarBuildHidden)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HangarFirstShow(benchmark::State& state) {
    Stage s;
    for (auto _ : state) {
        state.PauseTiming();
        nebula::HangarPanel hangar = nebula::buildHangar(s.rt, *s.canvas);
        state.ResumeTiming();
        hangar.root->setActive(true);
        s.rt.step();
        state.PauseTiming();
        s.rt.destroy(hangar.root);
        s.rt.step();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HangarFirstShow)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
