// Exact overlap tests: rotated boxes, circles and swept shapes.
#include "platform/physics/Shape2D.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/PhysicsFixture.h"

using engine::Shape2D;
using engine::Vec2;

namespace {

struct OverlapCase {
    const char* name;
    Shape2D a;
    Shape2D b;
    bool overlap;
};

// The distances sit close to the limit on purpose. A diamond tip reaches 0.707, past the other
// box's face at 1.15 - 0.5 = 0.65. Two tips reach 1.414 together, so centres 1.40 apart overlap
// and 1.45 apart do not. The box at (1.1, 1.1) has its corner at (0.6, 0.6), inside the diamond's
// bounds but 0.85 out along the diagonal, where the diamond ends at 0.5. Shapes that share only an
// edge count as overlapping.
class ShapeOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ShapeOverlap, MatchesExpectation) {
    const auto& c = GetParam();
    EXPECT_EQ(engine::shapesOverlap(c.a, c.b), c.overlap) << c.name;
    // The answer must not depend on which shape comes first, also for a circle against a box.
    EXPECT_EQ(engine::shapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
}

// A unit square turned 45 degrees reaches sqrt(0.5) ~ 0.707 along the axes but only 0.5 along
// the diagonals, so its bounding box corners are empty.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeOverlap,
    ::testing::Values(
        OverlapCase{"boxes apart", Shape2D::box({0, 0}, {0.5f, 0.5f}), Shape2D::box({1.2f, 0}, {0.5f, 0.5f}), false},
        OverlapCase{"boxes overlapping", Shape2D::box({0, 0}, {0.5f, 0.5f}), Shape2D::box({0.9f, 0.3f}, {0.5f, 0.5f}), true},
        OverlapCase{"boxes edge to edge", Shape2D::box({0, 0}, {0.5f, 0.5f}), Shape2D::box({1, 0}, {0.5f, 0.5f}), true},
        OverlapCase{"diamond tip reaches along x", Shape2D::box({0, 0}, {0.5f, 0.5f}, 45),
                    Shape2D::box({1.15f, 0}, {0.5f, 0.5f}), true},
        OverlapCase{"diamond misses at its bounds corner", Shape2D::box({0, 0}, {0.5f, 0.5f}, 45),
                    Shape2D::box({1.1f, 1.1f}, {0.5f, 0.5f}), false},
        OverlapCase{"two diamonds side by side", Shape2D::box({0, 0}, {0.5f, 0.5f}, 45),
                    Shape2D::box({1.45f, 0}, {0.5f, 0.5f}, 45), false},
        OverlapCase{"two diamonds tip to tip", Shape2D::box({0, 0}, {0.5f, 0.5f}, 45),
                    Shape2D::box({1.40f, 0}, {0.5f, 0.5f}, 45), true},
        OverlapCase{"thin bar turned across", Shape2D::box({0, 0}, {2, 0.05f}, 90), Shape2D::box({0, 1.5f}, {0.2f, 0.2f}),
                    true},
        OverlapCase{"thin bar turned away", Shape2D::box({0, 0}, {2, 0.05f}, 90), Shape2D::box({1, 0}, {0.2f, 0.2f}), false},
        OverlapCase{"circles apart", Shape2D::circle({0, 0}, 0.5f), Shape2D::circle({1.01f, 0}, 0.5f), false},
        OverlapCase{"circles touching", Shape2D::circle({0, 0}, 0.5f), Shape2D::circle({0.6f, 0.79f}, 0.5f), true},
        OverlapCase{"circle at box face", Shape2D::circle({0.9f, 0}, 0.5f), Shape2D::box({0, 0}, {0.5f, 0.5f}), true},
        OverlapCase{"circle near box corner but outside", Shape2D::circle({0.9f, 0.9f}, 0.5f),
                    Shape2D::box({0, 0}, {0.5f, 0.5f}), false},
        OverlapCase{"circle inside box", Shape2D::circle({0.1f, 0}, 0.1f), Shape2D::box({0, 0}, {2, 2}), true},
        OverlapCase{"circle by a turned box's empty corner", Shape2D::circle({0.75f, 0.75f}, 0.2f),
                    Shape2D::box({0, 0}, {0.5f, 0.5f}, 45), false}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "circles apart" becomes
        // "circles_apart". The results must stay unique, so two names may not differ in
        // punctuation alone.
        std::string n = info.param.name;
        // std::isalnum is undefined for negative values, which a plain char can hold, hence the
        // cast.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

struct SweepCase {
    const char* name;
    Shape2D mover;  // at its end position
    // The path starts at the mover's centre minus this: an end at (0, 3) with motion (0, 6) starts
    // at (0, -3).
    Vec2 motion;
    Shape2D target;
    bool hit;
};

class ShapeSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(ShapeSweep, MatchesExpectation) {
    const auto& c = GetParam();
    EXPECT_EQ(engine::shapesOverlapSwept(c.mover, c.motion, c.target), c.hit) << c.name;
    // Seen from the target, the mover stands still and the target moves the other way.
    EXPECT_EQ(engine::shapesOverlapSwept(c.target, -c.motion, c.mover), c.hit) << c.name << " (from the target)";
}

// Most hits here are seen by the path alone: the bullet box goes from y = -3 to y = 3 and touches
// the thin box at neither end. Beside it, the near side runs at 0.7 - 0.1 = 0.6, clear of the face
// at 0.5. The path past the turned box keeps x + y = 1.8, which is 1.27 from the centre; less the
// mover's 0.07 that leaves 1.20, while the turned face is at 1. The circles hit while the path is
// within 0.1 + 0.15 = 0.25 of the target's centre, so 0.2 hits and 0.3 misses.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, ShapeSweep,
    ::testing::Values(
        SweepCase{"bullet box jumps over a thin box", Shape2D::box({0, 3}, {0.1f, 0.25f}), {0, 6},
                  Shape2D::box({0, 0}, {0.5f, 0.05f}), true},
        SweepCase{"bullet box passes beside", Shape2D::box({0.7f, 3}, {0.1f, 0.25f}), {0, 6},
                  Shape2D::box({0, 0}, {0.5f, 0.05f}), false},
        SweepCase{"path through a turned box's empty bounds corner", Shape2D::box({2, -0.2f}, {0.05f, 0.05f}),
                  {2.2f, -2.2f}, Shape2D::box({0, 0}, {1, 1}, 45), false},
        SweepCase{"diagonal sweep crosses a box corner", Shape2D::box({2, 2.6f}, {0.1f, 0.1f}), {4, 4},
                  Shape2D::box({0, 0}, {0.5f, 0.5f}), true},
        SweepCase{"circle through a box", Shape2D::circle({0, 4}, 0.1f), {0, 8}, Shape2D::box({0, 0}, {0.5f, 0.1f}), true},
        SweepCase{"circle past a box corner", Shape2D::circle({0.75f, 4}, 0.2f), {0, 8}, Shape2D::box({0, 0}, {0.5f, 0.5f}),
                  false},
        SweepCase{"circle through a circle", Shape2D::circle({5, 0}, 0.1f), {10, 0}, Shape2D::circle({0, 0.2f}, 0.15f),
                  true},
        SweepCase{"circle path beside a circle", Shape2D::circle({5, 0}, 0.1f), {10, 0}, Shape2D::circle({0, 0.3f}, 0.15f),
                  false},
        SweepCase{"path stops short", Shape2D::box({0, -1}, {0.1f, 0.25f}), {0, 3}, Shape2D::box({0, 0}, {0.5f, 0.05f}),
                  false}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// Each bound adds the reach of both half extents: 0.866 * 1 + 0.5 * 0.5 = 1.116 in x and 0.5 * 1 +
// 0.866 * 0.5 = 0.933 in y.
TEST(ShapeBounds, TurnedBoxBoundsCoverItsCorners) {
    const Shape2D s = Shape2D::box({1, 2}, {1, 0.5f}, 30);
    const auto b = s.bounds();
    const float c = std::cos(30 * engine::kDegToRad), sn = std::sin(30 * engine::kDegToRad);
    EXPECT_NEAR(b.max.x - 1, c * 1 + sn * 0.5f, 1e-5f);
    EXPECT_NEAR(b.max.y - 2, sn * 1 + c * 0.5f, 1e-5f);
    // Matches the full short side, 2 * 0.5, and not the larger extent of the turned bounds.
    EXPECT_FLOAT_EQ(s.thickness(), 1.0f);
}

using ColliderShapeTest = physicstest::PhysicsTest;

TEST_F(ColliderShapeTest, ShapeFollowsOffsetRotationAndScaleOfParents) {
    auto& parent = rt.createObject("parent");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(90);
    parent.transform().setLocalScale({2, 2, 1});
    auto& child = rt.createObject("child", &parent);
    // The first vector is the full size and the second the offset, both in the child's own space.
    // The child adds no transform yet, so what the shape shows comes from the parent.
    auto& boxCollider = child.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 0.5f}, engine::Vec2{1, 0});
    const Shape2D s = boxCollider.worldShape();
    // Offset (1, 0) scaled by 2 and turned by 90 degrees lands at (10, 2).
    EXPECT_NEAR(s.center.x, 10, 1e-5f);
    EXPECT_NEAR(s.center.y, 2, 1e-5f);
    // Half of the size times the parent's scale: 1 / 2 * 2 = 1, and 0.5 / 2 * 2 = 0.5 below. They
    // stay in the box's own axes, so the turn does not swap them.
    EXPECT_NEAR(s.half.x, 1, 1e-5f);
    EXPECT_NEAR(s.half.y, 0.5f, 1e-5f);
    // The box's own x axis points straight up after the quarter turn.
    EXPECT_NEAR(s.axis.y, 1, 1e-5f);

    auto& c = child.addComponent<engine::CircleCollider2D>(0.5f);
    // Scaled after the collider was added, so the shape must be worked out from the current
    // transform. The scales multiply to (2, 6), and a circle cannot stretch, so it takes the 6:
    // radius 3.
    child.transform().setLocalScale({1, 3, 1});
    EXPECT_NEAR(c.worldShape().radius(), 0.5f * 6, 1e-5f);  // larger of x and y scale, parent included
}

}  // namespace
