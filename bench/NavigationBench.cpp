// What walking the UI with keys costs on the busiest screen a key reaches: the level map
// (fifty level buttons and the planet bar) open over the pause screen. A frame with the ring
// up checks the focus is still on top and moves the ring; an arrow press collects every
// element, tests which a finger could reach and picks the neighbour. And what a keyboard
// player's frames of play pay: nothing to focus, the arrows held for the drone.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiNavigator.h"
#include "scenes/GameScenes.h"
#include "scenes/shared/GameAssets.h"

namespace {

struct MapOverPause {
    engine::LogCapture quiet;
    engine::Runtime rt{1};
    engine::Input& input = engine::Input::of(rt);
    bool ready = false;
    MapOverPause() {
        nebula::PlayerPreference::ResetForTests();
        rt.setService(std::make_shared<engine::Screen>());
        nebula::GameAssets::of(rt);
        nebula::PlayerPreference::writeInt(nebula::keys::kTutorialLevel, 1);
        nebula::PlayerPreference::levelCleared(49);  // every level open: every button takes the focus
        nebula::registerGameScenes(rt);
        if (!nebula::startLevelDirectly(rt, 3)) return;
        rt.step();
        nebula::LevelManager* level = nebula::LevelManager::instance.get();
        engine::SceneObject* screens = rt.find("ScreensCanvas");
        engine::SceneObject* map = screens ? screens->findChild("Map") : nullptr;
        if (!level || !map) return;
        level->pausePanel->setActive(true);
        level->Pause();
        map->setActive(true);
        press(engine::Key::Down);  // the ring shows
        rt.step();
        ready = engine::UiNavigator::ensure(rt).ringShown();
    }
    void press(engine::Key key) {
        input.pressKey(key);
        input.beginFrame();
    }
};

void BM_NavigatorFrameWithTheRing(benchmark::State& state) {
    MapOverPause s;
    if (!s.ready) {
        state.SkipWithError("the map did not open over the pause screen");
        return;
    }
    engine::UiNavigator& nav = engine::UiNavigator::ensure(s.rt);
    s.input.beginFrame();
    for (auto _ : state) nav.step(s.rt);
}
BENCHMARK(BM_NavigatorFrameWithTheRing)->Unit(benchmark::kMicrosecond);

void BM_NavigatorArrowPress(benchmark::State& state) {
    MapOverPause s;
    if (!s.ready) {
        state.SkipWithError("the map did not open over the pause screen");
        return;
    }
    engine::UiNavigator& nav = engine::UiNavigator::ensure(s.rt);
    bool up = true;
    for (auto _ : state) {
        s.press(up ? engine::Key::Up : engine::Key::Down);
        up = !up;
        nav.beginFrame(s.rt);
    }
    state.counters["reachable"] = static_cast<double>(nav.reachable().size());
}
BENCHMARK(BM_NavigatorArrowPress)->Unit(benchmark::kMicrosecond);

// Play after the keys were used on the pause screen: each frame looks for something to focus
// and, with an arrow held, whether the UI wants it.
void BM_NavigatorFrameInPlayWithAnArrowHeld(benchmark::State& state) {
    MapOverPause s;
    if (!s.ready) {
        state.SkipWithError("the map did not open over the pause screen");
        return;
    }
    engine::SceneObject* map = s.rt.find("ScreensCanvas")->findChild("Map");
    map->setActive(false);
    nebula::LevelManager::instance->pausePanel->setActive(false);
    nebula::LevelManager::instance->Pause();
    s.rt.step();
    engine::UiNavigator& nav = engine::UiNavigator::ensure(s.rt);
    s.input.holdKey(engine::Key::Right);
    for (auto _ : state) {
        s.input.beginFrame();
        nav.beginFrame(s.rt);
        nav.step(s.rt);
    }
}
BENCHMARK(BM_NavigatorFrameInPlayWithAnArrowHeld)->Unit(benchmark::kMicrosecond);

}  // namespace
