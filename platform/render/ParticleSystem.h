#pragma once
// Short bursts of sparks (muzzle flashes, explosions): particles live in world space and are
// simulated in scene time, from the system's own seeded generator so runs repeat exactly.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Random.h"
#include "platform/render/Texture.h"

namespace engine {

struct FloatRange {
    float min = 0, max = 0;
};

struct Particle {
    Vec2 position;  // world
    Vec2 velocity;  // world units per second
    float rotation = 0;  // degrees
    float angularVelocity = 0;
    float size = 0.1f;   // world units, the side of the square
    float age = 0;
    float lifetime = 1;
    Color color = Color::white();
    // 0 when born, 1 when it dies.
    float lifeFraction() const { return lifetime > 0 ? age / lifetime : 1; }
};

class ParticleSystem : public Component {
public:
    // --- settings (scene data) ---
    SpritePtr sprite;  // empty: solid squares
    bool additive = true;
    bool playOnAwake = true;  // play when enabled
    bool looping = false;
    float duration = 0.1f;     // seconds of one emission cycle
    float rateOverTime = 0;    // extra particles per second while emitting
    int burstCount = 20;       // particles at the start of each cycle
    FloatRange startLifetime{0.3f, 0.6f};
    FloatRange startSpeed{1, 3};
    FloatRange startSize{0.1f, 0.25f};
    FloatRange startRotation{0, 360};
    FloatRange angularVelocity{0, 0};
    Color startColorA = Color::white();  // each particle picks a colour between the two
    Color startColorB = Color::white();
    float endAlpha = 0;        // alpha factor reached at the end of life
    float endSizeFactor = 1;   // size factor reached at the end of life
    float spreadAngle = 360;   // degrees of the cone around the object's up axis
    float gravity = 0;         // world units per second squared, downward
    int maxParticles = 500;
    int sortingOrder = 0;
    std::uint64_t seed = 0;    // 0: one is picked per system, still the same on every run

    // --- control ---
    void play();   // starts a cycle (emits the burst now)
    void stop(bool clearParticles = false);  // no more emission; live particles run out
    bool isPlaying() const;   // emitting, or particles still alive
    bool isEmitting() const { return emitting_; }
    void emit(int count);     // extra particles now, whether playing or not
    void clear() { particles_.clear(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances the particles; the engine calls it through onFrame with the scaled frame time.
    void simulate(float dt);

    void onCreate() override;
    void onEnable() override;
    void onFrame() override;

private:
    void seedIfNeeded();
    void spawnOne();

    std::vector<Particle> particles_;
    Random rng_{1};
    bool seeded_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float rateCarry_ = 0;
};

}  // namespace engine
