/*
 * Spawns one helper at each of two points beside the ship, each with its own timed removal, once
 * every needed reference is present.
 */
#include "level/AssistantDroneController.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace nebula {

engine::Ref<AssistantDroneController> AssistantDroneController::instance;

namespace {
constexpr double kHelperLifetime = 20;  // seconds of scene time
}

void AssistantDroneController::onCreate() {
    if (!instance) instance = this;
}

void AssistantDroneController::SpawnDrones() {
    if (!mainShip || dronePrefabs.empty()) {
        engine::logWarning("Missing main ship or drone prefabs.");
        return;
    }
    if (!LeftShip || !RightShip) {
        engine::logError("Helper drone spawn points are not assigned.");
        return;
    }
    // Only the first prefab is used, for both sides.
    const engine::Template& helper = dronePrefabs.front();
    engine::SceneObject& ship = mainShip->object();
    for (const engine::Ref<engine::Transform>* point : {&LeftShip, &RightShip}) {
        engine::SceneObject* drone = runtime().instantiate(helper, (*point)->position(), 0, &ship);
        // Calls are not limited and do not extend earlier helpers: a second call 5 seconds after
        // the first leaves four drones for 15 seconds.
        if (drone) runtime().destroy(drone, kHelperLifetime);
    }
}

}  // namespace nebula
