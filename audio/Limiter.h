#pragma once

#include "audio/Pcm.h"

namespace audio {

// Leaves samples below `threshold` alone and bends louder ones smoothly towards 1, so
// stacked sounds get squashed instead of hard-clipped. Output always stays inside (-1, 1).
float softLimit(float x, float threshold = 0.8f);
void softLimit(Pcm& pcm, float threshold = 0.8f);

}  // namespace audio
