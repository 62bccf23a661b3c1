#include "audio/Noise.h"

namespace audio {

Noise::Noise(std::uint32_t seed) {
    // Spread the seed so nearby seeds give unrelated streams; xorshift must never hold 0.
    std::uint32_t s = seed * 0x9E3779B9u + 0x7F4A7C15u;
    s ^= s >> 16;
    s *= 0x85EBCA6Bu;
    s ^= s >> 13;
    state_ = s != 0 ? s : 0x1234567u;
}

float Noise::next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Top 24 bits give an exact float in [0, 1).
    return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

float Noise::nextHeld(double rateHz, int sampleRate) {
    holdPhase_ += rateHz / sampleRate;
    if (holdPhase_ >= 1.0) {
        holdPhase_ -= static_cast<int>(holdPhase_);
        held_ = next();
    }
    return held_;
}

}  // namespace audio
