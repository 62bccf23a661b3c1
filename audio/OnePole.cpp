/*
 * Turns a cutoff in Hz into the smoothing coefficient that process() uses for each sample; a
 * change of cutoff leaves the filter's running value untouched.
 */
#include "audio/OnePole.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {

OnePole::OnePole(Mode mode, double cutoffHz, int sampleRate) : mode_(mode) { setCutoff(cutoffHz, sampleRate); }

void OnePole::setCutoff(double cutoffHz, int sampleRate) {
    const double nyquistSafe = std::clamp(cutoffHz, 1.0, 0.49 * sampleRate);
    coeff_ = static_cast<float>(1.0 - std::exp(-2.0 * std::numbers::pi * nyquistSafe / sampleRate));
}

}  // namespace audio
