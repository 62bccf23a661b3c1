#pragma once
// The in-play display of the gameplay scene: top strip (pause, level, clock, score, weapon
// pips), the wave banner, and the three bomb buttons, wired into the level manager.
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

class LevelManager;
class PauseKeyHandler;

// Builds under `canvas` and fills the level manager's display fields. Returns the HUD root
// (the result screen hides it on Next).
// The pause button pauses through `pauseKeys`, as Escape does.
engine::SceneObject& buildHud(engine::Runtime& rt, engine::SceneObject& canvas, LevelManager& level,
                              PauseKeyHandler& pauseKeys);

// HUD numbers shared with the tests.
inline constexpr int kPipCount = 11;

}  // namespace nebula
