// Bodies: velocity moves the object, forces act for one step, kinematic bodies ignore forces.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "tests/physics/PhysicsFixture.h"

namespace {

using engine::Rigidbody2D;
using engine::Vec2;
using Bodies = physicstest::PhysicsTest;

// Frame length the expected numbers assume: a force of 60 on mass 1 for 1/60 s adds a velocity of
// 1.
constexpr float kDt = 1.0f / 60.0f;

struct ForceCase {
    const char* name;
    bool kinematic;
    float mass;
    Vec2 startVelocity;
    Vec2 expectedVelocity;  // after one step with a force of (0, 60)
};

class ForceTable : public physicstest::PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceTable, OneStepOfForce) {
    const auto c = GetParam();
    auto& o = rt.createObject("body");
    auto& body = o.addComponent<Rigidbody2D>();
    body.setMass(c.mass);
    body.setKinematic(c.kinematic);
    body.setVelocity(c.startVelocity);
    body.addForce({0, 60});
    rt.step();
    EXPECT_NEAR(body.velocity().x, c.expectedVelocity.x, 1e-4f) << c.name;
    EXPECT_NEAR(body.velocity().y, c.expectedVelocity.y, 1e-4f) << c.name;
    // Moved by the new velocity over the frame (semi-implicit Euler).
    EXPECT_NEAR(o.transform().position().y, c.expectedVelocity.y * kDt, 1e-4f) << c.name;
    // The step uses up the force, and a kinematic body drops it unused, so the second step must
    // leave the velocity alone.
    EXPECT_EQ(body.pendingForce(), Vec2{}) << c.name;
    rt.step();  // the force acted once only
    EXPECT_NEAR(body.velocity().y, c.expectedVelocity.y, 1e-4f) << c.name;
}

// The velocity gained is force / mass * time: 60 / 4 / 60 = 0.25 for the heavy body, and 3 + 1 = 4
// for the one already moving. Kinematic bodies keep the velocity they were given and still move by
// it, so the last case is at y = 3 / 60 = 0.05 after one step.
INSTANTIATE_TEST_SUITE_P(Bodies, ForceTable,
                         ::testing::Values(ForceCase{"dynamic", false, 1, {}, {0, 1}},
                                           ForceCase{"heavy", false, 4, {}, {0, 0.25f}},
                                           ForceCase{"dynamic already moving", false, 1, {2, 3}, {2, 4}},
                                           ForceCase{"kinematic still", true, 1, {}, {0, 0}},
                                           ForceCase{"kinematic moving", true, 1, {2, 3}, {2, 3}}));

// A paused step must neither apply the forces nor clear them. Once time runs again, 30 + 30 = 60
// acts for 1/60 s and gives a velocity of 1.
TEST_F(Bodies, ForcesAddUpAndWaitThroughAPause) {
    auto& o = rt.createObject("body");
    auto& body = o.addComponent<Rigidbody2D>();
    body.addForce({30, 0});
    body.addForce({30, 0});
    rt.setTimeScale(0);
    rt.step();
    EXPECT_EQ(body.velocity(), Vec2{});
    rt.setTimeScale(1);
    rt.step();
    EXPECT_NEAR(body.velocity().x, 1, 1e-5f);
}

// The force is dropped at the switch itself, so turning the body dynamic again before the step
// does not bring it back.
TEST_F(Bodies, SwitchingToKinematicDropsPendingForce) {
    auto& body = rt.createObject("body").addComponent<Rigidbody2D>();
    body.addForce({0, 60});
    body.setKinematic(true);
    body.setKinematic(false);
    rt.step();
    EXPECT_EQ(body.velocity(), Vec2{});
}

TEST_F(Bodies, DisabledBodyStaysPutAndBadMassIsRefused) {
    engine::LogCapture logs;
    auto& o = rt.createObject("body");
    auto& body = o.addComponent<Rigidbody2D>();
    body.setVelocity({6, 0});
    // Zero is refused with one warning, and the mass stays at 1.
    body.setMass(0);
    EXPECT_EQ(body.mass(), 1);
    EXPECT_EQ(logs.lines(engine::LogLevel::Warning).size(), 1u);
    body.setEnabled(false);
    rt.step();
    EXPECT_EQ(o.transform().position().x, 0);
    body.setEnabled(true);
    // The velocity outlived the disabled step, and 6 / 60 = 0.1 is one frame of movement, not two.
    rt.step();
    EXPECT_NEAR(o.transform().position().x, 0.1f, 1e-5f);
}

// The wing has no body of its own, so its collider finds the ship's. With no body on the object or
// above it the result is null.
TEST_F(Bodies, AttachedBodyIsFoundOnTheObjectOrAParent) {
    auto& ship = rt.createObject("ship");
    auto& body = ship.addComponent<Rigidbody2D>();
    auto& wing = rt.createObject("wing", &ship);
    auto& wingBox = wing.addComponent<engine::BoxCollider2D>();
    auto& loose = box("loose", {5, 5}, {1, 1});
    EXPECT_EQ(wingBox.attachedRigidbody(), &body);
    EXPECT_EQ(loose.getComponent<engine::BoxCollider2D>()->attachedRigidbody(), nullptr);
}

TEST_F(Bodies, CopiedBodyKeepsItsSettingsButNotItsForce) {
    auto& o = rt.createObject("body");
    auto& body = o.addComponent<Rigidbody2D>();
    body.setVelocity({1, 2});
    body.setMass(3);
    body.addForce({5, 5});
    auto* copy = rt.cloneObject(o);
    auto* copied = copy->getComponent<Rigidbody2D>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->velocity(), (Vec2{1, 2}));
    EXPECT_EQ(copied->mass(), 3);
    EXPECT_EQ(copied->pendingForce(), Vec2{});
    // The copy counts as a body of the world as soon as it is cloned, without a step.
    EXPECT_EQ(world().bodyCount(), 2u);
}

}  // namespace
