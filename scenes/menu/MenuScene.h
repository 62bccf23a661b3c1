#pragma once
// Scene 1, the main menu: the game manager first, then the starfield with the drones flying
// in, the home screen, the level map and the briefing, the hangar and store, the profile,
// the offers, the daily rewards, the loading overlay and, on the first start, the story.
namespace engine {
class Runtime;
}

namespace nebula {

void buildMenuScene(engine::Runtime& rt);

}  // namespace nebula
