// Drawing between two fixed steps: the blend of poses, the jump rule, and the renderer
// drawing a sprite part of the way, or where it is when it jumped or was reused.
#include "platform/render/MotionHistory.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/render/RenderFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

// Positions and angles are compared as plain numbers, so a blended angle is expected as it comes
// out, not folded into one turn: 360 would fail if it came back as 0.
TEST(MotionBlend, PosesBlendAlongTheStepAndTurnTheShortWay) {
    struct Case {
        Pose from, to;
        float alpha;
        Pose expected;
        const char* what;
    };
    // The turn is the difference brought to its shortest form, then scaled by alpha and added to
    // the start. From 350 to 10 that is +20, so half way is 360; from -170 to 170 it is -20,
    // giving -180; 750 counts as 30, giving 15.
    const Case cases[] = {
        {{{0, 0}, 0}, {{2, -4}, 0}, 0, {{0, 0}, 0}, "alpha 0 is the step before"},
        {{{0, 0}, 0}, {{2, -4}, 0}, 1, {{2, -4}, 0}, "alpha 1 is the present step"},
        {{{0, 0}, 0}, {{2, -4}, 90}, 0.25f, {{0.5f, -1}, 22.5f}, "a quarter of the way"},
        {{{0, 0}, 350}, {{0, 0}, 10}, 0.5f, {{0, 0}, 360}, "350 to 10 passes 0"},
        {{{0, 0}, -170}, {{0, 0}, 170}, 0.5f, {{0, 0}, -180}, "-170 to 170 passes 180"},
        {{{0, 0}, 0}, {{0, 0}, 720 + 30}, 0.5f, {{0, 0}, 15}, "whole turns count for nothing"},
        {{{1, 1}, 0}, {{3, 1}, 0}, 1.5f, {{3, 1}, 0}, "alpha past 1 stays at the present step"},
        {{{1, 1}, 0}, {{3, 1}, 0}, -1, {{1, 1}, 0}, "alpha below 0 stays at the step before"},
    };
    for (const Case& c : cases) {
        const Pose p = blendPose(c.from, c.to, c.alpha);
        EXPECT_NEAR(p.position.x, c.expected.position.x, 1e-5f) << c.what;
        EXPECT_NEAR(p.position.y, c.expected.position.y, 1e-5f) << c.what;
        EXPECT_NEAR(p.rotation, c.expected.rotation, 1e-4f) << c.what;
    }
}

// The distance is the straight line, not the larger coordinate: (-2, -2) is about 2.83 away and
// jumps though neither part exceeds 2.5, while (1.5, 1.5) is about 2.12 and blends.
TEST(MotionBlend, AMoveFurtherThanTheLimitIsAJump) {
    struct Case {
        Vec2 to;
        bool jump;
    };
    // From the origin, limit 2.5: the tile wrap (two tile heights) and a reuse across the
    // screen jump; a bullet's step, a drag and the limit itself do not.
    const Case cases[] = {{{0, 0.2f}, false}, {{1.5f, 1.5f}, false}, {{0, 2.5f}, false},
                          {{0, 2.51f}, true}, {{0, 35.6f}, true},    {{-2, -2}, true}};
    for (const Case& c : cases) EXPECT_EQ(isJump({{0, 0}, 0}, {c.to, 0}, 2.5f), c.jump) << c.to.x << ", " << c.to.y;
}

// A particle needs no stored pose: its velocity times the undrawn part of the step, dt * (1 -
// alpha), is taken off its present place. Here half a step back from (1, 2) gives (0.95, 2.1), and
// the rotation goes from 30 to 29.5.
TEST(MotionBlend, AParticleIsDrawnBackAlongItsPathUnlessItWasBornThisStep) {
    const float dt = 1.0f / 60;
    Particle old;
    old.position = {1, 2};
    old.velocity = {6, -12};
    old.rotation = 30;
    old.angularVelocity = 60;
    old.age = 0.5f;
    Pose p = particlePose(old, dt, 0.5f);
    EXPECT_NEAR(p.position.x, 1 - 6 * dt * 0.5f, 1e-6f);
    EXPECT_NEAR(p.position.y, 2 + 12 * dt * 0.5f, 1e-6f);
    EXPECT_NEAR(p.rotation, 30 - 60 * dt * 0.5f, 1e-5f);
    p = particlePose(old, dt, 1);
    EXPECT_EQ(p.position, old.position);

    Particle born = old;
    born.age = 0;  // emitted after the step moved the others
    EXPECT_EQ(particlePose(born, dt, 0).position, born.position);
    // An age of exactly one step must still blend fully; only age 0 marks a particle that has not
    // moved yet.
    Particle firstStep = old;
    firstStep.age = dt;  // emitted before the step: it moved the whole step from its birth
    EXPECT_NEAR(particlePose(firstStep, dt, 0).position.x, 1 - 6 * dt, 1e-6f);
    // A paused step moved nothing.
    EXPECT_EQ(particlePose(old, 0, 0).position, old.position);
}

class SmoothDrawingTest : public RenderTest {
protected:
    SceneRenderer renderer;
    // Changes only when a test calls capture, so a test decides which moment counts as the step
    // before.
    MotionHistory history;

    // The sprite is 100 pixels at 100 per unit, and is set before the component's hooks run.
    SpriteRenderer& sprite(const std::string& name, Vec3 at) {
        auto& o = rt.createObject(name);
        o.transform().setPosition(at);
        return add<SpriteRenderer>(o, [](SpriteRenderer& r) { r.sprite = makeSprite(1, 100, 100); });
    }
    // The centre of the one quad drawn with the given blend, in world units from the middle.
    Vec2 drawnAt(float alpha) {
        FrameBlend blend{&history, alpha, 1.0f / 60};
        const auto q = quads(renderer.build(rt, &blend));
        EXPECT_EQ(q.size(), 1u);
        if (q.empty()) return {};
        // Opposite corners average to the centre.
        const Vec2 c = (q[0].corners[0] + q[0].corners[2]) * 0.5f;
        // Undoes the camera's mapping: the middle of the 540 x 960 screen is (270, 480) and pixel
        // y grows downwards, so a centre at (280, 500) reads as (0.1, -0.2).
        return {(c.x - 270) / 100, (480 - c.y) / 100};
    }
};

TEST_F(SmoothDrawingTest, ASpriteThatMovedIsDrawnPartOfTheWayAndTheHeadlessDrawIsUntouched) {
    auto& r = sprite("shot", {0, 0, 0});
    // The capture must come before the move, or both ends of the blend would be the same pose.
    history.capture(rt);
    r.transform().setPosition({0.2f, -0.4f, 0});
    expectNear(drawnAt(0), {0, 0}, "the step before");
    expectNear(drawnAt(0.5f), {0.1f, -0.2f}, "half way");
    expectNear(drawnAt(1), {0.2f, -0.4f}, "the present step");
    // No blend at all is exactly the present state, as screenshots and headless runs draw it.
    const auto plain = quads(renderer.build(rt));
    FrameBlend whole{&history, 1, 1.0f / 60};
    const auto atOne = quads(renderer.build(rt, &whole));
    ASSERT_EQ(plain.size(), 1u);
    // Exact equality on purpose: a blend at alpha 1 may not add even a rounding error.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(plain[0].corners[k], atOne[0].corners[k]);
}

TEST_F(SmoothDrawingTest, WhatJumpedWasReusedOrIsNewIsDrawnWhereItIs) {
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the runtime is passed
        // in.
        void (*change)(SceneObject& shot, Runtime& rt);
        Vec2 expected;
    };
    const Case cases[] = {
        {"wrapped two tile heights",
         [](SceneObject& o, Runtime&) {
             o.transform().setPosition({0, 3, 0});
         },
         {0, 3}},
        {"switched off and on again near by (a pooled shot reused)",
         [](SceneObject& o, Runtime&) {
             // This move is only about 1.41 units, so the switching off and on is what the case is
             // about, not a long distance.
             o.setActive(false);
             o.transform().setPosition({1, 1, 0});
             o.setActive(true);
         },
         {1, 1}},
        {"its renderer switched off and on",
         [](SceneObject& o, Runtime&) {
             auto* r = o.getComponent<SpriteRenderer>();
             r->setEnabled(false);
             o.transform().setPosition({1, 1, 0});
             r->setEnabled(true);
         },
         {1, 1}},
        {"destroyed and a new one made (a revive's new drone)",
         [](SceneObject& o, Runtime& rt) {
             rt.destroy(&o);
             // Destruction waits for the end of the frame; without this step the old sprite could
             // still be drawn beside the new one, and drawnAt expects a single quad.
             rt.step();
             auto& fresh = rt.createObject("new");
             fresh.transform().setPosition({1, 1, 0});
             fresh.addComponent<SpriteRenderer>().sprite = makeSprite(1, 100, 100);
         },
         {1, 1}},
    };
    for (const Case& c : cases) {
        auto& r = sprite("shot", {0, 0, 0});
        history.capture(rt);
        c.change(r.object(), rt);
        // At alpha 0.25 a wrong blend would show clearly: the wrap at y 0.75 and the others at
        // (0.25, 0.25).
        expectNear(drawnAt(0.25f), c.expected, c.what);
        // Searches by component because the last case has already destroyed r's object; the camera
        // has no sprite and stays for the next case.
        for (const auto& o : rt.objects())
            if (o->getComponent<SpriteRenderer>()) rt.destroy(o.get());
        // Carries out the destroys, so the next case starts with no sprite left.
        rt.step();
    }
}

TEST_F(SmoothDrawingTest, ParticlesBlendBackAlongTheirFlight) {
    auto& o = rt.createObject("fx");
    auto& ps = add<ParticleSystem>(o, [](ParticleSystem& p) {
        p.burstCount = 1;
        // Equal ends leave the random range no room, so the speed is known to be 6.
        p.startSpeed = {6, 6};
        p.spreadAngle = 0;  // straight up
        p.startLifetime = {5, 5};
    });
    rt.step();
    // By the second step the particle has moved since its birth; one of age 0 would not blend.
    rt.step();
    ASSERT_EQ(ps.particleCount(), 1);
    const Vec2 now = ps.particles()[0].position;
    const float dt = rt.time().deltaTime;
    // The history is never captured here, so the shift can come only from the particle's own
    // velocity.
    FrameBlend blend{&history, 0.5f, dt};
    const auto q = quads(renderer.build(rt, &blend));
    ASSERT_EQ(q.size(), 1u);
    const Vec2 c = (q[0].corners[0] + q[0].corners[2]) * 0.5f;
    // With a step of 1/60 the expected shift is 0.05 units, far above the tolerance.
    EXPECT_NEAR((480 - c.y) / 100, now.y - 6 * dt * 0.5f, 1e-3f);
}

}  // namespace
