#pragma once
// Bullets of the drone, the enemies and the bosses, and the three food bombs.
#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

Picture makePlayerBullet(Rng& rng);
Picture makePlayerPowerBullet(Rng& rng);
Picture makeEnemyBullet(Rng& rng);
Picture makeBossBullet(Rng& rng);
// A white ring with dark edges drawn round enemy shots in high contrast; one world unit
// across, stretched to each shot.
Picture makeShotOutline(Rng& rng);

enum class Bomb { Patty, Mayyo, Burger };
// A bomb about 0.64 world units across.
Picture makeBomb(Bomb kind, Rng& rng);

} // namespace art
