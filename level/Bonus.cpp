#include "level/Bonus.h"

#include <numeric>
#include <string>

#include "level/AssistantDroneController.h"
#include "level/LevelManager.h"
#include "level/PlayerShooting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace nebula {

const std::vector<int>& Bonus::Weights() {
    // Kinds 0 to 7: power, shield, double bullets, electrocution (never dropped),
    // Patty, Mayyo, Burger, helper drones. The helper drones take a share of their own, so
    // the odds are in tenths, not the ninths of the seven older kinds alone: Patty 3 in 10,
    // Mayyo 2 in 10, each other kind 1 in 10, electrocution never.
    static const std::vector<int> weights{1, 1, 1, 0, 3, 2, 1, 1};
    return weights;
}

void Bonus::onCreate() {
    const auto& weights = Weights();
    const int total = std::accumulate(weights.begin(), weights.end(), 0);
    const int r = random().range(0, total);
    int sum = 0;
    for (std::size_t k = 0; k < weights.size(); ++k) {
        sum += weights[k];
        if (r < sum) {
            powerupNo = static_cast<int>(k);
            break;
        }
    }
    auto* renderer = getComponent<engine::SpriteRenderer>();
    if (!renderer) {
        engine::logError("Pickup has no sprite renderer.");
        return;
    }
    if (powerupNo >= static_cast<int>(powerupImage.size())) {
        engine::logError("Pickup has no picture for kind " + std::to_string(powerupNo) + ".");
        return;
    }
    renderer->sprite = powerupImage[static_cast<std::size_t>(powerupNo)];
}

void Bonus::onTriggerEnter(engine::Collider2D& other) {
    if (other.object().tag != "Player") return;
    if (object().destroyRequested()) return;  // already taken this frame
    LevelManager* level = LevelManager::instance.get();
    PlayerShooting* weapon = PlayerShooting::instance.get();
    switch (powerupNo) {
        case 0:
            engine::logInfo("Bonus: bullet power");
            if (weapon && weapon->weaponPower < weapon->maxweaponPower) {
                weapon->weaponPower += 1;
                if (level) level->UpdateBulletCountUI(weapon->weaponPower);
            }
            break;
        case 1:
            engine::logInfo("Bonus: shield");
            if (level) level->ShieldPowerup();
            break;
        case 2:
            engine::logInfo("Bonus: double bullets");
            if (level) {
                level->DoubleTheBullets();
                if (weapon) level->UpdateBulletCountUI(weapon->weaponPower);
            }
            break;
        case 3:
            engine::logInfo("Bonus: electrocution");
            if (level) level->ElectricutuionPowerup();
            break;
        case 4:
            engine::logInfo("Bonus: Patty");
            if (level) level->PattyPowerUp();
            break;
        case 5:
            engine::logInfo("Bonus: Mayyo");
            if (level) level->MayyoPowerUp();
            break;
        case 6:
            engine::logInfo("Bonus: Burger");
            if (level) level->burgerPowerUp();
            break;
        case 7:
            engine::logInfo("Helper Drone");
            if (level && AssistantDroneController::instance) AssistantDroneController::instance->SpawnDrones();
            break;
        default:
            engine::logError("Unknown pickup kind " + std::to_string(powerupNo) + ".");
            break;
    }
    if (!level) return;  // without a level only the power is granted, and the pickup stays
    level->Vibration();
    runtime().destroy(&object());
}

}  // namespace nebula
