/*
 * Declares the component that times pickups and planets, with its tunable intervals and a shared
 * Instance set by the first one created.
 */
#pragma once
// Decides when the next destroyed enemy leaves a pickup and sends planets down the background.
#include <vector>

#include "level/EnemyWaves.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace engine {
class Camera;
}

namespace nebula {

class LevelController : public engine::Component {
public:
    static engine::Ref<LevelController> Instance;

    std::vector<EnemyWaves> enemyWaves;
    engine::Template powerUp;
    float timeForNewPowerup = 10;
    std::vector<engine::Template> planets;
    float timeBetweenPlanets = 20;
    float planetsSpeed = -1;
    // Planets still to come in the present round; refilled from planets when the last is drawn.
    std::vector<engine::Template> planetsList;
    int a = 0;
    engine::Ref<engine::Camera> mainCamera;
    // True while one pickup is due; InstantiatePowerUp clears it.
    bool isTimed = false;
    engine::Vec3 powerupPosition() const { return {0, 0, 0}; }

    void onCreate() override;
    void onStart() override;

    void InstantiatePowerUp(engine::Vec3 position, float rotation);

private:
    engine::Routine PowerupBonusCreation();
    engine::Routine PlanetsCreation();
};

}  // namespace nebula
