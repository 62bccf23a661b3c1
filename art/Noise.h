#pragma once
// Smooth value noise whose lattice wraps, so fields made from it tile seamlessly.
#include <cstdint>

namespace art {

// Lattice noise in 0..1; a period of N cells repeats the pattern every N units.
class ValueNoise {
public:
    ValueNoise(std::uint32_t seed, int periodX, int periodY);

    float at(float x, float y) const { return sample(x, y, periodX_, periodY_, seed_); }
    // Octaves at doubling frequency; each octave's period doubles too, so tiling holds.
    float fbm(float x, float y, int octaves, float gain = 0.5f) const;

private:
    static float sample(float x, float y, int px, int py, std::uint32_t seed);

    std::uint32_t seed_;
    int periodX_;
    int periodY_;
};

} // namespace art
