#pragma once
// The home screen's world drones, each flying in with DroneAnimations.
#include "platform/engine/Math.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace nebula {

inline constexpr int kMenuDroneSorting = 30;

// A drone (by drone number, 0 to 11) placed at `start` that spins there, then flies onto
// `target` facing `look`. Its picture is turned so that its nose points where the
// entrance turns it. A number outside the drones logs one line and uses drone 0's picture.
engine::SceneObject& buildFlyingDrone(engine::Runtime& rt, int droneNo, engine::Vec3 start, engine::Transform& target,
                                      engine::Transform& look);

}  // namespace nebula
