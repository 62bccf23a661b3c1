#include "level/Player.h"

#include "level/LevelManager.h"
#include "level/PlayerShooting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace nebula {

namespace {
constexpr double kTakeOffDelay = 3;  // seconds of scene time before the drone climbs
constexpr float kTakeOffSpeed = 25;  // world units per second along the drone's up axis

// Runs on the level flow's component, so it may outlive the drone: it only touches the
// drone through a reference that tests false once the drone is gone.
engine::Routine TakeOff(engine::Ref<Player> drone) {
    co_await engine::wait(kTakeOffDelay);
    while (drone) {
        engine::Transform& t = drone->transform();
        t.translate(t.up() * (kTakeOffSpeed * drone->time().deltaTime));
        co_await engine::nextFrame();
    }
}
}  // namespace

engine::Ref<Player> Player::instance;

void Player::onCreate() {
    if (!instance) instance = this;
}

void Player::GetDamage(int /*damage*/) {
    LevelManager* level = LevelManager::instance.get();
    if (level && level->isShield) {
        engine::logInfo("can die; shield active");
        return;
    }
    engine::logInfo("shield is down; the drone is destroyed");
    Destruction();
}

void Player::Destruction() {
    LevelManager* level = LevelManager::instance.get();
    if (level) {
        if (auto* shooting = getComponent<PlayerShooting>()) {
            level->weaponPower = shooting->WeaponPowerToHandOver();
        } else {
            engine::logError("Player has no PlayerShooting: the level keeps its last weapon power.");
        }
    }

    if (destructionFX) {
        runtime().instantiate(destructionFX, transform().position(), 0);
    } else {
        engine::logError("Player destructionFX is not assigned.");
    }

    if (level) {
        if (level->timeCounter) {
            level->timeCounter->setActive(false);
        } else {
            engine::logError("Level timeCounter is not assigned.");
        }
        level->ReviveCheck();
        level->Vibration();
    } else {
        engine::logError("Level manager is missing: no revive check and no vibration for the lost drone.");
    }

    runtime().destroy(&object());
}

void Player::ActivateDeactivateShield(bool activate) {
    if (!shieldObject) {
        engine::logError("Player shieldObject is not assigned.");
        return;
    }
    shieldObject->setActive(activate);
}

engine::Routine Player::PlayTakeOffAnimation() { return TakeOff(engine::Ref<Player>(this)); }

}  // namespace nebula
