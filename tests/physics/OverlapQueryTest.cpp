// The circle overlap query used by bomb blasts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/physics/PhysicsFixture.h"

namespace {

using engine::Collider2D;
using engine::Vec2;
using OverlapQuery = physicstest::PhysicsTest;

std::vector<std::string> names(const std::vector<Collider2D*>& found) {
    std::vector<std::string> out;
    for (auto* c : found) out.push_back(c->object().name);
    return out;
}

TEST_F(OverlapQuery, FindsEveryShapeInTheCircleAndNoneJustOutside) {
    // Radius 2 around the origin.
    box("edge box", {2.4f, 0}, {1, 1});             // near face at 1.9: in
    box("outside box", {2.55f, 0}, {1, 1});         // near face at 2.05: out
    box("corner in", {1.9f, 1.9f}, {1, 1});         // nearest corner (1.4, 1.4) is 1.98 away: in
    box("turned out", {2.1f, 2.1f}, {1, 1}, 45);    // bounds reach in, the diamond does not
    circle("circle in", {0, -2.45f}, 0.5f);         // 2.45 - 0.5 = 1.95: in
    circle("circle out", {0, -2.55f}, 0.5f);        // 2.05: out
    box("centre", {0, 0}, {0.2f, 0.2f});
    rt.step();
    EXPECT_EQ(names(world().overlapCircleAll({0, 0}, 2)),
              (std::vector<std::string>{"edge box", "corner in", "circle in", "centre"}));
}

TEST_F(OverlapQuery, ReturnsEachColliderOfAnObjectInRegistrationOrder) {
    auto& enemy = box("enemy", {0, 0}, {1, 1});
    enemy.addComponent<engine::CircleCollider2D>(0.3f, Vec2{0.5f, 0});
    auto& earlier = circle("earlier", {-1, 0}, 0.5f);
    rt.step();
    const auto found = world().overlapCircleAll({0, 0}, 1.2f);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], enemy.getComponent<engine::BoxCollider2D>());
    EXPECT_EQ(found[1], enemy.getComponent<engine::CircleCollider2D>());
    EXPECT_EQ(found[2], earlier.getComponent<engine::CircleCollider2D>());
}

TEST_F(OverlapQuery, SeesShapesWhereTheyAreNowAndSkipsSwitchedOffOnes) {
    auto& moved = box("moved", {10, 0}, {1, 1});
    auto& off = box("off", {0, 0}, {1, 1});
    auto& inactive = box("inactive", {0, 0}, {1, 1});
    auto& dying = box("dying", {0, 0}, {1, 1});
    rt.step();
    moveTo(moved, {0, 0});  // after the step, before the query
    off.getComponent<engine::BoxCollider2D>()->setEnabled(false);
    inactive.setActive(false);
    rt.destroy(&dying);  // still there until the end of the frame
    auto& fresh = box("fresh", {0.5f, 0}, {1, 1});  // made after the step
    EXPECT_EQ(names(world().overlapCircleAll({0, 0}, 0.5f)), (std::vector<std::string>{"moved", "dying", "fresh"}));
    std::vector<Collider2D*> reused{nullptr, nullptr};
    world().overlapCircleAll({30, 30}, 1, reused);
    EXPECT_TRUE(reused.empty());
    EXPECT_EQ(world().overlapPoint({0.9f, 0}), fresh.getComponent<Collider2D>());
    EXPECT_EQ(world().overlapPoint({5, 5}), nullptr);
}

}  // namespace
