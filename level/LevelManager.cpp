#include "level/LevelManager.h"

#include "platform/engine/Log.h"

namespace nebula {

engine::Ref<LevelManager> LevelManager::instance;

// The level flow is filled in by its own change; the game manager needs these now.
void LevelManager::onCreate() {
    if (!instance) instance = this;
}
void LevelManager::onEnable() {}
void LevelManager::onStart() {}
void LevelManager::ShieldPowerup() { engine::logInfo("ShieldPowerup"); }
void LevelManager::ElectricutuionPowerup() { engine::logInfo("ElectricutuionPowerup"); }
void LevelManager::DoubleTheBullets() { engine::logInfo("DoubleTheBullets"); }

}  // namespace nebula
