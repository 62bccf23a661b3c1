/*
 * Runs an enemy from its first picture to its destruction. onCreate picks the projectile and finds
 * the components, and onStart takes the picture from the wave and schedules the shots. Hits come
 * in through GetDamage, which calls Destruction once health is used up. Destruction then reports
 * to the score, the wave and the level, or to the tutorial's own count. thisWave and the health
 * must be set before onStart, which reads the wave's picture and fills the boss's bar.
 */
#include "level/Enemy.h"

#include <string>

#include "core/AudioManager.h"
#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "level/Player.h"
#include "level/Wave.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Slider.h"

namespace nebula {

// Holds the first enemy created while the reference is empty, not the latest one.
engine::Ref<Enemy> Enemy::Instance;

namespace {
constexpr int kPointsPerEnemy = 5;
constexpr int kTutorialGoal = 4;  // the tutorial ends when more than this many are destroyed
}  // namespace

// The integer division comes first, so health rises in steps: levels 4 to 8 give 100, level 9
// gives 200 and levels 0 to 3 give 0.
int Enemy::BossHealthFor(int levelNo) { return ((levelNo + 1) / 5) * 100; }

void Enemy::onCreate() {
    if (!Instance) Instance = this;
    if (Projectiles.empty()) {
        engine::logError("Enemy has no projectiles assigned.");
    } else {
        // Drawn once per enemy, so a boss fires the same projectile for its whole life.
        Projectile = Projectiles[static_cast<std::size_t>(random().range(0, static_cast<int>(Projectiles.size())))];
    }
    PlayerPreference::LoadData();
    // Scene data may have set them already; a lookup that finds nothing keeps those.
    if (auto* sprite = getComponent<engine::SpriteRenderer>()) thisSprite = sprite;
    if (auto* body = getComponent<engine::Rigidbody2D>()) rb = body;
}

void Enemy::onStart() {
    SetEnemyImage();
    // The bar is full at the start whatever the template left in it.
    if (isBoss) UpdateHealthBar();
    // An ordinary enemy gets a single chance to shoot after this delay, while the boss draws a new
    // delay after each attempt.
    const float delay = random().range(shotTimeMin, shotTimeMax);
    if (isBoss) {
        startRoutine(ActivateShoot(delay));
    } else {
        callAfter(delay, "ActivateShooting", [this] { ActivateShooting(); });
    }
}

void Enemy::onTriggerEnter(engine::Collider2D& other) {
    if (other.object().tag != "Player") return;
    if (!Player::instance) {
        engine::logError("Player is not assigned: the enemy's ram does nothing.");
        return;
    }
    Player::instance->GetDamage(1);
}

// Cases 0 to 2 are fixed healths and 3 is the boss's, which depends on the level. Other values
// leave health as it was.
void Enemy::SetDifficulty(int difficulty) {
    switch (difficulty) {
        case 0:
            health = 2;
            break;
        case 1:
            health = 4;
            break;
        case 2:
            health = 6;
            break;
        case 3:
            health = BossHealthFor(PlayerPreference::levelNo());
            break;
        default:
            break;
    }
}

void Enemy::GetDamage(int damage) {
    // Further hits on an enemy already destroyed must not count another kill.
    if (isDied) return;
    int effective = damage;
    // The extra tenth is rounded down: damage 25 becomes 27, and damage below 10 gains nothing.
    if (droneUpgraded()) effective = damage + (damage * 10) / 100;
    health -= effective;
    if (isBoss) UpdateHealthBar();
    if (health <= 0) {
        Destruction();
        // Counted here and not in Destruction, so a direct call to Destruction adds no kill.
        PlayerPreference::AddInt(keys::kTotalKills, 1);
        return;
    }
    // Only a hit the enemy survives shows this effect, which is attached to the enemy.
    if (hitEffect) runtime().instantiate(hitEffect, transform().position(), 0, &object());
}

void Enemy::Destruction() {
    if (isDied) return;
    // Set before the drop, the score and the wave count, so a second call cannot repeat them.
    isDied = true;
    const engine::Vec3 here = transform().position();
    if (LevelController::Instance) {
        LevelController::Instance->InstantiatePowerUp(here, 0);
    } else {
        engine::logError("Level controller is not assigned: no pickup can drop.");
    }
    if (destructionVFX) runtime().instantiate(destructionVFX, here, 0);

    GameManager* gm = GameManager::instance.get();
    LevelManager* level = LevelManager::instance.get();
    // A stored value of 0 means the tutorial is running: its kills give no score and are not
    // counted by the wave.
    if (PlayerPreference::readInt(keys::kTutorialLevel) != 0) {
        if (gm) {
            gm->scoreLevel += kPointsPerEnemy;
            if (level) level->UpdateScoreUI(gm->scoreLevel);
        } else {
            engine::logError("Game manager is not assigned: the enemy scores nothing.");
        }
        if (thisWave) {
            // Counted before a boss ends the level below, so the wave and the score are up to date
            // by then.
            thisWave->noOfEnemiesDestroyed += 1;
        } else {
            engine::logError("Enemy belongs to no wave: it is not counted.");
        }
        if (isBoss) {
            if (level) level->Vibration();
            if (gm && gm->audioManager && gm->audioManager->bossDie) gm->audioManager->bossDie->play();
            if (level) {
                level->OnLevelComplete();
            } else {
                engine::logError("Level manager is not assigned: the boss cannot end the level.");
            }
        }
    } else if (level) {
        level->TutorialEnemies += 1;
        engine::logInfo("TutorialEnemies dying" + std::to_string(level->TutorialEnemies));
        // The fifth destroyed enemy passes the goal of 4, which opens the panel and removes the
        // player's drone.
        if (level->TutorialEnemies > kTutorialGoal) {
            if (level->LetsPlayPanel) {
                level->LetsPlayPanel->setActive(true);
            } else {
                engine::logError("LetsPlayPanel is not assigned.");
            }
            if (level->selectedDrone) runtime().destroy(level->selectedDrone.get());
        }
    }
    runtime().destroy(&object());
}

void Enemy::SetEnemyImage() {
    if (!thisSprite) {
        engine::logError("Enemy has no sprite renderer.");
        return;
    }
    if (!thisWave) {
        engine::logError("Enemy belongs to no wave: it keeps its picture.");
        return;
    }
    // BossManoeuvre measures this picture in its own onStart, so it has to be set by then.
    thisSprite->sprite = thisWave->enemySelectedSprite;
}

void Enemy::ActivateShooting() {
    engine::logInfo("A");
    // shotChance is a percentage: 30 fires when the draw is below 0.3.
    if (random().value() < static_cast<float>(shotChance) / 100.0f) {
        engine::logInfo("B");
        if (!Projectile) {
            engine::logError("Enemy projectile is not assigned.");
            return;
        }
        runtime().instantiate(Projectile, transform().position(), 0);
    }
}

engine::Routine Enemy::ActivateShoot(float second) {
    // The boss keeps shooting until it is destroyed; the routine stops with it.
    for (;;) {
        co_await engine::wait(second);
        ActivateShooting();
        // Drawn anew each round, so the gaps between the boss's shots vary.
        second = random().range(shotTimeMin, shotTimeMax);
    }
}

void Enemy::StopMovement() {
    if (!rb) {
        engine::logError("Enemy has no rigid body.");
        return;
    }
    rb->setVelocity({0, 0});
    // The velocity is cleared first, then the body is made kinematic so that forces no longer move
    // it.
    rb->setKinematic(true);
}

bool Enemy::droneUpgraded() const {
    GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->selectedDroneData) return false;
    // With no game manager or no selected drone the answer is no, and hits keep their plain
    // damage.
    return PlayerPreference::valueAt(PlayerPreference::dronesLevel, gm->selectedDroneData->droneNo, 0) >= 1;
}

void Enemy::UpdateHealthBar() {
    if (!healthSlider) {
        engine::logError("Boss health bar is not assigned.");
        return;
    }
    const int full = BossHealthFor(PlayerPreference::levelNo());
    if (full <= 0) return;  // no boss health on levels below 4
    // The bar takes a fraction: 150 health on level 9, where full is 200, gives 0.75.
    healthSlider->setValue(static_cast<float>(health) / static_cast<float>(full));
}

}  // namespace nebula
