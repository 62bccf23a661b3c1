#pragma once
// The twelve player drones and the small helper drone, all nose up.
#include "art/Canvas.h"
#include "art/Geometry.h"
#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

inline constexpr int kDroneCount = 12;

// A drone about 1.2 world units across.
Picture makeDrone(int index, Rng& rng);
Picture makeHelperDrone(Rng& rng);
// The drone alone, painted into a frame (design units -50..50 wide, 0..100 tall).
void paintDrone(Canvas& c, const Frame& f, int index, Rng& rng);
void paintHelperDrone(Canvas& c, const Frame& f, Rng& rng);

} // namespace art
