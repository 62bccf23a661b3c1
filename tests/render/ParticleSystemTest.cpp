/*
 * Checks how many particles a system holds over time, and where they are, as it bursts, loops,
 * stops and pauses. Settings are applied inside the fixture's build step, so a system that plays
 * on awake has its burst out before the first frame. The tests then advance the runtime and count
 * what is left. Fixed ranges such as {1, 1} take chance out of the timing, and the seed tests
 * cover what stays random.
 */
#include "platform/render/ParticleSystem.h"

#include "tests/render/RenderFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

class ParticleSystemTest : public RenderTest {
protected:
    ParticleSystem& burst(int count, FloatRange life, bool playOnAwake = true) {
        auto& o = rt.createObject("fx");
        return add<ParticleSystem>(o, [&](ParticleSystem& p) {
            p.burstCount = count;
            p.startLifetime = life;
            p.playOnAwake = playOnAwake;
        });
    }
};

TEST_F(ParticleSystemTest, BurstEmitsItsCountAndEveryParticleDiesAtItsLifetime) {
    auto& ps = burst(12, {0.5f, 0.5f});
    EXPECT_EQ(ps.particleCount(), 12);
    EXPECT_TRUE(ps.isPlaying());
    rt.runFrames(29);  // 0.483 s
    EXPECT_EQ(ps.particleCount(), 12);
    rt.step();  // 0.5 s
    EXPECT_EQ(ps.particleCount(), 0);
    EXPECT_FALSE(ps.isPlaying());
}

TEST_F(ParticleSystemTest, LifetimesStayInsideTheirRange) {
    auto& ps = burst(200, {0.2f, 0.6f});
    for (const Particle& p : ps.particles()) {
        EXPECT_GE(p.lifetime, 0.2f);
        EXPECT_LE(p.lifetime, 0.6f);
    }
    // An even spread of lifetimes would leave about 150 alive here, so both bounds have wide room.
    // The next run ends at 0.62 s, just past the longest lifetime.
    rt.runSeconds(0.3);
    EXPECT_GT(ps.particleCount(), 0);
    EXPECT_LT(ps.particleCount(), 200);
    rt.runSeconds(0.32);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticleSystemTest, PlayEmitAndStop) {
    auto& ps = burst(5, {1, 1}, false);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_EQ(ps.particleCount(), 0);
    ps.play();
    EXPECT_EQ(ps.particleCount(), 5);
    // Adds to the live particles instead of replacing them: 5 + 3 = 8.
    ps.emit(3);
    EXPECT_EQ(ps.particleCount(), 8);
    ps.stop();
    EXPECT_FALSE(ps.isEmitting());
    EXPECT_TRUE(ps.isPlaying()) << "live particles run out after a stop";
    // Passing true also removes the live particles, so the system stops playing at once.
    ps.stop(true);
    EXPECT_FALSE(ps.isPlaying());
    ps.maxParticles = 4;
    // With nothing alive, the cap alone decides: 10 are asked for and 4 fit.
    ps.emit(10);
    EXPECT_EQ(ps.particleCount(), 4);
}

TEST_F(ParticleSystemTest, LoopingSystemBurstsEachCycleUntilStopped) {
    auto& o = rt.createObject("loop");
    auto& ps = add<ParticleSystem>(o, [](ParticleSystem& p) {
        p.looping = true;
        p.duration = 0.25f;
        p.burstCount = 2;
        // Ten seconds outlast the whole test, so no death hides a burst from the count.
        p.startLifetime = {10, 10};
    });
    rt.runSeconds(1.0);  // four more cycle starts
    // Bursts at 0, 0.25, 0.5, 0.75 and 1 s, two particles each.
    EXPECT_EQ(ps.particleCount(), 10);
    ps.stop();
    rt.runSeconds(1.0);
    EXPECT_EQ(ps.particleCount(), 10);
}

TEST_F(ParticleSystemTest, ParticlesLiveInTheWorldAndFreezeWhilePaused) {
    auto& o = rt.createObject("gun");
    auto& ps = add<ParticleSystem>(o, [](ParticleSystem& p) {
        p.burstCount = 3;
        p.startSpeed = {0, 0};
        p.startLifetime = {1, 1};
    });
    o.transform().setPosition({5, 5, 0});  // the emitter moves on; its sparks stay
    rt.step();
    for (const Particle& p : ps.particles()) EXPECT_EQ(p.position, (Vec2{0, 0}));
    rt.setTimeScale(0);
    // Far longer than the 1 s lifetime, so the count holds only if a zero time scale stops ageing.
    rt.runSeconds(5);
    EXPECT_EQ(ps.particleCount(), 3);
}

TEST_F(ParticleSystemTest, SameSeedGivesTheSameSparks) {
    auto make = [&](std::uint64_t seed) -> ParticleSystem& {
        auto& o = rt.createObject("fx");
        return add<ParticleSystem>(o, [&](ParticleSystem& p) {
            p.seed = seed;
            p.burstCount = 10;
        });
    };
    auto& a = make(42);
    auto& b = make(42);
    auto& c = make(43);
    rt.runFrames(5);
    // Must hold before the loop, which indexes both lists by the first one's count.
    ASSERT_EQ(a.particleCount(), b.particleCount());
    for (int i = 0; i < a.particleCount(); ++i) {
        EXPECT_EQ(a.particles()[i].position, b.particles()[i].position);
        EXPECT_EQ(a.particles()[i].lifetime, b.particles()[i].lifetime);
    }
    EXPECT_NE(a.particles()[0].position, c.particles()[0].position);
}

TEST(ParticleSystemSeedTest, UnseededSystemsRepeatAcrossRuns) {
    auto firstPosition = [] {
        // Each call builds its own runtime with the same argument, standing in for a separate run.
        // The position is returned by value because the runtime dies with the call.
        Runtime rt(1);
        auto& o = rt.createObject("fx");
        auto& ps = o.addComponent<ParticleSystem>();
        rt.step();
        return ps.particles().at(0).position;
    };
    EXPECT_EQ(firstPosition(), firstPosition());
}

}  // namespace
