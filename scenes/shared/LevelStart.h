#pragma once
// Starting a level from outside the gameplay scene: the chosen drone's hangar entry goes to
// the game manager, the menu music stops, the level number is saved and scene 2 loads.
namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace nebula {

class DronesData;

// False, with one error line, without a game manager or for a level outside 0 to 49.
bool HandOverAndLoad(engine::Runtime& runtime, DronesData& entry, int levelNo);
// A hidden hangar entry for the saved selected drone (drone 0 when that one is not owned),
// as the command line's --level uses it.
DronesData& MakeSelectedDroneEntry(engine::Runtime& runtime, engine::SceneObject* parent = nullptr);

}  // namespace nebula
