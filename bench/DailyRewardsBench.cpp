// What the daily-rewards panel costs the menu: building it hidden with its timer (every load of
// the menu pays this), and one frame of the menu while its countdown runs with the panel closed.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/PlayerPreference.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Screen.h"
#include "platform/services/WallClock.h"
#include "scenes/menu/DailyRewardsBuilder.h"
#include "scenes/shared/BuildScope.h"
#include "scenes/shared/GameAssets.h"
#include "services/DailyRewardsSetup.h"

namespace {

struct Stage {
    engine::LogCapture quiet;
    engine::Runtime rt{1};
    Stage() {
        nebula::PlayerPreference::ResetForTests();
        rt.setService(std::make_shared<engine::Screen>());
        nebula::GameAssets::of(rt);
        engine::WallClock::of(rt).startAt(*engine::WallTime::parse("2027-01-05T10:00:00+01:00"));
    }
    engine::SceneObject& build() {
        nebula::BuildScope scope(rt);
        auto& timer = nebula::buildDailyRewardsTimer(rt);
        auto canvas = nebula::buildDailyRewardsCanvas(rt);
        nebula::buildDailyRewardsPanel(rt, *canvas.root, &timer);
        timer.object().setParent(canvas.root);
        return *canvas.root;
    }
};

void BM_DailyPanelBuild(benchmark::State& state) {
    Stage s;
    const std::size_t before = s.rt.objectCount();
    std::size_t built = 0;
    for (auto _ : state) {
        engine::SceneObject& root = s.build();
        state.PauseTiming();
        built = s.rt.objectCount() - before;
        s.rt.destroy(&root);
        s.rt.step();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(built);
}
BENCHMARK(BM_DailyPanelBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DailyPanelCountdownFrame(benchmark::State& state) {
    Stage s;
    s.rt.prefs().setString("LastRewardTime", "2027-01-05T09:00:00.0000000+01:00");  // an hour ago
    s.build();
    s.rt.step();
    for (auto _ : state) s.rt.step();
}
BENCHMARK(BM_DailyPanelCountdownFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
