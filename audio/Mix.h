#pragma once

#include <cstddef>

#include "audio/Pcm.h"

namespace audio {

// Adds `src` (scaled by gain) into `dst` starting at `atSeconds`, growing `dst` as needed.
// Both must share rate and channel count.
void mixInto(Pcm& dst, const Pcm& src, double atSeconds, float gain = 1.0f);
// Adds `src` into `dst` from `atFrame` on; whatever runs past the end wraps round to the
// start. This is how a tune's ringing last notes land under its first bar, so it loops.
void mixIntoLooped(Pcm& dst, const Pcm& src, std::size_t atFrame, float gain = 1.0f);

void applyGain(Pcm& pcm, float gain);
// Scales so the loudest sample sits at `targetPeak`; silence stays silence.
void normalize(Pcm& pcm, float targetPeak);
// Short linear fades so a sound starts and stops without a click.
void fadeEdges(Pcm& pcm, double fadeInSeconds, double fadeOutSeconds);
// Subtracts the average; safe on loops because it moves every sample by the same amount.
void removeDc(Pcm& pcm);

}  // namespace audio
