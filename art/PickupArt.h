#pragma once
// Pickup badges, one per kind: 0 power, 1 shield, 2 double bullets, 3 electrocution,
// 4 Patty, 5 Mayyo, 6 Burger, 7 helper drones.
#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

inline constexpr int kPickupKinds = 8;

Picture makePickup(int kind, Rng& rng);

} // namespace art
