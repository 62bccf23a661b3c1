#pragma once
// The enemy ship template the waves spawn, and the boss.
#include "platform/engine/Template.h"
#include "scenes/BulletTemplates.h"
#include "scenes/EffectTemplates.h"

namespace nebula {

struct EnemyTemplates {
    engine::Template enemy;
    engine::Template boss;
};

EnemyTemplates makeEnemyTemplates(const EffectTemplates& effects, const EnemyBulletTemplates& bullets);

}  // namespace nebula
