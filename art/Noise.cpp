/*
 * Clamps both periods to at least one cell, so wrapping never divides by zero, then layers the
 * header's lattice sampler into fractal noise.
 */
#include "art/Noise.h"

#include <algorithm>

namespace art {

ValueNoise::ValueNoise(std::uint32_t seed, int periodX, int periodY)
    : seed_(seed), periodX_(std::max(1, periodX)), periodY_(std::max(1, periodY)) {}

float ValueNoise::fbm(float x, float y, int octaves, float gain) const {
    float sum = 0.0f;
    float amp = 1.0f;
    float norm = 0.0f;
    int px = periodX_;
    int py = periodY_;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * sample(x, y, px, py, seed_ + static_cast<std::uint32_t>(o) * 101u);
        norm += amp;
        amp *= gain;
        x *= 2.0f;
        y *= 2.0f;
        px *= 2;
        py *= 2;
    }
    // Dividing by the summed amplitudes brings the total back to 0..1.
    return norm > 0.0f ? sum / norm : 0.0f;
}

} // namespace art
