#pragma once
// Scene 2, the gameplay scene: camera, scrolling sky, boundary, the level manager with its
// HUD and screens, the pickup/planet controller and the helper-drone controller.
namespace engine {
class Runtime;
}

namespace nebula {

void buildGameplayScene(engine::Runtime& runtime);

// Half the view's height so that it is this many world units wide on the screen.
inline constexpr float kViewWidth = 10;

}  // namespace nebula
