#pragma once
// Sits on each drone template: when the drone appears it tells the helper-drone controller
// which ship the helpers fly with and where they go (its two child points).
#include "platform/engine/Component.h"

namespace nebula {

class HelperDroneMount : public engine::Component {
public:
    engine::Ref<engine::Transform> leftPoint;
    engine::Ref<engine::Transform> rightPoint;

    void onCreate() override;
};

}  // namespace nebula
