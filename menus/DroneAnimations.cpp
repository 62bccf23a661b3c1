#include "menus/DroneAnimations.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace nebula {

void DroneAnimations::onStart() { entrance_ = startRoutine(Entrance()); }

engine::Routine DroneAnimations::Entrance() {
    engine::Transform& drone = transform();
    const engine::Vec3 p0 = drone.position();

    // Stunt: spin about its own axis and wobble along its own up, once per frame.
    float t = 0;
    while (t < kStuntSeconds) {
        drone.setLocalRotation(drone.localRotation() + stuntRotationSpeed * time().deltaTime);
        const auto wobble = static_cast<float>(std::sin(time().time * stuntTranslationSpeed)) * kWobbleStep;
        drone.translate(drone.up() * wobble);
        t += time().deltaTime;
        co_await engine::nextFrame();
    }

    if (!targetPosition) {
        engine::logError(object().name + " has no target to fly to.");
        co_return;
    }
    if (!lookPosition) engine::logError(object().name + " has no point to face; it flies without turning.");

    // Flight: from where it started (not where the stunt left it) onto the target, which
    // may move meanwhile.
    t = 0;
    while (t < kFlightSeconds) {
        if (!targetPosition) co_return;
        const engine::Vec3 target = targetPosition->position();
        const engine::Vec3 at = p0 + (target - p0) * std::clamp(t / kFlightSeconds, 0.0f, 1.0f);
        drone.setPosition(at);
        if (lookPosition) {
            const engine::Vec3 look = lookPosition->position();
            drone.setRotation(std::atan2(look.y - at.y, look.x - at.x) * kRadToDeg);
        }
        t += time().deltaTime;
        co_await engine::nextFrame();
    }
    if (targetPosition) drone.setPosition(targetPosition->position());
}

}  // namespace nebula
