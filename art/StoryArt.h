#pragma once
// Pictures of the story cutscene: the three speakers' portraits and the carrier Lantern.
#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

// 0 the commander, 1 the wing leader, 2 the engineer robot.
inline constexpr int kStoryPortraitCount = 3;

Picture makeStoryPortrait(int index, Rng& rng);
// The carrier seen from above, nose up, as the drones are drawn.
Picture makeStoryCarrier(Rng& rng);

}  // namespace art
