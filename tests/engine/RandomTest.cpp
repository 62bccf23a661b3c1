// The one generator: a sequence picked up from a saved state goes on exactly as the original.
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Random.h"

namespace {

std::vector<std::uint32_t> draws(engine::Random& r, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(r.nextU32());
    return out;
}

TEST(Random, AStateTakenMidwayGoesOnInAnotherGenerator) {
    engine::Random original(42);
    draws(original, 1000);
    const engine::Random::State state = original.state();

    engine::Random copy(7);  // another seed entirely
    ASSERT_TRUE(copy.setState(state));
    EXPECT_EQ(copy.state(), state);
    EXPECT_EQ(draws(copy, 100), draws(original, 100));
    EXPECT_EQ(copy.seed(), 7u) << "the seed is what the generator was made with";
}

TEST(Random, AnAllZeroStateIsRefused) {
    engine::Random r(3);
    const engine::Random::State before = r.state();
    EXPECT_FALSE(r.setState({0, 0}));
    EXPECT_EQ(r.state(), before);
    EXPECT_NE(r.nextU32() | r.nextU32(), 0u);
}

}  // namespace
