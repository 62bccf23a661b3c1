#pragma once
// The bullet and bomb templates: the drones' shots, the enemies' and the boss's bullets,
// the boss volley, and the Patty, Mayyo and Burger bombs.
#include <array>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Template.h"
#include "scenes/gameplay/EffectTemplates.h"

namespace nebula {

// How a drone's shot looks and hits.
struct PlayerShotLook {
    const char* sprite;  // "bullet_player" or "bullet_player_power"
    int damage;
    float speed;  // world units per second, up the screen
    engine::Color tint;
};

engine::Template makePlayerBullet(const std::string& name, const PlayerShotLook& look);

struct EnemyBulletTemplates {
    engine::Template enemyBullet;  // one bullet, straight down along its own axis
    engine::Template enemyVolley;  // what an ordinary enemy fires: its planet's pattern of enemy bullets
    engine::Template bossBullet;   // one bullet of a boss volley
    engine::Template bossVolley;   // what the boss fires: a pattern of boss bullets
};
EnemyBulletTemplates makeEnemyBullets();

// Index 0 Patty, 1 Mayyo, 2 Burger, as the level flow's GrenadesPrefab.
std::array<engine::Template, 3> makeBombs(const EffectTemplates& effects);

// The base radius all three bombs share; each multiplies it (2x, 1x, 3x).
inline constexpr float kBombBaseRadius = 1.1f;

}  // namespace nebula
