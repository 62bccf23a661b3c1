/*
 * On creation, passes this ship's transform and its two helper points to the helper-drone
 * controller, which must already exist to receive them.
 */
#include "level/HelperDroneMount.h"

#include "level/AssistantDroneController.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

void HelperDroneMount::onCreate() {
    AssistantDroneController* controller = AssistantDroneController::instance.get();
    if (!controller) return;  // a scene without helper drones
    controller->mainShip = &transform();
    controller->LeftShip = leftPoint;
    controller->RightShip = rightPoint;
}

}  // namespace nebula
