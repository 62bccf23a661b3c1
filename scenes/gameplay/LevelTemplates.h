#pragma once
// Every object template a level uses, made once per process (templates hold no state of a
// run, so all runtimes share them).
#include <array>
#include <vector>

#include "platform/engine/Template.h"
#include "scenes/gameplay/BulletTemplates.h"
#include "scenes/gameplay/EffectTemplates.h"
#include "scenes/gameplay/EnemyTemplates.h"
#include "scenes/gameplay/WaveTemplates.h"

namespace nebula {

struct LevelTemplates {
    EffectTemplates effects;
    EnemyBulletTemplates enemyBullets;
    std::array<engine::Template, 3> bombs;  // Patty, Mayyo, Burger
    EnemyTemplates enemies;
    WaveTemplates waves;
    std::vector<engine::Template> drones;  // index = drone number
    engine::Template helperDrone;
    engine::Template pickup;
    std::vector<engine::Template> planets;
};

const LevelTemplates& levelTemplates();

}  // namespace nebula
