/*
 * Expands a seed into two state words and derives every draw from nextU32. Each value or float
 * range uses one step, as does a non-empty integer range; an empty one uses none, which matters
 * when replaying a sequence.
 */
#include "platform/engine/Random.h"

namespace engine {
namespace {
// Advances x through the reference, so successive calls yield different words.
std::uint64_t splitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
}  // namespace

void Random::setSeed(std::uint64_t seed) {
    seed_ = seed;
    std::uint64_t x = seed;
    state_[0] = splitMix(x);
    state_[1] = splitMix(x);
    // Zero state would never leave zero.
    if (state_[0] == 0 && state_[1] == 0) state_[1] = 1;
}

// Leaves seed_ as it was.
bool Random::setState(State state) {
    if (state.s0 == 0 && state.s1 == 0) return false;
    state_[0] = state.s0;
    state_[1] = state.s1;
    return true;
}

// xorshift128+: small, fast and the same on every platform.
std::uint32_t Random::nextU32() {
    std::uint64_t s1 = state_[0];
    const std::uint64_t s0 = state_[1];
    state_[0] = s0;
    s1 ^= s1 << 23;
    state_[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return static_cast<std::uint32_t>((state_[1] + s0) >> 32);
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, because the span can exceed what an int holds.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Multiply-shift keeps the mapping exact and unbiased enough for game use.
    const std::uint64_t pick = (static_cast<std::uint64_t>(nextU32()) * span) >> 32;
    // For range(1, 7) the span is 6; a draw of 2147483648 picks 3 and returns 4.
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(pick));
}

// Dividing by the largest draw makes 1 reachable.
float Random::value() { return static_cast<float>(nextU32() / 4294967295.0); }

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
