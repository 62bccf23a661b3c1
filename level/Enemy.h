#pragma once
// An enemy ship of a wave (the boss too): picture, health, shots, hits and its one destruction.
#include <vector>

#include "level/Wave.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
// Complete types, so that any scene or template can add an Enemy (its Refs are copied then).
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Slider.h"

namespace nebula {

class Enemy : public engine::Component {
public:
    static engine::Ref<Enemy> Instance;

    int health = 0;
    engine::Template Projectile;
    std::vector<engine::Template> Projectiles;
    engine::Template destructionVFX;
    engine::Template hitEffect;
    int shotChance = 0;
    float shotTimeMin = 0;
    float shotTimeMax = 0;
    engine::Ref<engine::SpriteRenderer> thisSprite;
    bool isBoss = false;
    engine::Ref<Wave> thisWave;
    engine::Ref<engine::Slider> healthSlider;
    engine::Ref<engine::Rigidbody2D> rb;
    bool isDied = false;
    int TutorialEnemies = 0;

    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(engine::Collider2D& other) override;

    void SetDifficulty(int difficulty);
    void GetDamage(int damage);
    void Destruction();
    void SetEnemyImage();
    void ActivateShooting();
    engine::Routine ActivateShoot(float second);
    void StopMovement();

    // Full health of the boss of the current level: ((levelNo + 1) / 5) * 100.
    static int BossHealthFor(int levelNo);

private:
    // The selected drone has at least one upgrade: its hits count a tenth more.
    bool droneUpgraded() const;
    // The boss's bar shows health against the level's full boss health.
    void UpdateHealthBar();
};

}  // namespace nebula
