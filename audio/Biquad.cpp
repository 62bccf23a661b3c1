/*
 * Works out the coefficients that Biquad::process runs on. Each factory gets a cosine and alpha
 * from angles(), then the constructor divides everything by a0, because process() has no a0 term.
 */
#include "audio/Biquad.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {

namespace {
struct Angles {
    double cosW;
    double alpha;
};

// The frequency stays below half the sample rate and q above zero, so alpha is positive and the
// filter stable. At 48000 Hz, a request for 30000 Hz becomes 23520.
Angles angles(double hz, double q, int sampleRate) {
    const double w = 2.0 * std::numbers::pi * std::clamp(hz, 1.0, 0.49 * sampleRate) / sampleRate;
    return {std::cos(w), std::sin(w) / (2.0 * std::max(q, 0.05))};
}
}  // namespace

Biquad::Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
    : b0_(static_cast<float>(b0 / a0)),
      b1_(static_cast<float>(b1 / a0)),
      b2_(static_cast<float>(b2 / a0)),
      a1_(static_cast<float>(a1 / a0)),
      a2_(static_cast<float>(a2 / a0)) {}

Biquad Biquad::lowPass(double cutoffHz, double q, int sampleRate) {
    const auto [c, a] = angles(cutoffHz, q, sampleRate);
    return Biquad((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::highPass(double cutoffHz, double q, int sampleRate) {
    const auto [c, a] = angles(cutoffHz, q, sampleRate);
    return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + a, -2 * c, 1 - a);
}

Biquad Biquad::bandPass(double centreHz, double q, int sampleRate) {
    // Unity gain at the centre frequency.
    const auto [c, a] = angles(centreHz, q, sampleRate);
    // The outer terms cancel at 0 Hz, so a constant offset is blocked.
    return Biquad(a, 0, -a, 1 + a, -2 * c, 1 - a);
}

}  // namespace audio
