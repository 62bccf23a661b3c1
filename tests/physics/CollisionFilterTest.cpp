// The opt-in collision filter, and the per-collider contact chains behind fast removal.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/BroadPhaseGrid.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

using engine::Vec2;
using Lines = std::vector<std::string>;

using CollisionFilter = physicstest::PhysicsTest;

constexpr std::uint16_t kShot = 2;
// The operator ~ widens to int and gives a negative number. The cast brings it back to 16 bits,
// 0xfffd: every category bit except kShot.
constexpr std::uint16_t kNotShots = static_cast<std::uint16_t>(~kShot);

// Filters for two overlapping boxes, and whether they should touch. They do when categoryA & maskB
// and categoryB & maskA are both non-zero.
struct FilterCase {
    std::uint16_t categoryA, maskA, categoryB, maskB;
    bool touch;
};

class FilterPairs : public physicstest::PhysicsTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(FilterPairs, BothSidesMustAccept) {
    const auto c = GetParam();
    auto& a = box("a", {0, 0}, {1, 1});
    auto& b = box("b", {0.5f, 0}, {1, 1});
    // The boxes overlap by half a unit, so the filters alone decide the outcome. They are set
    // before the first step, so no contact made under the default filter can exist.
    a.getComponent<engine::BoxCollider2D>()->setCollisionFilter(c.categoryA, c.maskA);
    b.getComponent<engine::BoxCollider2D>()->setCollisionFilter(c.categoryB, c.maskB);
    log(a);
    rt.step();
    EXPECT_EQ(world().touching(*a.getComponent<engine::BoxCollider2D>(), *b.getComponent<engine::BoxCollider2D>()),
              c.touch);
    EXPECT_EQ(take(), c.touch ? Lines{"a:enter:b"} : Lines{});
}

// In the fourth row 1 & 1 and 2 & 0xffff are both non-zero, so the pair touches. In the last row 4
// & 3 is 0, so one refusal is enough even though the other side accepts.
INSTANTIATE_TEST_SUITE_P(Masks, FilterPairs,
                         ::testing::Values(FilterCase{1, 0xffff, 1, 0xffff, true},     // the default
                                           FilterCase{kShot, kNotShots, kShot, kNotShots, false},  // two shots
                                           FilterCase{kShot, kNotShots, 1, 0xffff, true},  // a shot and a target
                                           FilterCase{1, 0xffff, kShot, 1, true},
                                           FilterCase{1, kShot, 1, 0xffff, false},  // one side refuses
                                           FilterCase{4, 0xffff, 1, 3, false}));

// The grid with several filters mixed in its cells gives the pairs a plain loop over every
// pair would, once each, the earlier added first: binned (600 bounds) and swept (a few hundred
// or fewer), moved a little between builds so the sweep starts from its last order.
class CollisionFilterGrid : public ::testing::TestWithParam<int> {};

TEST_P(CollisionFilterGrid, SameAsAllPairsWithTheFilterApplied) {
    struct Filter {
        std::uint16_t category, mask;
    };
    const Filter filters[] = {{1, 0xffff}, {kShot, kNotShots}, {4, static_cast<std::uint16_t>(~(4 | kShot))}, {8, 1}};
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> pos(-6, 6), size(0.05f, 1.5f);
    std::uniform_int_distribution<int> pick(0, 3);
    std::vector<engine::Bounds2D> bounds;
    std::vector<Filter> chosen;
    for (int i = 0; i < GetParam(); ++i) {
        const float x = pos(rng), y = pos(rng);
        bounds.push_back({{x, y}, {x + size(rng), y + size(rng)}});
        chosen.push_back(filters[pick(rng)]);
    }
    bounds.push_back({{-20, -20}, {20, 20}});  // large: paired by the plain scan
    chosen.push_back(filters[1]);
    bounds.push_back({{-20, -20}, {20, 20}});
    chosen.push_back(filters[0]);
    engine::BroadPhaseGrid grid;
    grid.setCellSize(1.0f);
    std::uniform_real_distribution<float> step(-0.3f, 0.3f);
    for (int round = 0; round < 4; ++round) {
        grid.clear();
        for (std::uint32_t i = 0; i < bounds.size(); ++i) grid.add(i, bounds[i], chosen[i].category, chosen[i].mask);
        grid.build();
        std::vector<std::pair<std::uint32_t, std::uint32_t>> found, expected;
        grid.forEachPair([&](std::uint32_t a, std::uint32_t b) { found.emplace_back(a, b); });
        for (std::uint32_t i = 0; i < bounds.size(); ++i)
            for (std::uint32_t j = i + 1; j < bounds.size(); ++j)
                if ((chosen[i].category & chosen[j].mask) && (chosen[j].category & chosen[i].mask) &&
                    engine::BroadPhaseGrid::overlap(bounds[i], bounds[j]))
                    expected.emplace_back(i, j);
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << "round " << round;
        EXPECT_FALSE(expected.empty());
        // Every small one moves a little, up or across by turns.
        for (std::size_t i = 0; i + 2 < bounds.size(); ++i) {
            const engine::Vec2 d = round % 2 ? engine::Vec2{step(rng), 0} : engine::Vec2{0, step(rng) * 4};
            bounds[i] = {bounds[i].min + d, bounds[i].max + d};
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, CollisionFilterGrid, ::testing::Values(600, 300, 40, 1));

TEST_F(CollisionFilter, ExcludingAnOpenPairEndsItAndQueriesStillSeeBoth) {
    auto& a = box("a", {0, 0}, {1, 1});
    auto& b = box("b", {0.5f, 0}, {1, 1});
    log(a);
    log(b);
    rt.step();
    EXPECT_EQ(take(), (Lines{"a:enter:b", "b:enter:a"}));
    // Both boxes need the new filter. With only one changed, 2 & 0xffff and 1 & 0xfffd are both
    // non-zero, so the pair would stay in contact.
    a.getComponent<engine::BoxCollider2D>()->setCollisionFilter(kShot, kNotShots);
    b.getComponent<engine::BoxCollider2D>()->setCollisionFilter(kShot, kNotShots);
    rt.step();
    EXPECT_EQ(take(), (Lines{"a:exit:b", "b:exit:a"}));
    EXPECT_EQ(world().contactCount(), 0u);
    // The circle spans x from 0.15 to 0.35, inside both a (-0.5 to 0.5) and b (0 to 1). The query
    // finds both, since the filter stops contacts and not queries.
    EXPECT_EQ(world().overlapCircleAll({0.25f, 0}, 0.1f).size(), 2u);
    // Copies keep the filter.
    auto* copy = rt.cloneObject(a);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getComponent<engine::BoxCollider2D>()->category(), kShot);
    EXPECT_EQ(copy->getComponent<engine::BoxCollider2D>()->mask(), kNotShots);
}

// One wide box touching many small ones while some of them go: each survivor keeps exactly its
// own contacts, and the wide box hears one leave per destroyed one.
TEST_F(CollisionFilter, DestroyingSomeOfManyContactsLeavesTheRestIntact) {
    auto& wide = box("wide", {0, 0}, {40, 2});
    log(wide);
    std::vector<engine::SceneObject*> small;
    // Boxes 0.9 wide stand 1 apart, so neighbours never touch. Their centres run from -15 to 14,
    // within the wide box's -20 to 20, which gives exactly 30 contacts.
    for (int i = 0; i < 30; ++i) small.push_back(&box("s" + std::to_string(i), {static_cast<float>(i) - 15, 0}, {0.9f, 0.9f}));
    rt.step();
    EXPECT_EQ(world().contactCount(), 30u);
    // Empties the journal of the enter lines, so that the count below covers only what the
    // destruction causes.
    take();
    // Takes indices 0, 3, up to 27: ten boxes go and twenty stay. The pointers remain in the
    // vector, so the loop below must skip these indices before it dereferences anything.
    for (int i = 0; i < 30; i += 3) rt.destroy(small[static_cast<std::size_t>(i)]);
    rt.step();
    EXPECT_EQ(world().contactCount(), 20u);
    // Ten lines in total, together with one exit for each destroyed box, leave no room for an exit
    // from a survivor.
    EXPECT_EQ(journal.lines.size(), 10u);
    for (int i = 0; i < 30; ++i) {
        if (i % 3 == 0) {
            EXPECT_EQ(journal.count("wide:exit:s" + std::to_string(i)), 1) << i;
            continue;
        }
        EXPECT_TRUE(world().touching(*wide.getComponent<engine::BoxCollider2D>(),
                                     *small[static_cast<std::size_t>(i)]->getComponent<engine::BoxCollider2D>()))
            << i;
    }
    // And the wide one going takes every remaining contact with it.
    rt.destroy(&wide);
    // The contacts are counted after a step because a requested destruction is carried out during
    // the frame, not inside the destroy call.
    rt.step();
    EXPECT_EQ(world().contactCount(), 0u);
}

}  // namespace
