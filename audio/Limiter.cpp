#include "audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace audio {

float softLimit(float x, float threshold) {
    const float t = std::clamp(threshold, 0.0f, 0.999f);
    const float a = std::fabs(x);
    if (a <= t) return x;
    // tanh has slope 1 at 0, so the curve joins the straight part without a kink.
    const float room = 1.0f - t;
    const float bent = t + room * std::tanh((a - t) / room);
    // Keep a hair below full scale even for huge inputs so 16-bit output never wraps.
    return std::copysign(std::min(bent, 0.9999f), x);
}

void softLimit(Pcm& pcm, float threshold) {
    for (float& s : pcm.samples) s = softLimit(s, threshold);
}

}  // namespace audio
