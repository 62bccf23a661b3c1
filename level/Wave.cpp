/*
 * Chooses the wave's picture, spawns its enemies one by one and reports when enough of them are
 * destroyed. onCreate copies the picture sets from the game manager and picks by level number;
 * onStart launches CreateEnemyWave, which in turn starts one MoveEnemyThroughPath routine per
 * enemy, so spawning and flying overlap. Meanwhile onFrame compares noOfEnemiesDestroyed with
 * count and, once reached, sets the manager's spawnNextWave flag and destroys the wave's object.
 */
#include "level/Wave.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/LevelNumbers.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "level/Enemy.h"
#include "level/FollowThePath.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"

namespace nebula {

namespace {
// The chance that each older planet's set replaces the pick.
constexpr float kOlderSetChance = 0.2f;
}  // namespace

// Ten levels share a planet: level 37 gives 37 / 10 = 3, which SelectValidSrptes maps to
// enemiesSet4.
void Wave::onCreate() {
    const int n = PlayerPreference::levelNo();
    // Negative numbers would round towards planet 0; they belong to no planet.
    const int planet = n >= 0 ? n / 10 : -1;
    // The sets must be copied first, because both branches below read them from this object.
    GetAllSprites();
    if (isBoss) {
        // The same picture the level map previews for this level.
        const int boss = bossSpriteIndex(n);
        // With no matching entry the wave keeps the picture it already had, and the error names
        // the planet.
        if (boss >= 0 && static_cast<std::size_t>(boss) < bossSet.size()) {
            enemySelectedSprite = bossSet[static_cast<std::size_t>(boss)];
        } else {
            engine::logError("Boss set has no picture for planet " + std::to_string(planet) + ".");
        }
    } else {
        SelectValidSrptes(planet);
    }
    // Counted on creation, so a wave adds to the total even when the player never finishes it.
    PlayerPreference::AddInt(keys::kTotalWavesFaced, 1);
}

void Wave::onStart() {
    if (speed <= 0 && count > 0) engine::logWarning("Wave speed is not above 0: its enemies stay where they spawn.");
    startRoutine(CreateEnemyWave());
}

void Wave::onFrame() {
    // A wave whose count is 0 passes this test in its first frame and completes without spawning.
    // WaveComplete is set before anything is signalled, so the next wave is requested once even if
    // this method should run again.
    if (WaveComplete || noOfEnemiesDestroyed < count) return;
    WaveComplete = true;
    if (GameManager::instance) {
        GameManager::instance->spawnNextWave = true;
    } else {
        engine::logError("Game manager is not assigned: the next wave cannot be sent.");
    }
    engine::logInfo("Wave complete, destroying wave");
    runtime().destroy(&object());
}

void Wave::GetAllSprites() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        engine::logError("Game manager is not assigned: the wave keeps its own enemy pictures.");
        return;
    }
    enemiesSet1 = gm->enemiesSet1;
    enemiesSet2 = gm->enemiesSet2;
    enemiesSet3 = gm->enemiesSet3;
    enemiesSet4 = gm->enemiesSet4;
    enemiesSet5 = gm->enemiesSet5;
    bossSet = gm->bossSet;
}

// Each planet's own set is the primary one and the sets of the planets before it are the extras.
// Planets run from 0 to 4, so level 50 and above fall to the default, as does -1.
void Wave::SelectValidSrptes(int index) {
    switch (index) {
        case 0:
            enemySelectedSprite = GetRandomSprite(enemiesSet1, {});
            break;
        case 1:
            enemySelectedSprite = GetRandomSprite(enemiesSet2, {&enemiesSet1});
            break;
        case 2:
            enemySelectedSprite = GetRandomSprite(enemiesSet3, {&enemiesSet1, &enemiesSet2});
            break;
        case 3:
            enemySelectedSprite = GetRandomSprite(enemiesSet4, {&enemiesSet1, &enemiesSet2, &enemiesSet3});
            break;
        case 4:
            enemySelectedSprite =
                GetRandomSprite(enemiesSet5, {&enemiesSet1, &enemiesSet2, &enemiesSet3, &enemiesSet4});
            break;
        default:
            break;  // no planet: the wave keeps whatever picture it has
    }
}

// Starts with a pick from the primary set, then gives each older set in turn a 0.2 chance to
// replace it, so the last replacement wins. For planet 2 the own set survives with 0.8 * 0.8 =
// 0.64, enemiesSet2 ends up chosen with 0.2 and enemiesSet1 with 0.2 * 0.8 = 0.16. An empty
// primary set leaves the result null unless an older set replaces it.
engine::SpritePtr Wave::GetRandomSprite(const std::vector<engine::SpritePtr>& primarySet,
                                        const std::vector<const std::vector<engine::SpritePtr>*>& additionalSets) {
    engine::Random& rng = random();
    engine::SpritePtr pick;
    if (primarySet.empty()) {
        engine::logError("Enemy picture set is empty.");
    } else {
        pick = primarySet[static_cast<std::size_t>(rng.range(0, static_cast<int>(primarySet.size())))];
    }
    for (const auto* set : additionalSets) {
        if (rng.value() >= kOlderSetChance) continue;
        if (!set || set->empty()) {
            engine::logError("Enemy picture set is empty.");
            // An empty older set costs nothing but the log line: the current pick stays.
            continue;
        }
        pick = (*set)[static_cast<std::size_t>(rng.range(0, static_cast<int>(set->size())))];
    }
    return pick;
}

engine::Routine Wave::CreateEnemyWave() {
    for (int i = 0; i < count; ++i) {
        // Even-numbered enemies take pathPoints and odd ones pathPoints2, so a wave of two or more
        // needs both paths.
        const auto& path = (i % 2 == 0) ? pathPoints : pathPoints2;
        if (path.empty() || !path[0]) {
            engine::logError(std::string("Wave path ") + (i % 2 == 0 ? "pathPoints" : "pathPoints2") +
                             " has no first waypoint.");
            co_return;
        }
        if (!enemy) {
            engine::logError("Wave enemy template is not assigned.");
            co_return;
        }
        engine::SceneObject* spawned = runtime().instantiate(enemy, path[0]->position(), 0, &object());
        if (!spawned) co_return;
        Enemy* e = spawned->getComponent<Enemy>();
        if (e) {
            e->thisWave = this;
            e->SetDifficulty(isBoss ? 3 : difficulty);
        } else {
            engine::logError("Wave enemy template has no Enemy component.");
        }
        // Enemies queue back from the end of their path, two sharing each step. With five
        // waypoints on both paths, enemies 0 and 1 stop at index 4, enemies 2 and 3 at index 3. A
        // negative result means the enemy is not moved from its spawn point.
        const int stopIndex = static_cast<int>(path.size()) - 1 - i / 2;
        // The routine takes the path by value, so it flies its own list of waypoints even if the
        // wave's lists change later.
        startRoutine(MoveEnemyThroughPath(spawned, path, stopIndex));
        if (e) {
            e->shotChance = shooting.shotChance;
            e->shotTimeMin = shooting.shotTimeMin;
            e->shotTimeMax = shooting.shotTimeMax;
        }
        // Activation comes after the wave link, difficulty and shot settings are written, so
        // whatever the enemy runs on becoming active finds them in place.
        spawned->setActive(true);
        co_await engine::wait(timeBetween);
    }
}

engine::Routine Wave::MoveEnemyThroughPath(engine::Ref<engine::SceneObject> enemy,
                                           std::vector<engine::Ref<engine::Transform>> path, int stopIndex) {
    // Straight legs at constant speed; the curve is only for the editor drawing.
    for (int k = 0; k <= stopIndex && k < static_cast<int>(path.size()); ++k) {
        // The enemy can be destroyed during any wait, so it is tested before each leg and again
        // after each frame.
        if (!enemy) co_return;
        if (!path[static_cast<std::size_t>(k)]) {
            engine::logError("Wave waypoint " + std::to_string(k) + " is missing.");
            co_return;
        }
        const engine::Vec3 start = enemy->transform().position();
        const engine::Vec3 end = path[static_cast<std::size_t>(k)]->position();
        // Seconds for the leg: 6 units at speed 3 take 2. The first leg starts on its own
        // waypoint, so it has zero length and the loop is skipped.
        const float journey = engine::distance(start, end) / speed;
        float elapsed = 0;
        while (elapsed < journey) {
            elapsed += time().deltaTime;
            if (enemy) enemy->transform().setPosition(start + (end - start) * engine::clamp01(elapsed / journey));
            co_await engine::nextFrame();
            if (!enemy) co_return;
        }
        // Landing exactly on the waypoint keeps the overshoot of the last frame from carrying into
        // the next leg.
        enemy->transform().setPosition(end);
    }
}

// Adds a mirrored control point at each end, because a Catmull-Rom segment needs a neighbour on
// both sides. Along one axis, 0, 2, 5 becomes -2, 0, 2, 5, 8. A single point has no direction to
// mirror and is repeated four times instead.
std::vector<engine::Vec3> Wave::CreatePoints(const std::vector<engine::Vec3>& path) {
    const std::size_t n = path.size();
    if (n == 0) return {};
    if (n == 1) return std::vector<engine::Vec3>(4, path[0]);
    std::vector<engine::Vec3> v(n + 2);
    std::copy(path.begin(), path.end(), v.begin() + 1);
    v[0] = v[1] + (v[1] - v[2]);
    v[n + 1] = v[n] + (v[n] - v[n - 1]);
    return v;
}

engine::Vec3 Wave::Interpolate(const std::vector<engine::Vec3>& path, float t) {
    return FollowThePath::Interpolate(path, t);
}

}  // namespace nebula
