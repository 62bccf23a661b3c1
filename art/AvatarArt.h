#pragma once
// Pilot portraits for the profile: six faces in round frames.
#include "art/Picture.h"
#include "art/Rng.h"

namespace art {

inline constexpr int kAvatarCount = 6;

Picture makeAvatar(int index, Rng& rng);

} // namespace art
