/*
 * Assembles the set of level templates on the first call and hands out that same constant set on
 * every later one.
 */
#include "scenes/gameplay/LevelTemplates.h"

#include "scenes/gameplay/PickupTemplates.h"
#include "scenes/shared/DroneTemplates.h"

namespace nebula {

const LevelTemplates& levelTemplates() {
    static const LevelTemplates t = [] {
        LevelTemplates out;
        // Order matters: bombs, enemies and drones are made from the finished effects, enemies
        // also from the bullets, and waves from the enemies.
        out.effects = makeEffectTemplates();
        out.enemyBullets = makeEnemyBullets();
        out.bombs = makeBombs(out.effects);
        out.enemies = makeEnemyTemplates(out.effects, out.enemyBullets);
        out.waves = makeWaveTemplates(out.enemies);
        out.drones = makeDroneTemplates(out.effects);
        out.helperDrone = makeHelperDroneTemplate();
        out.pickup = makePickupTemplate();
        out.planets = makePlanetTemplates();
        return out;
    }();
    return t;
}

}  // namespace nebula
