// The grid and the contact table checked against plain reference answers on random scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "platform/physics/BroadPhaseGrid.h"
#include "platform/physics/ContactTable.h"

namespace {

using engine::Bounds2D;
using engine::BroadPhaseGrid;
using Pair = std::pair<std::uint32_t, std::uint32_t>;

struct GridCase {
    int count;
    float field;    // side of the square the shapes are scattered in
    float maxSize;  // largest shape side
    float cell;
};

class GridPairs : public ::testing::TestWithParam<GridCase> {};

// Only the grid's output is sorted before the comparison, because the plain double loop already
// yields ascending pairs. A missing pair, a repeated one or one reported as (later, earlier)
// therefore fails the test.
TEST_P(GridPairs, SameAsAllPairs) {
    const auto c = GetParam();
    // The fixed seed makes a failing scene repeatable.
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> pos(-c.field / 2, c.field / 2), size(0.01f, c.maxSize);
    std::vector<Bounds2D> bounds;
    for (int i = 0; i < c.count; ++i) {
        const float x = pos(rng), y = pos(rng), w = size(rng), h = size(rng);
        bounds.push_back({{x, y}, {x + w, y + h}});
    }
    bounds.push_back({{-c.field, -c.field}, {c.field, c.field}});  // one that covers everything
    bounds.push_back({{1000, 1000}, {1000.5f, 1000.5f}});          // one far away
    // The two far boxes overlap from 1000.2 to 1000.5 on both axes, well outside the covering one.
    // With a count of 0 the expected list is just (10, 20).
    bounds.push_back({{1000.2f, 1000.2f}, {1001, 1001}});          // and its neighbour

    BroadPhaseGrid grid;
    grid.setCellSize(c.cell);
    for (int round = 0; round < 2; ++round) {  // a second build reuses the arrays
        grid.clear();
        // Ids are ten times the index, so a grid that handed back its own indices instead of the
        // given ids would not match.
        for (std::uint32_t i = 0; i < bounds.size(); ++i) grid.add(i * 10, bounds[i]);
        grid.build();
        std::vector<Pair> found;
        grid.forEachPair([&](std::uint32_t a, std::uint32_t b) { found.emplace_back(a, b); });
        std::vector<Pair> expected;
        for (std::uint32_t i = 0; i < bounds.size(); ++i)
            for (std::uint32_t j = i + 1; j < bounds.size(); ++j)
                if (BroadPhaseGrid::overlap(bounds[i], bounds[j])) expected.emplace_back(i * 10, j * 10);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << "round " << round;
    }
}

// Each count grows by the three fixed bounds, so 317 and 318 give 320 and 321 in the grid.
INSTANTIATE_TEST_SUITE_P(Scenes, GridPairs,
                         ::testing::Values(GridCase{0, 10, 1, 1}, GridCase{300, 10, 1, 1.25f}, GridCase{300, 10, 3, 0.5f},
                                           GridCase{120, 10, 2, 1}, GridCase{317, 6, 0.5f, 1}, GridCase{318, 6, 0.5f, 1},
                                           GridCase{2000, 40, 1.5f, 1}, GridCase{500, 5, 0.3f, 4}));

TEST(ContactTable, AgreesWithASetThroughInsertsAndSweeps) {
    engine::ContactTable table;
    std::set<std::uint64_t> reference;
    std::mt19937 rng(99);
    // Sixty ids make 1770 possible pairs, few enough that keys recur within a step and across
    // steps.
    std::uniform_int_distribution<std::uint32_t> id(1, 60);
    for (std::uint32_t step = 1; step <= 80; ++step) {
        std::set<std::uint64_t> seen;
        for (int k = 0; k < 150; ++k) {
            const std::uint32_t a = id(rng), b = id(rng);
            if (a == b) continue;
            const auto key = engine::ContactTable::keyOf(a, b);
            const bool fresh = table.touch(key, nullptr, nullptr, step);
            // A key touched twice in one step is fresh only the first time, since the reference
            // gains it right after.
            EXPECT_EQ(fresh, reference.count(key) == 0);
            reference.insert(key);
            seen.insert(key);
        }
        std::set<std::uint64_t> gone;
        table.sweep(
            step, [&](const engine::ContactTable::Contact& c) { return c.key % 7 == 0; },
            [&](const engine::ContactTable::Contact& c) { gone.insert(c.key); });
        // The reference drops only what the sweep reported, so a contact removed without a report
        // shows up as a size mismatch.
        for (auto key : gone) reference.erase(key);
        // Equal sizes plus every reference key being found rule out leftover contacts in the
        // table.
        ASSERT_EQ(table.size(), reference.size());
        for (auto key : reference) ASSERT_TRUE(table.contains(key));
        for (auto key : gone) ASSERT_FALSE(table.contains(key));
        // Keys touched in this step must survive the sweep, even multiples of 7.
        for (auto key : seen) ASSERT_TRUE(table.contains(key));
    }
    EXPECT_EQ(engine::ContactTable::keyOf(5, 2), engine::ContactTable::keyOf(2, 5));
}

}  // namespace
