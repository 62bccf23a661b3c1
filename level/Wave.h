/*
 * Keeps a wave's scene settings, picture sets and progress together in one component. The settings
 * are read while spawning: each enemy gets its path, difficulty and shooting values from here.
 * Progress comes back through noOfEnemiesDestroyed, which the frame check compares with count.
 */
#pragma once
// One wave of enemies: picks their picture, spawns them along two paths into formation and
// tells the level flow when every enemy is destroyed.
#include <vector>

#include "level/Shooting.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"
#include "platform/render/Texture.h"

namespace nebula {

class Wave : public engine::Component {
public:
    engine::Template enemy;
    // Passed to each enemy of an ordinary wave; a boss wave passes 3 instead.
    int difficulty = 0;
    int count = 0;
    // Nothing in this class raises it; the wave completes when it reaches count.
    int noOfEnemiesDestroyed = 0;
    // World units per second along the path; it divides the leg length, so it must be above 0 for
    // enemies to fly.
    float speed = 0;
    // Seconds between two spawns.
    float timeBetween = 0;
    std::vector<engine::Ref<engine::Transform>> pathPoints;
    std::vector<engine::Ref<engine::Transform>> pathPoints2;
    bool rotationByPath = false;
    bool Loop = false;
    engine::Color pathColor{1, 0.92156863f, 0.015686275f, 1};
    Shooting shooting;
    bool testMode = false;
    // Keeps its earlier value when no planet or boss picture fits the level.
    engine::SpritePtr enemySelectedSprite;
    bool WaveComplete = false;
    std::vector<engine::SpritePtr> enemiesSet1;
    std::vector<engine::SpritePtr> enemiesSet2;
    std::vector<engine::SpritePtr> enemiesSet3;
    std::vector<engine::SpritePtr> enemiesSet4;
    std::vector<engine::SpritePtr> enemiesSet5;
    bool isBoss = false;
    std::vector<engine::SpritePtr> bossSet;
    engine::Template bossPrefab;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void GetAllSprites();
    void SelectValidSrptes(int index);
    engine::SpritePtr GetRandomSprite(const std::vector<engine::SpritePtr>& primarySet,
                                      const std::vector<const std::vector<engine::SpritePtr>*>& additionalSets);
    engine::Routine CreateEnemyWave();
    engine::Routine MoveEnemyThroughPath(engine::Ref<engine::SceneObject> enemy,
                                         std::vector<engine::Ref<engine::Transform>> path, int stopIndex);

    // The editor's curve through the waypoints (a uniform Catmull-Rom spline).
    static std::vector<engine::Vec3> CreatePoints(const std::vector<engine::Vec3>& path);
    static engine::Vec3 Interpolate(const std::vector<engine::Vec3>& path, float t);
};

}  // namespace nebula
