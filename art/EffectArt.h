#pragma once
// Short-lived effects: the shield bubble, explosion frames, sparks and muzzle flashes.
#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

inline constexpr int kExplosionFrames = 8;

Picture makeShield(Rng& rng);
// Frame 0 is the first flash, the last frame a fading wisp of smoke.
Picture makeExplosion(int frame, Rng& rng);
Picture makeSpark(Rng& rng);
Picture makeMuzzleFlash(Rng& rng);

} // namespace art
