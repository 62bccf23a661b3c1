#pragma once
// Places a pair of helper drones beside the player's drone for a while.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace nebula {

class AssistantDroneController : public engine::Component {
public:
    static engine::Ref<AssistantDroneController> instance;
    std::vector<engine::Template> dronePrefabs;
    engine::Ref<engine::Transform> mainShip;
    engine::Ref<engine::Transform> LeftShip;
    engine::Ref<engine::Transform> RightShip;

    void onCreate() override;
    void SpawnDrones();
};

}  // namespace nebula
