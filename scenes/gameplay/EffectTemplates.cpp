/*
 * Builds recipes for short-lived effects, and fits ships with their particle emitters.
 * makeEffectTemplates feeds the tuning constants and colours to two helpers, and each resulting
 * template wraps a function that fits out an object when the template is used. An explosion
 * combines a flipbook, a spark burst and a sound, while a plain spark is a burst alone; both carry
 * a VisualEffect that limits their life. addMuzzleFlash and addThruster work at once on an
 * existing object and add no such limit. Pictures and sounds are looked up through the object's
 * own runtime.
 */
#include "scenes/gameplay/EffectTemplates.h"

#include <string>

#include "level/VisualEffect.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Animation.h"
#include "platform/render/AnimationClip.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/shared/GameAssets.h"

namespace nebula {

namespace {

using engine::Color;

// Tuning of every effect in one place.
struct ExplosionLook {
    const char* name;
    float scale;        // of the flipbook picture
    float seconds;      // flipbook length
    float lifetime;     // before the object removes itself
    int sparks;
    engine::FloatRange sparkSpeed;
    const char* sound;
    float volume;
};
// In all three looks the lifetime outlasts both the flipbook and the longest spark life of 0.6 s:
// here 0.9 against 0.5 and 0.6. Keep that margin when retuning, or the object goes while it can
// still be seen.
constexpr ExplosionLook kExplosion{"Explosion", 1.0f, 0.5f, 0.9f, 18, {1.5f, 4.0f}, "explosion", 0.55f};
constexpr ExplosionLook kBigExplosion{"BigExplosion", 2.6f, 0.9f, 1.6f, 60, {2.0f, 7.0f}, "boss_explosion", 0.9f};
constexpr ExplosionLook kBombBlast{"BombBlast", 1.6f, 0.55f, 1.0f, 40, {3.0f, 8.0f}, "bomb", 0.8f};
constexpr int kEffectSorting = 40;  // above ships and bullets
constexpr int kFlashSorting = 25;
constexpr int kThrusterSorting = 19;  // just under the drone

// Spaces the frames evenly, so the last one also gets a full share before the clip ends: 10 frames
// over 0.5 s would start at 0, 0.05 and so on up to 0.45. With no frames the loop body is skipped,
// so the division by the count is not reached and the clip has no pictures.
engine::AnimationClipPtr flipbook(engine::Runtime& rt, float seconds) {
    engine::AnimationClip clip;
    clip.name = "flipbook";
    clip.length = seconds;
    const auto frames = GameAssets::of(rt).spriteSeries("explosion_");
    for (std::size_t i = 0; i < frames.size(); ++i)
        clip.spriteFrames.push_back({seconds * static_cast<float>(i) / static_cast<float>(frames.size()), frames[i]});
    return engine::makeClip(std::move(clip));
}

void addSound(engine::SceneObject& o, const char* clip, float volume) {
    auto& source = o.addComponent<engine::AudioSource>();
    source.clip = GameAssets::of(o.runtime()).clip(clip);
    source.volume = volume;
    source.playOnAwake = true;
}

// The look and colours are captured by value because the function can run long after this call has
// returned. The look's text pointers stay valid since they point at string literals.
engine::Template explosionTemplate(const ExplosionLook& look, Color sparkA, Color sparkB) {
    return engine::makeTemplate(look.name, [look, sparkA, sparkB](engine::SceneObject& o) {
        engine::Runtime& rt = o.runtime();
        o.transform().setLocalScale({look.scale, look.scale, 1});
        // No sprite is set on the renderer here; the pictures come from the flipbook clip added
        // below.
        auto& sprite = o.addComponent<engine::SpriteRenderer>();
        sprite.sortingOrder = kEffectSorting;
        sprite.additive = true;
        auto& animation = o.addComponent<engine::Animation>();
        animation.addClip(flipbook(rt, look.seconds));
        auto& sparks = o.addComponent<engine::ParticleSystem>();
        sparks.sprite = GameAssets::of(rt).sprite("spark");
        sparks.burstCount = look.sparks;
        sparks.startSpeed = look.sparkSpeed;
        sparks.startLifetime = {0.25f, 0.6f};
        sparks.startSize = {0.12f, 0.3f};
        sparks.startColorA = sparkA;
        sparks.startColorB = sparkB;
        sparks.endSizeFactor = 0.3f;
        // One step above the flipbook, 41 against 40, so the sparks show over its picture.
        sparks.sortingOrder = kEffectSorting + 1;
        addSound(o, look.sound, look.volume);
        o.addComponent<VisualEffect>().destructionTime = look.lifetime;
    });
}

// The lifetime passed in has to exceed the longest particle life set here, 0.3 s, or the burst is
// cut short; the callers below pass 0.35 and 0.4.
engine::Template sparkTemplate(const char* name, int count, Color a, Color b, float lifetime) {
    return engine::makeTemplate(name, [count, a, b, lifetime](engine::SceneObject& o) {
        auto& sparks = o.addComponent<engine::ParticleSystem>();
        sparks.sprite = GameAssets::of(o.runtime()).sprite("spark");
        sparks.burstCount = count;
        sparks.startSpeed = {1.0f, 3.0f};
        sparks.startLifetime = {0.12f, 0.3f};
        sparks.startSize = {0.12f, 0.26f};
        sparks.startColorA = a;
        sparks.startColorB = b;
        sparks.sortingOrder = kEffectSorting;
        o.addComponent<VisualEffect>().destructionTime = lifetime;
    });
}

}  // namespace

EffectTemplates makeEffectTemplates() {
    EffectTemplates t;
    t.explosion = explosionTemplate(kExplosion, Color{1, 0.85f, 0.4f}, Color{1, 0.4f, 0.15f});
    t.bigExplosion = explosionTemplate(kBigExplosion, Color{1, 0.9f, 0.5f}, Color{1, 0.3f, 0.6f});
    t.bombBlast = explosionTemplate(kBombBlast, Color{1, 0.95f, 0.6f}, Color{1, 0.55f, 0.1f});
    t.hitSpark = sparkTemplate("HitSpark", 6, Color{1, 1, 0.8f}, Color{1, 0.7f, 0.3f}, 0.35f);
    t.electricSpark = sparkTemplate("ElectricSpark", 12, Color{0.6f, 0.95f, 1}, Color{0.8f, 0.6f, 1}, 0.4f);
    return t;
}

void addMuzzleFlash(engine::SceneObject& mount) {
    auto& flash = mount.addComponent<engine::ParticleSystem>();
    flash.sprite = GameAssets::of(mount.runtime()).sprite("muzzle_flash");
    // Without this the mount would flash as soon as it appears, before a shot is fired.
    flash.playOnAwake = false;
    flash.burstCount = 2;
    flash.startLifetime = {0.05f, 0.09f};
    flash.startSpeed = {0.3f, 0.8f};
    flash.startSize = {0.22f, 0.32f};
    flash.startRotation = {0, 0};
    flash.spreadAngle = 15;
    flash.endSizeFactor = 0.5f;
    flash.sortingOrder = kFlashSorting;
}

// The glow gets a child object so that it travels with the drone while its half turn leaves the
// drone's own rotation alone. The position is local to the drone.
void addThruster(engine::SceneObject& drone, engine::Vec3 at, float size) {
    auto& glow = drone.runtime().createObject("Thruster", &drone);
    glow.transform().setLocalPosition(at);
    glow.transform().setLocalRotation(180);  // particles leave along the object's up axis: backwards
    auto& p = glow.addComponent<engine::ParticleSystem>();
    p.sprite = GameAssets::of(drone.runtime()).sprite("spark");
    p.looping = true;
    p.duration = 1;
    p.burstCount = 0;
    // With the burst at 0, this rate alone feeds the glow: 40 a second, each living 0.12 to 0.25
    // s, keeps roughly 5 to 10 particles alive.
    p.rateOverTime = 40;
    p.startLifetime = {0.12f, 0.25f};
    p.startSpeed = {2.0f, 3.5f};
    // The size given is the largest start size; 0.5 gives particles from 0.3 to 0.5.
    p.startSize = {size * 0.6f, size};
    p.spreadAngle = 18;
    p.startColorA = Color{0.45f, 0.85f, 1, 0.9f};
    p.startColorB = Color{1, 0.6f, 0.25f, 0.8f};
    p.endSizeFactor = 0.2f;
    p.sortingOrder = kThrusterSorting;
}

}  // namespace nebula
