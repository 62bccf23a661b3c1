/*
 * Emits particles and moves them through their lives. play() starts a cycle with a burst, and
 * simulate() then advances the live particles, removes the expired ones and emits new ones last,
 * so a newborn first moves in the following step. All emission goes through emit(), which seeds
 * the generator before the first draw. The draws share one generator, so changing their number or
 * order in spawnOne() changes the rest of a repeatable run.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {
// Hands each system of a runtime its own seed, the same ones on every run.
struct ParticleSeeds {
    std::uint64_t next = 0;
};

Color lerpColor(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
}  // namespace

void ParticleSystem::onCreate() {
    // A copied system draws its own numbers rather than repeating the original's.
    seeded_ = false;
    particles_.clear();
    emitting_ = false;
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

void ParticleSystem::onFrame() { simulate(time().deltaTime); }

void ParticleSystem::seedIfNeeded() {
    if (seeded_) return;
    std::uint64_t s = seed;
    if (s == 0) {
        auto* seeds = runtime().service<ParticleSeeds>();
        if (!seeds) seeds = &runtime().setService(std::make_shared<ParticleSeeds>());
        // Counts start at 1 in order of first emission. The multiplier is odd, so different counts
        // give different seeds even after the product wraps at 64 bits.
        s = 0x9E3779B97F4A7C15ull * (++seeds->next) + 0x2545F4914F6CDD1Dull;
    }
    rng_.setSeed(s);
    seeded_ = true;
}

void ParticleSystem::play() {
    emitting_ = true;
    cycleTime_ = 0;
    rateCarry_ = 0;
    emit(burstCount);
}

void ParticleSystem::stop(bool clearParticles) {
    emitting_ = false;
    if (clearParticles) particles_.clear();
}

bool ParticleSystem::isPlaying() const { return emitting_ || !particles_.empty(); }

void ParticleSystem::emit(int count) {
    seedIfNeeded();
    // At maxParticles the rest of the request is dropped, not saved for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) spawnOne();
}

void ParticleSystem::spawnOne() {
    const Transform& t = transform();
    const Vec3 up = t.up();
    // An up axis of (0, 1) gives 90 degrees, so a spread of 60 draws directions from 60 to 120.
    const float baseDeg = std::atan2(up.y, up.x) / kDegToRad;
    const float half = spreadAngle * 0.5f;
    const float dirDeg = baseDeg + rng_.range(-half, half);
    const float speed = rng_.range(startSpeed.min, startSpeed.max);
    Particle p;
    p.position = t.position().xy();
    p.velocity = Vec2{std::cos(dirDeg * kDegToRad), std::sin(dirDeg * kDegToRad)} * speed;
    p.rotation = rng_.range(startRotation.min, startRotation.max);
    p.angularVelocity = rng_.range(angularVelocity.min, angularVelocity.max);
    p.size = rng_.range(startSize.min, startSize.max);
    p.lifetime = std::max(1e-4f, rng_.range(startLifetime.min, startLifetime.max));
    p.color = lerpColor(startColorA, startColorB, rng_.value());
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0) return;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!emitting_) return;
    cycleTime_ += dt;
    if (rateOverTime > 0) {
        // The fraction is carried over: at rate 10 and steps of 0.06 s, the first step reaches 0.6
        // and emits none, the second reaches 1.2, emits one and keeps 0.2.
        rateCarry_ += rateOverTime * dt;
        const int n = static_cast<int>(rateCarry_);
        rateCarry_ -= static_cast<float>(n);
        emit(n);
    }
    if (cycleTime_ >= duration) {
        // A long step gives one burst however many cycles it spans: duration 0.1 and time 0.35
        // wrap to 0.05. A zero duration must not enter the loop, which would never end.
        if (looping && duration > 0) {
            while (cycleTime_ >= duration) cycleTime_ -= duration;
            emit(burstCount);
        } else {
            emitting_ = false;
        }
    }
}

}  // namespace engine
