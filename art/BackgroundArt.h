#pragma once
// Scrolling space backgrounds, one per planet; each tiles vertically without a seam.
#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

// Stretched to the screen; the nebula is soft anyway and the stars stay crisp enough.
inline constexpr int kBackgroundWidth = 360;
inline constexpr int kBackgroundHeight = 640;

// Sized so one picture covers the 10 x 17.8 unit play field.
Picture makeBackground(int planet, Rng& rng);

} // namespace art
