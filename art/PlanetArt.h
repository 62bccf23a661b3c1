#pragma once
// Decorative planets that drift past behind the fight; some carry rings.
#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

inline constexpr int kDecorPlanetCount = 6;

Picture makePlanet(int index, Rng& rng);

} // namespace art
