// How the frame cost grows with the bullets on screen: 1,000 and 10,000 live player bullets
// (Projectile + DirectMoving + BoxCollider2D, as the drone fires them) among 50 enemies
// (Enemy + BoxCollider2D, tag "Enemy") inside one screen-sized boundary box, contacts on.
// Bullets fly up through the enemies (they are not used up, so the count stays put) and are
// fired again from the bottom once they leave the top, as the boundary would remove them.
// With the second argument 1 the bullets carry the collision filter a level would give them
// (a shot category whose mask leaves out shots), so bullet-bullet pairs are never tested.
// Beside it, the same scene's contacts found by testing every pair, the naive reference.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "bench/AllPairs.h"
#include "level/DirectMoving.h"
#include "level/Enemy.h"
#include "level/Projectile.h"
#include "level/Tags.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Shape2D.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// The game's view: 540 x 960 pixels at 54 pixels a unit.
constexpr float kHalfWidth = 5.0f;
constexpr float kHalfHeight = 8.9f;
constexpr float kBulletSpeed = 18.0f;
const Vec2 kBulletSize{0.2f, 0.5f};
const Vec2 kEnemySize{0.9f, 0.9f};
constexpr int kEnemies = 50;
constexpr std::uint16_t kShotCategory = 2;

// Drops the log lines of a scene made without its art (enemies without pictures or waves).
struct QuietLog {
    engine::LogSink previous = engine::setLogSink([](const engine::LogEntry&) {});
    ~QuietLog() { engine::setLogSink(std::move(previous)); }
};

struct StressScene {
    engine::Runtime runtime{7};
    engine::PhysicsWorld* world = nullptr;
    engine::Template bullet;
    std::vector<engine::SceneObject*> bullets;
    std::mt19937 rng{42};
    std::uniform_real_distribution<float> spreadX{-kHalfWidth, kHalfWidth};

    StressScene(int bulletCount, bool filtered) {
        QuietLog quiet;
        world = &engine::PhysicsWorld::of(runtime);
        auto& boundary = runtime.createObject("Boundary");
        boundary.addComponent<engine::BoxCollider2D>(Vec2{2 * kHalfWidth * 1.5f, 2 * kHalfHeight * 1.5f})
            .setIsTrigger(true);
        for (int i = 0; i < kEnemies; ++i) {
            auto& e = runtime.createObject("Enemy");
            e.tag = std::string(nebula::tags::kEnemy);
            e.transform().setPosition(Vec3{-4.5f + static_cast<float>(i % 10), 2.0f + 1.1f * static_cast<float>(i / 10), 0});
            e.addComponent<engine::BoxCollider2D>(kEnemySize).setIsTrigger(true);
            auto& enemy = e.addComponent<nebula::Enemy>();
            enemy.health = 1 << 30;  // stays for the whole run
            enemy.shotChance = 0;
            enemy.shotTimeMin = enemy.shotTimeMax = 1e9f;
        }
        bullet = engine::makeTemplate("StressBullet", [filtered](engine::SceneObject& o) {
            o.tag = std::string(nebula::tags::kProjectile);
            auto& box = o.addComponent<engine::BoxCollider2D>(kBulletSize);
            box.setIsTrigger(true);
            if (filtered) box.setCollisionFilter(kShotCategory, static_cast<std::uint16_t>(~kShotCategory));
            auto& p = o.addComponent<nebula::Projectile>();
            p.damage = 1;
            p.destroyedByCollision = false;
            o.addComponent<nebula::DirectMoving>().speed = kBulletSpeed;
        });
        std::uniform_real_distribution<float> spreadY(-kHalfHeight, kHalfHeight);
        for (int i = 0; i < bulletCount; ++i)
            bullets.push_back(runtime.instantiate(bullet, Vec3{spreadX(rng), spreadY(rng), 0}, 0));
        runtime.step();  // every component started, every contact open
    }

    // One game frame: bullets past the top are removed and fired again from the bottom.
    void frame() {
        for (auto& b : bullets) {
            if (b->transform().localPosition().y <= kHalfHeight) continue;
            runtime.destroy(b);
            b = runtime.instantiate(bullet, Vec3{spreadX(rng), -kHalfHeight, 0}, 0);
        }
        runtime.step();
    }
};

void BM_StressFrame(benchmark::State& state) {
    StressScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) scene.frame();
    state.counters["objects"] = static_cast<double>(scene.runtime.objectCount());
    state.counters["contacts"] = static_cast<double>(scene.world->contactCount());
    state.counters["candidates"] = static_cast<double>(scene.world->stats().candidatePairs);
    state.counters["enters"] = static_cast<double>(scene.world->stats().enters);
    state.counters["leaves"] = static_cast<double>(scene.world->stats().leaves);
}
BENCHMARK(BM_StressFrame)->ArgsProduct({{1000, 10000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The same moving scene with its contacts found by testing every pair of shapes and comparing
// with the last frame, without objects or handlers: what the contacts alone would cost the
// naive way.
void BM_StressAllPairs(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> x(-kHalfWidth, kHalfWidth), y(-kHalfHeight, kHalfHeight);
    std::vector<engine::Shape2D> shapes;
    shapes.push_back(engine::Shape2D::box({0, 0}, {kHalfWidth * 1.5f, kHalfHeight * 1.5f}));
    for (int i = 0; i < kEnemies; ++i)
        shapes.push_back(engine::Shape2D::box({-4.5f + static_cast<float>(i % 10), 2.0f + 1.1f * static_cast<float>(i / 10)},
                                              kEnemySize * 0.5f));
    const std::size_t firstBullet = shapes.size();
    for (int i = 0; i < count; ++i) shapes.push_back(engine::Shape2D::box({x(rng), y(rng)}, kBulletSize * 0.5f));
    benchref::AllPairs reference;
    constexpr float kStep = kBulletSpeed / 60.0f;
    for (auto _ : state) {
        for (std::size_t i = firstBullet; i < shapes.size(); ++i) {
            shapes[i].center.y += kStep;
            if (shapes[i].center.y > kHalfHeight) shapes[i].center = {x(rng), -kHalfHeight};
        }
        reference.step(shapes);
        benchmark::DoNotOptimize(reference.changes());
    }
    state.counters["contacts"] = static_cast<double>(reference.touching());
}
BENCHMARK(BM_StressAllPairs)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
