#pragma once
// The one seedable generator behind every random choice, so a seed replays a run exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    std::uint32_t nextU32();
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // [min, max], both ends included.
    float range(float minInclusive, float maxInclusive);
    // [0, 1], both ends included.
    float value();

private:
    std::uint64_t seed_ = 1;
    std::uint64_t state_[2] = {0, 0};
};

}  // namespace engine
