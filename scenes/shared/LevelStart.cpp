/*
 * Prepares a drone entry from the saved profile and hands an entry to the game manager before the
 * gameplay scene loads. HandOverAndLoad makes its checks first, so a false return leaves the
 * manager, the music and the saved level number as they were.
 */
#include "scenes/shared/LevelStart.h"

#include <string>

#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/SceneIndex.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace nebula {

DronesData& MakeSelectedDroneEntry(engine::Runtime& runtime, engine::SceneObject* parent) {
    PlayerPreference::LoadData();
    int drone = PlayerPreference::selectedDrone();
    // A saved choice that is not marked as bought falls back to drone 0, whose own level is then
    // read below.
    if (PlayerPreference::valueAt(PlayerPreference::purchasedDrones, drone) != 1) drone = 0;
    auto& o = runtime.createObject("HangarEntry", parent);
    o.setActive(false);
    auto& entry = o.addComponent<DronesData>();
    entry.droneNo = drone;
    entry.droneLevel = PlayerPreference::valueAt(PlayerPreference::dronesLevel, drone);
    entry.isPurchased = true;
    return entry;
}

bool HandOverAndLoad(engine::Runtime& runtime, DronesData& entry, int levelNo) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        engine::logError("No game manager: the level cannot start.");
        return false;
    }
    if (!PlayerPreference::validLevel(levelNo)) {
        engine::logError("Level number " + std::to_string(levelNo) + " is outside the levels 0 to 49.");
        return false;
    }
    gm->selectedDroneData = &entry;
    // Takes no argument, so the entry has to be set on the manager before this call.
    gm->GetSelectedDroneDataFromMainMenu();
    gm->MainMenuBGMPlay(false);
    PlayerPreference::levelNo(levelNo);
    runtime.loadScene(scenes::kGameplay);
    return true;
}

}  // namespace nebula
