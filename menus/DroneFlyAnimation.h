#pragma once
// Bobs a picture on a screen up and down forever: up by `distance`, back down, one half
// every `duration` seconds with in-out easing (the level map's boss previews, menu drones).
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class RectTransform;
}

namespace nebula {

class DroneFlyAnimation : public engine::Component {
public:
    static constexpr float kDefaultDistance = 100;
    static constexpr float kDefaultDuration = 1;

    float distance = kDefaultDistance;  // anchored-position units
    float duration = kDefaultDuration;  // seconds for one half of the bob
    engine::Ref<engine::RectTransform> rectTransform;

    DroneFlyAnimation() = default;
    // For code that adds the bob at run time: the settings are in place before it starts.
    DroneFlyAnimation(float bobDistance, float halfDuration) : distance(bobDistance), duration(halfDuration) {}

    void onCreate() override;

    void FlyAnimationUp();
    void FlyAnimationDown();

private:
    // Tweens from the present height by `delta`, then runs `next`.
    void Step(float delta, void (DroneFlyAnimation::*next)());
};

}  // namespace nebula
