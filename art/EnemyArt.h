#pragma once
// Enemy ships, one look per planet; they face down at the player.
#include "art/HullPainter.h"
#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

inline constexpr int kPlanetCount = 5;
inline constexpr int kEnemiesPerPlanet = 3;

// An enemy about 1 world unit across.
Picture makeEnemy(int planet, int variant, Rng& rng);
// The hull colours of a planet's fleet, shared with its boss.
HullColors enemyColors(int planet);

} // namespace art
