#pragma once
// Runs the game in the desktop window: events, whole fixed steps from the frame clock,
// drawing and presenting, until the window closes or the run's limit is reached.
#include "app/App.h"
#include "app/FrameLoop.h"

namespace engine {
class SdlWindow;
class Runtime;
}  // namespace engine

namespace nebula {

void runWindowLoop(engine::SdlWindow& window, engine::Runtime& runtime, FrameLoop& loop, const AppHooks& hooks);

}  // namespace nebula
