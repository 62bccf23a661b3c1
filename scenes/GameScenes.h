#pragma once
// The game's scenes by build index, and a way straight into a level.
namespace engine {
class Runtime;
}

namespace nebula {

// 0 "Splash" (consent on the first start, then the splash; scene 1 seven seconds later),
// 1 "MainMenu" (the launcher for now), 2 "Gameplay.".
void registerGameScenes(engine::Runtime& runtime);

// Makes the game manager (unless one lives), hands it an entry for the saved selected drone,
// and loads scene 2 on level `levelNo`, counted from 0 as the saved progress counts (the
// command line's --level N means levelNo N - 1). False, with one error line, when the level
// number is outside 0 to 49 or the scenes are not registered.
bool startLevelDirectly(engine::Runtime& runtime, int levelNo);

}  // namespace nebula
