#include "platform/render/MotionHistory.h"

#include <algorithm>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace engine {

Pose blendPose(const Pose& from, const Pose& to, float alpha) {
    const float t = clamp01(alpha);
    float turn = std::fmod(to.rotation - from.rotation, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return {from.position + (to.position - from.position) * t, from.rotation + turn * t};
}

bool isJump(const Pose& from, const Pose& to, float limit) {
    return (to.position - from.position).lengthSquared() > limit * limit;
}

Pose particlePose(const Particle& p, float delta, float alpha) {
    // Born during the step (or no time passed): where it is. The small slack absorbs the sum
    // of one step's ages.
    if (delta <= 0 || p.age + 1e-6f < delta) return {p.position, p.rotation};
    const float back = (1 - clamp01(alpha)) * delta;
    // The step moved it by its new velocity, so this is exactly on its path.
    return {p.position - p.velocity * back, p.rotation - p.angularVelocity * back};
}

void MotionHistory::capture(Runtime& runtime) {
    samples_.clear();
    for (const auto& obj : runtime.objects()) {
        if (!obj->alive() || !obj->activeInHierarchy()) continue;
        for (const auto& comp : obj->components()) {
            const auto* sr = detail::componentCast<const SpriteRenderer>(comp.get());
            if (!sr || !sr->enabled() || !sr->sprite) continue;
            const Transform& t = sr->transform();
            samples_.push_back({sr, sr->enableSerial(), {t.position().xy(), t.rotation()}});
        }
    }
    std::sort(samples_.begin(), samples_.end(),
              [](const Sample& a, const Sample& b) { return std::less<const SpriteRenderer*>()(a.sprite, b.sprite); });
}

bool MotionHistory::previous(const SpriteRenderer& sprite, Pose& out) const {
    const auto it = std::lower_bound(
        samples_.begin(), samples_.end(), &sprite,
        [](const Sample& s, const SpriteRenderer* key) { return std::less<const SpriteRenderer*>()(s.sprite, key); });
    // The serial tells a renderer switched off and on, or a new one at a freed address.
    if (it == samples_.end() || it->sprite != &sprite || it->serial != sprite.enableSerial()) return false;
    out = it->pose;
    return true;
}

}  // namespace engine
