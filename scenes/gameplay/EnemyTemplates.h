#pragma once
// The enemy ship template the waves spawn, and the boss.
#include "platform/engine/Template.h"
#include "scenes/gameplay/BulletTemplates.h"
#include "scenes/gameplay/EffectTemplates.h"

namespace nebula {

struct EnemyTemplates {
    engine::Template enemy;
    engine::Template boss;
};

EnemyTemplates makeEnemyTemplates(const EffectTemplates& effects, const EnemyBulletTemplates& bullets);

}  // namespace nebula
