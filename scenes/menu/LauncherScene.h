#pragma once
// Scene 1 until the real main menu exists: a launcher with a drone pick and the 50 levels.
namespace engine {
class Runtime;
}

namespace nebula {

void buildLauncherScene(engine::Runtime& runtime);

}  // namespace nebula
