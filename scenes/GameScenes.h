#pragma once
// The game's scenes by build index, and a way straight into a level.
#include <functional>

namespace engine {
class Runtime;
}

namespace nebula {

class DronesData;

// 0 "Splash" (consent on the first start, then the splash; scene 1 seven seconds later),
// 1 "MainMenu", 2 "Gameplay.".
void registerGameScenes(engine::Runtime& runtime);

// Makes the game manager (unless one lives), hands it an entry for the saved selected drone,
// and loads scene 2 on level `levelNo`, counted from 0 as the saved progress counts (the
// command line's --level N means levelNo N - 1). False, with one error line, when the level
// number is outside 0 to 49 or the scenes are not registered.
bool startLevelDirectly(engine::Runtime& runtime, int levelNo);
// The same, with a last word before the load: `beforeLoad` may change the entry the level
// gets (a replay hands in the recorded drone and puts back the rest of the recorded state).
bool startLevelDirectly(engine::Runtime& runtime, int levelNo, const std::function<void(DronesData&)>& beforeLoad);

}  // namespace nebula
