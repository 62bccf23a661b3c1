#pragma once
// The five bosses, one per planet, in the colours of that planet's fleet; they face down.
#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

// A boss about 3.2 world units across.
Picture makeBoss(int planet, Rng& rng);

} // namespace art
