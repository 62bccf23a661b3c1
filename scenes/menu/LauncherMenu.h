#pragma once
// The plain launcher that stands in for the main menu (scene 1): pick an owned drone, tap a
// level, and it hands the drone over to the game manager and loads the gameplay scene.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Runtime;
class SceneObject;
class Text;
class Image;
}  // namespace engine

namespace nebula {

class DronesData;

class LauncherMenu : public engine::Component {
public:
    engine::Ref<DronesData> hangarEntry;  // hidden entry of the chosen drone, handed over on play
    engine::Ref<engine::Text> droneName;
    std::vector<engine::Ref<engine::Image>> droneFrames;  // one per drone, lit for the chosen one

    void onStart() override;

    // Sets the saved level number (0 to 49) and loads the gameplay scene.
    void PlayLevel(int levelNo);
    // Chooses an owned drone; a locked one is refused with a line.
    bool SelectDrone(int droneNo);

    // What a level start from a menu does: the entry for the drone goes to the game manager,
    // the menu music stops, the level number is saved and the gameplay scene loads.
    static bool HandOverAndLoad(engine::Runtime& runtime, DronesData& entry, int levelNo);
    // A hidden hangar entry for the saved selected drone (drone 0 when that one is not owned).
    static DronesData& MakeHangarEntry(engine::Runtime& runtime, engine::SceneObject* parent = nullptr);

private:
    void ShowSelection();
};

}  // namespace nebula
