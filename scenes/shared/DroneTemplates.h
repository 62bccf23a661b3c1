#pragma once
// The twelve player drones (one per drone number) and the helper drone.
#include <array>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Template.h"
#include "scenes/gameplay/BulletTemplates.h"
#include "scenes/gameplay/EffectTemplates.h"

namespace nebula {

// What makes one drone feel like itself.
struct DroneTuning {
    const char* name;
    float fireRate;                 // volleys per second below power 8
    engine::Vec3 centralGun;        // mount points, drone-local; the left ones mirror the right
    engine::Vec3 rightGun;
    engine::Vec3 rightDownGun;
    PlayerShotLook shot;
    engine::Vec2 hitboxShare;       // box collider as a share of the picture (the hull, not the wings' tips)
    float thrusterY;                // where the engine glow sits
};

inline constexpr int kDroneTemplateCount = 12;
const std::array<DroneTuning, kDroneTemplateCount>& droneTunings();

// Index = drone number, as the level manager's dronesPrefabs.
std::vector<engine::Template> makeDroneTemplates(const EffectTemplates& effects);
engine::Template makeHelperDroneTemplate();

// Where a drone appears and the entry it flies.
inline constexpr engine::Vec3 kDroneStart{0, -5.5f, 0};

}  // namespace nebula
