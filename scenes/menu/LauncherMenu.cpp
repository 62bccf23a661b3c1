/*
 * Runs the launcher's drone choice and level start. The chosen drone lives in one hidden
 * DronesData entry: SelectDrone updates it together with the saved choice, ShowSelection paints
 * frames and name from it, and PlayLevel passes it to HandOverAndLoad. That step gives the game
 * manager the entry, saves the level number and loads gameplay, so an entry must exist before a
 * level can start.
 */
#include "scenes/menu/LauncherMenu.h"

#include <string>

#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/SceneIndex.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/shared/DroneTemplates.h"

namespace nebula {

namespace {
constexpr engine::Color kChosen{0.4f, 0.86f, 1.0f, 1};
constexpr engine::Color kOwned{1, 1, 1, 0.25f};
constexpr engine::Color kLocked{1, 1, 1, 0.06f};

// Drone 0 counts as owned whatever the saved purchases say, so there is a drone to fall back on.
bool owned(int droneNo) { return droneNo == 0 || PlayerPreference::valueAt(PlayerPreference::purchasedDrones, droneNo) == 1; }
}  // namespace

void LauncherMenu::onStart() {
    // A pause left on when Home was pressed ends here, as in the main menu.
    runtime().setTimeScale(1);
    if (GameManager* gm = GameManager::instance.get()) {
        gm->GamePlayBGMPlay(false);
        gm->MainMenuBGMPlay(true);
    }
    ShowSelection();
}

// Reads the saved data afresh and fills the entry from it. The fallback to drone 0 changes only
// the entry; the saved choice is not rewritten here.
DronesData& LauncherMenu::MakeHangarEntry(engine::Runtime& runtime, engine::SceneObject* parent) {
    PlayerPreference::LoadData();
    int drone = PlayerPreference::selectedDrone();
    // The range test comes first, so an invalid number never reaches the ownership lookup.
    if (!PlayerPreference::validDrone(drone) || !owned(drone)) drone = 0;
    auto& o = runtime.createObject("HangarEntry", parent);
    o.setActive(false);
    auto& entry = o.addComponent<DronesData>();
    entry.droneNo = drone;
    entry.droneLevel = PlayerPreference::valueAt(PlayerPreference::dronesLevel, drone);
    entry.isPurchased = true;
    return entry;
}

// Both checks run before anything changes, so a false return leaves music, saved level and scene
// as they were. Locked levels are not refused here; PlayLevel does that.
bool LauncherMenu::HandOverAndLoad(engine::Runtime& runtime, DronesData& entry, int levelNo) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        engine::logError("No game manager: the level cannot start.");
        return false;
    }
    if (!PlayerPreference::validLevel(levelNo)) {
        engine::logError("Level number " + std::to_string(levelNo) + " is outside the levels 0 to 49.");
        return false;
    }
    // The manager keeps a pointer, not a copy, and it must be set before the call that takes the
    // drone's data over.
    gm->selectedDroneData = &entry;
    gm->GetSelectedDroneDataFromMainMenu();
    gm->MainMenuBGMPlay(false);
    PlayerPreference::levelNo(levelNo);
    runtime.loadScene(scenes::kGameplay);
    return true;
}

void LauncherMenu::PlayLevel(int levelNo) {
    if (!hangarEntry) {
        engine::logError("Launcher has no hangar entry.");
        return;
    }
    // The cleared count is also the index of the next open level. With 3 cleared, index 3 starts
    // as level 4, while index 4 is refused as level 5. Numbers out of range pass here and are
    // rejected in HandOverAndLoad.
    if (PlayerPreference::validLevel(levelNo) && levelNo > PlayerPreference::levelCleared()) {
        engine::logInfo("Level " + std::to_string(levelNo + 1) + " is locked: clear level " + std::to_string(levelNo) +
                        " first.");
        return;
    }
    engine::logInfo("Launcher: level " + std::to_string(levelNo + 1));
    HandOverAndLoad(runtime(), *hangarEntry, levelNo);
}

bool LauncherMenu::SelectDrone(int droneNo) {
    if (!PlayerPreference::validDrone(droneNo) || !hangarEntry) return false;
    if (!owned(droneNo)) {
        engine::logInfo("Drone " + std::to_string(droneNo) + " is locked.");
        return false;
    }
    PlayerPreference::selectedDrone(droneNo);
    hangarEntry->droneNo = droneNo;
    hangarEntry->droneLevel = PlayerPreference::valueAt(PlayerPreference::dronesLevel, droneNo);
    ShowSelection();
    return true;
}

// The position in droneFrames is the drone number; without an entry, drone 0 is shown as chosen.
void LauncherMenu::ShowSelection() {
    const int chosen = hangarEntry ? hangarEntry->droneNo : 0;
    for (std::size_t i = 0; i < droneFrames.size(); ++i) {
        if (!droneFrames[i]) continue;
        const int n = static_cast<int>(i);
        droneFrames[i]->color = n == chosen ? kChosen : (owned(n) ? kOwned : kLocked);
    }
    if (droneName && PlayerPreference::validDrone(chosen))
        droneName->text = std::string(droneTunings()[static_cast<std::size_t>(chosen)].name);
}

}  // namespace nebula
