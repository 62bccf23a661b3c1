#pragma once
// A menu drone's entrance: seven seconds of spinning and wobbling where it stands, then a
// three-second straight flight onto a target while it turns to face a look-at point.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"

namespace nebula {

class DroneAnimations : public engine::Component {
public:
    engine::Ref<engine::Transform> targetPosition;  // where the flight ends
    engine::Ref<engine::Transform> lookPosition;    // what the drone faces while it flies
    float moveSpeed = 2;                            // not used by the entrance
    float stuntRotationSpeed = 100;                 // degrees per second
    float stuntTranslationSpeed = 2;                // radians per second of the wobble

    static constexpr float kStuntSeconds = 7;
    static constexpr float kFlightSeconds = 3;
    static constexpr float kWobbleStep = 0.1f;  // world units per frame at the wobble's peak
    static constexpr float kRadToDeg = 57.29578f;

    void onStart() override;

    // True from the start until the drone rests on its target.
    bool entranceRunning() const { return entrance_.running(); }

private:
    engine::Routine Entrance();
    engine::RoutineHandle entrance_;
};

}  // namespace nebula
