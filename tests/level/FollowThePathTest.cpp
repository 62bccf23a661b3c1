/*
 * Checks the curve that carries an object along a path, first as plain arithmetic and then on a
 * moving object. CreatePoints pads the path with one extra point at each end, and Interpolate
 * reads the padded list with a share from 0 to 1. For movement, the fixture's mover fills in the
 * points and settings, SetPath captures them and puts the object at the start, and the frames that
 * follow advance currentPathPercent. Speed is in percent of the path per second, so 50 means two
 * seconds whatever the length.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "level/FollowThePath.h"
#include "level/Wave.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

using engine::Vec3;
using nebula::FollowThePath;

namespace {

bool near(Vec3 a, Vec3 b, float tolerance = 1e-4f) { return (a - b).length() <= tolerance; }

// Keeps the last place of its object, read as the object goes away.
class LastPlace : public engine::Component {
public:
    // Stays null until the fixture points it at lastPlace; the target must outlive the object,
    // since it is written during destruction.
    Vec3* out = nullptr;
    void onDestroy() override {
        if (out) *out = transform().position();
    }
};

class FollowThePathTest : public ::testing::Test {
protected:
    // A mover on its own object, with its points as scene objects.
    FollowThePath& mover(const std::vector<Vec3>& points, float speed, bool loop = false, bool byPath = false) {
        auto& o = rt.createObject("Mover");
        // A starting angle other than zero, so that tests can tell whether SetPath reset the
        // rotation or left it alone.
        o.transform().setRotation(30);
        auto& last = o.addComponent<LastPlace>();
        last.out = &lastPlace;
        auto& f = o.addComponent<FollowThePath>();
        for (const Vec3& p : points) {
            auto& point = rt.createObject("Point");
            point.transform().setPosition(p);
            // The path refers to live transforms, not to positions, so a point can still move or
            // vanish until SetPath reads it.
            f.path.emplace_back(&point.transform());
        }
        f.speed = speed;
        f.loop = loop;
        f.rotationByPath = byPath;
        return f;
    }

    engine::Runtime rt{3};
    engine::LogCapture log;
    // A place on no tested path, so a value never written cannot be taken for an end point.
    Vec3 lastPlace{-99, -99};
};

// One-sided slopes of the curve at the end and at the start of a path (second-order
// differences, so the curve's bend does not pass for a kink).
Vec3 slopeBeforeEnd(const std::vector<Vec3>& v) {
    // The weights 3, -4 and 1 over 2h are exact for a parabola: for t * t at 1 they give 4h / 2h =
    // 2, the true slope. Only shares up to 1 are read, so the start of the path plays no part.
    const float h = 1e-3f;
    return (FollowThePath::Interpolate(v, 1) * 3 - FollowThePath::Interpolate(v, 1 - h) * 4 +
            FollowThePath::Interpolate(v, 1 - 2 * h)) *
           (1 / (2 * h));
}
Vec3 slopeAfterStart(const std::vector<Vec3>& v) {
    const float h = 1e-3f;
    return (FollowThePath::Interpolate(v, 0) * -3 + FollowThePath::Interpolate(v, h) * 4 -
            FollowThePath::Interpolate(v, 2 * h)) *
           (1 / (2 * h));
}

// Each end segment is continued outwards by its own length: (0, 0) - (2, 1) gives (-2, -1) in
// front, and (5, 3) + (2, 0) gives (7, 3) behind.
TEST(FollowThePathCurve, OpenPathsArePaddedByMirroredEndSegments) {
    const std::vector<Vec3> p{{0, 0}, {2, 1}, {3, 3}, {5, 3}};
    const auto v = FollowThePath::CreatePoints(p);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(v[0], (Vec3{-2, -1}));
    for (std::size_t i = 0; i < p.size(); ++i) EXPECT_EQ(v[i + 1], p[i]);
    EXPECT_EQ(v[5], (Vec3{7, 3}));
}

// A path counts as closed only when its first and last points are equal; a gap of 0.001 already
// gets the mirrored padding.
TEST(FollowThePathCurve, ClosedPathsWrapTheirPadding) {
    const std::vector<Vec3> p{{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}};
    const auto v = FollowThePath::CreatePoints(p);
    ASSERT_EQ(v.size(), 7u);
    EXPECT_EQ(v[0], p[3]);  // the point before the closing one
    EXPECT_EQ(v[6], p[1]);  // the point after the opening one
    // Ends that only nearly meet stay open.
    const auto open = FollowThePath::CreatePoints({{0, 0}, {2, 0}, {2, 2}, {0, 0.001f}});
    EXPECT_EQ(open[0], (Vec3{-2, 0}));
}

// Every segment takes the same share of the range whatever its length, so with five points, point
// 1 is reached at 0.25 and point 2 at 0.5.
TEST(FollowThePathCurve, PassesEveryPointAtEvenShares) {
    const std::vector<Vec3> p{{0, 0}, {2, 1}, {3, 3}, {5, 3}, {4, -1}};
    const auto v = FollowThePath::CreatePoints(p);
    for (std::size_t k = 0; k < p.size(); ++k) {
        const float t = static_cast<float>(k) / static_cast<float>(p.size() - 1);
        EXPECT_TRUE(near(FollowThePath::Interpolate(v, t), p[k])) << "point " << k;
    }
    // Between points it is the cubic of the four around: half way from p1 to p2.
    const Vec3 mid = FollowThePath::Interpolate(v, 0.375f);
    // At the middle of a segment the four weights are -1, 9, 9 and -1 sixteenths, which here gives
    // (40 / 16, 33 / 16) = (2.5, 2.0625).
    const Vec3 expected = (p[1] * 9 + p[2] * 9 - p[0] - p[3]) * (1.0f / 16);
    EXPECT_TRUE(near(mid, expected)) << mid.x << "," << mid.y;
}

// The slope at a point follows the line between its two neighbours. At the closing point these are
// (1, 3) and (3, -1), half their difference is (1, -2), and over four segments both sides give
// about (4, -8).
TEST(FollowThePathCurve, AClosedPathHasNoKinkAtItsClosingPoint) {
    const std::vector<Vec3> p{{0, 0}, {3, -1}, {4, 2}, {1, 3}, {0, 0}};
    const auto closed = FollowThePath::CreatePoints(p);
    const Vec3 before = slopeBeforeEnd(closed), after = slopeAfterStart(closed);
    EXPECT_TRUE(near(before, after, 0.02f)) << before.x << "," << before.y << " vs " << after.x << "," << after.y;
    // The wave's curve does not close the same points, and there the corner shows.
    const auto mirrored = nebula::Wave::CreatePoints(p);
    EXPECT_FALSE(near(slopeBeforeEnd(mirrored), slopeAfterStart(mirrored), 0.5f));
}

// An empty list gives the zero vector and a single point gives itself at any share. Shares far
// outside 0 to 1 must still give finite numbers, not reads beyond the list.
TEST(FollowThePathCurve, TooFewPointsGiveAPointNotACrash) {
    EXPECT_TRUE(FollowThePath::CreatePoints({}).empty());
    EXPECT_EQ(FollowThePath::Interpolate({}, 0.5f), (Vec3{}));
    const auto one = FollowThePath::CreatePoints({{2, 3}});
    EXPECT_EQ(FollowThePath::Interpolate(one, 0.7f), (Vec3{2, 3}));
    const auto v = FollowThePath::CreatePoints({{0, 0}, {1, 0}});
    EXPECT_TRUE(std::isfinite(FollowThePath::Interpolate(v, -3).x));
    EXPECT_TRUE(std::isfinite(FollowThePath::Interpolate(v, 1e9f).x));
}

TEST_F(FollowThePathTest, NothingMovesBeforeSetPath) {
    FollowThePath& f = mover({{0, 0}, {4, 0}}, 50);
    rt.runSeconds(0.5);
    EXPECT_FALSE(f.movingIsActive);
    EXPECT_EQ(f.transform().position(), (Vec3{}));
    EXPECT_EQ(f.transform().rotation(), 30.0f);
}

// The middle of three points lies at share 0.5, reached after one second. The object is still
// there at 1.98 seconds and gone by 2.08, and its last place must be exactly the end point, not
// the last place a frame happened to reach.
TEST_F(FollowThePathTest, AnOpenPathEndsOnItsLastPointAndDestroysTheObject) {
    FollowThePath& f = mover({{1, 1}, {3, 1}, {3, 4}}, 50);  // two seconds for the path
    engine::Ref<engine::SceneObject> object(&f.object());
    f.SetPath();
    EXPECT_TRUE(f.movingIsActive);
    EXPECT_EQ(f.transform().position(), (Vec3{1, 1}));
    EXPECT_EQ(f.transform().rotation(), 0.0f);
    rt.runSeconds(1);
    EXPECT_NEAR(f.currentPathPercent, 0.5f, 1e-3f);
    EXPECT_TRUE(near(f.transform().position(), {3, 1}, 0.05f));
    rt.runSeconds(0.98);
    EXPECT_TRUE(object);
    rt.runSeconds(0.1);
    EXPECT_FALSE(object);
    EXPECT_EQ(lastPlace, (Vec3{3, 4}));
}

// At speed 100 a lap takes one second, so 1.5 seconds is half way round the second lap, at the
// third of five points. The tolerances leave room for time lost to whole frames at the wrap.
TEST_F(FollowThePathTest, ALoopStartsAgainAndStaysAlive) {
    FollowThePath& f = mover({{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 100, /*loop=*/true);
    engine::Ref<engine::SceneObject> object(&f.object());
    f.SetPath();
    rt.runSeconds(1.5);
    ASSERT_TRUE(object);
    EXPECT_NEAR(f.currentPathPercent, 0.5f, 0.03f);
    EXPECT_TRUE(near(f.transform().position(), {2, 2}, 0.25f));
}

// At speed 20 the path takes five seconds. After 0.5 the object is at share 0.1 on the straight
// first segment; after 4 it is at 0.8, which is 2.4 segments in and so on the one that climbs.
TEST_F(FollowThePathTest, FacingPutsTheUpAxisAlongThePath) {
    FollowThePath& f = mover({{0, 0}, {4, 0}, {8, 0}, {8, 6}}, 20, false, /*byPath=*/true);
    f.SetPath();
    EXPECT_EQ(f.transform().rotation(), 30.0f);  // kept until the first move
    rt.runSeconds(0.5);
    EXPECT_TRUE(near(f.transform().up(), {1, 0}, 0.02f));
    rt.runSeconds(3.5);  // on the last segment, going up
    EXPECT_TRUE(near(f.transform().up(), {0, 1}, 0.1f)) << f.transform().up().x;
}

TEST_F(FollowThePathTest, CapturedPointsDoNotFollowLaterMoves) {
    FollowThePath& f = mover({{0, 0}, {4, 0}}, 50);
    f.SetPath();
    // Moved after SetPath, so the curve must keep the old end (4, 0) and pass (2, 0) half way.
    f.path[1]->setPosition({0, 10});
    rt.runSeconds(1);
    EXPECT_NEAR(f.transform().position().y, 0.0f, 1e-4f);
    EXPECT_TRUE(near(f.transform().position(), {2, 0}, 0.05f));
}

TEST_F(FollowThePathTest, AMissingPointIsReportedAndNothingMoves) {
    FollowThePath& f = mover({{0, 0}, {4, 0}, {4, 4}}, 50);
    // Removed at the end of a frame, so the step below is needed before the reference reads as
    // empty. The message counts points from 0.
    rt.destroy(&f.path[1]->object());
    rt.step();
    f.SetPath();
    EXPECT_FALSE(f.movingIsActive);
    EXPECT_EQ(log.count("Path point 1 is not assigned."), 1);

    FollowThePath& single = mover({{1, 1}}, 50);
    single.SetPath();
    EXPECT_FALSE(single.movingIsActive);
    EXPECT_EQ(log.count("A path needs at least two points."), 1);
}

}  // namespace
