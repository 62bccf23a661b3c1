// A menu drone's entrance: the stunt's spin and wobble where it stands, then the flight from
// its starting point onto a target that may move, turned toward a look-at point.
#include <gtest/gtest.h>

#include <cmath>

#include "menus/DroneAnimations.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace {

using engine::Vec3;
using nebula::DroneAnimations;

class DroneAnimationsTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    engine::Runtime rt{1};
    engine::SceneObject* drone = nullptr;
    engine::SceneObject* target = nullptr;
    engine::SceneObject* look = nullptr;
    DroneAnimations* entrance = nullptr;

    static constexpr Vec3 kStart{-3, -2, 0};

    void build(bool withTarget = true, bool withLook = true) {
        rt.beginBuild();
        target = &rt.createObject("Target");
        target->transform().setPosition({2, 3, 0});
        look = &rt.createObject("Look");
        look->transform().setPosition({2, 8, 0});
        drone = &rt.createObject("Drone");
        drone->transform().setPosition(kStart);
        entrance = &drone->addComponent<DroneAnimations>();
        if (withTarget) entrance->targetPosition = &target->transform();
        if (withLook) entrance->lookPosition = &look->transform();
        rt.endBuild();
    }
    Vec3 at() const { return drone->transform().position(); }
};

TEST_F(DroneAnimationsTest, TheStuntSpinsSevenHundredDegrees) {
    struct Case {
        double frame;
        float atLeast, atMost;
    };
    // A quarter second adds up to exactly 7 s; a sixtieth may take one frame more.
    const Case cases[] = {{0.25, 700, 700}, {1.0 / 60, 700, 700 + 100.0f / 60 + 0.01f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        rt.clear();
        build(false, false);  // no flight: the drone keeps the stunt's last turn
        rt.runSeconds(DroneAnimations::kStuntSeconds + 1, c.frame);
        EXPECT_FALSE(entrance->entranceRunning());
        const float spun = drone->transform().localRotation();
        EXPECT_GE(spun, c.atLeast - 0.01f);
        EXPECT_LE(spun, c.atMost);
    }
}

TEST_F(DroneAnimationsTest, TheStuntWobblesAlongTheDronesOwnUp) {
    build();
    rt.step(0.25);  // time 0.25: sin(0.5) * 0.1 along up, after a 25-degree turn
    const float turn = 25 * engine::kDegToRad;
    const float step = std::sin(0.5f) * 0.1f;
    EXPECT_NEAR(at().x, kStart.x - std::sin(turn) * step, 1e-5f);
    EXPECT_NEAR(at().y, kStart.y + std::cos(turn) * step, 1e-5f);
}

TEST_F(DroneAnimationsTest, TheFlightJumpsBackToTheStartOnItsFirstFrame) {
    build();
    rt.runFrames(28, 0.25);  // the whole stunt: 28 quarter seconds
    EXPECT_GT(engine::distance(at(), kStart), 0.05f) << "the wobble has moved the drone";
    rt.step(0.25);
    EXPECT_EQ(at(), kStart);
    EXPECT_NEAR(drone->transform().rotation(), std::atan2(8 - kStart.y, 2 - kStart.x) * 57.29578f, 1e-4f);
}

TEST_F(DroneAnimationsTest, TheFlightFollowsAMovingTargetAndEndsExactlyOnIt) {
    build();
    rt.runFrames(29, 0.25);  // stunt and the flight's first frame
    Vec3 goal{2, 3, 0};
    int frames = 0;
    while (entrance->entranceRunning() && frames < 100) {
        goal = goal + Vec3{0.37f, -0.11f, 0};
        target->transform().setPosition(goal);
        rt.step(0.25);
        ++frames;
        if (entrance->entranceRunning()) {
            // On the straight line from the start to where the target is now.
            const float t = 0.25f * static_cast<float>(frames) / 3;
            const Vec3 expected = kStart + (goal - kStart) * t;
            EXPECT_NEAR(at().x, expected.x, 1e-4f) << frames;
            EXPECT_NEAR(at().y, expected.y, 1e-4f) << frames;
            const Vec3 p = at();
            EXPECT_NEAR(drone->transform().rotation(), std::atan2(8 - p.y, 2 - p.x) * 57.29578f, 1e-3f);
        }
    }
    EXPECT_EQ(frames, 12);  // 3 s of quarter seconds
    EXPECT_EQ(at(), goal);
    rt.runSeconds(2);  // at rest
    EXPECT_EQ(at(), goal);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(DroneAnimationsTest, WithoutATargetTheDroneStaysWhereTheStuntLeftIt) {
    build(false, true);
    rt.runFrames(28, 0.25);
    const Vec3 left = at();
    rt.runSeconds(4, 0.25);
    EXPECT_EQ(at(), left);
    EXPECT_TRUE(log.contains("Drone has no target to fly to."));
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(DroneAnimationsTest, WithoutALookAtPointItFliesWithoutTurning) {
    build(true, false);
    rt.runSeconds(11, 0.25);
    EXPECT_EQ(at(), (Vec3{2, 3, 0}));
    EXPECT_FLOAT_EQ(drone->transform().localRotation(), 700);
    EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace
