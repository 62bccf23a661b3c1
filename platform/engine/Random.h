#pragma once
// The one seedable generator behind every random choice, so a seed replays a run exactly.
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
    void setSeed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    // Where the sequence stands: a replay starts a level from the state the recorded run
    // had there, not from the seed.
    struct State {
        std::uint64_t s0 = 0;
        std::uint64_t s1 = 0;
        bool operator==(const State&) const = default;
    };
    State state() const { return {state_[0], state_[1]}; }
    // An all-zero state would repeat zero for ever; it is refused (false, nothing changes).
    bool setState(State state);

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
