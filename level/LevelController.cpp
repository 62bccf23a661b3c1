/*
 * Runs two endless routines from onStart: one raises isTimed at each interval, the other sends
 * planets in random order. InstantiatePowerUp uses up the flag when a caller supplies a position.
 */
#include "level/LevelController.h"

#include "level/DirectMoving.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"

namespace nebula {

engine::Ref<LevelController> LevelController::Instance;

void LevelController::onCreate() {
    if (!Instance) Instance = this;
}

void LevelController::onStart() {
    mainCamera = engine::Camera::main();
    startRoutine(PowerupBonusCreation());
    startRoutine(PlanetsCreation());
}

engine::Routine LevelController::PowerupBonusCreation() {
    for (;;) {
        co_await engine::wait(timeForNewPowerup);
        isTimed = true;
    }
}

// isTimed is a flag, not a count: at the default 10 seconds, half a minute without a call still
// leaves one pickup.
void LevelController::InstantiatePowerUp(engine::Vec3 position, float rotation) {
    if (!isTimed) return;
    isTimed = false;
    runtime().instantiate(powerUp, position, rotation);
}

engine::Routine LevelController::PlanetsCreation() {
    planetsList = planets;
    co_await engine::wait(10);
    if (planets.empty()) {
        engine::logWarning("No planet templates; no planets pass.");
        co_return;
    }
    for (;;) {
        const int index = random().range(0, static_cast<int>(planetsList.size()));
        const engine::Template tmpl = planetsList[static_cast<std::size_t>(index)];
        engine::SceneObject* planet = runtime().instantiate(tmpl);
        // Removing the drawn planet and refilling only an empty list sends each entry once per
        // round: of three, none returns within a round before the others have passed.
        planetsList.erase(planetsList.begin() + index);
        if (planetsList.empty()) planetsList = planets;
        if (planet) {
            if (auto* mover = planet->getComponent<DirectMoving>()) {
                mover->speed = planetsSpeed;
            } else {
                engine::logError("Planet " + planet->name + " has no mover.");
            }
        }
        co_await engine::wait(timeBetweenPlanets);
    }
}

}  // namespace nebula
