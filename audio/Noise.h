#pragma once

#include <cstdint>

namespace audio {

// Seeded white noise of our own (xorshift), so every run makes the same sounds.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 1);

    // Uniform in [-1, 1).
    float next();
    // Sample-and-hold noise: a new random value `rateHz` times a second, the old one held
    // in between. Low rates give the gritty, pitched noise of old sound chips.
    float nextHeld(double rateHz, int sampleRate);

private:
    std::uint32_t state_;
    float held_ = 0.0f;
    double holdPhase_ = 1.0;
};

}  // namespace audio
