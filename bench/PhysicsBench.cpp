// Cost of one 1/60 s contacts frame: our layer beside a plain all-pairs loop and Box2D 2.4.1,
// on the same moving scene. Bullets (0.2 x 0.5) fly up and down, enemies (1 x 1) sway, and one
// screen-sized boundary box holds them all, as in a level. The field is 10 x 18 units at 200
// shapes and grows with the count so the density stays that of a busy level.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "bench/AllPairs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/BroadPhaseGrid.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Shape2D.h"

#ifdef NEBULA_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace {

using engine::Vec2;

// Shared by the scene's own motion and by Box2D's Step. At 12 units a second a bullet moves 12 /
// 60 = 0.2 units per frame.
constexpr float kFrame = 1.0f / 60.0f;

// The moving scene, independent of any physics layer.
struct Scene {
    // Position is the centre and size the full width and height, so code that needs half extents
    // or corners multiplies size by 0.5.
    struct Item {
        Vec2 position;
        Vec2 velocity;
        Vec2 size;
    };
    std::vector<Item> items;
    Vec2 field;

    // The fixed seed gives the same starting scene for a given count, so every layer is measured
    // on the same shapes. The area grows in step with the count: 1000 shapes give grow = sqrt(5),
    // about 2.24, and a field of about 22.4 x 40.2, still roughly 1.1 shapes per square unit.
    explicit Scene(int count) {
        const float grow = std::sqrt(static_cast<float>(count) / 200.0f);
        field = {10 * grow, 18 * grow};
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> x(0, field.x), y(0, field.y), unit(0, 1);
        for (int i = 0; i < count; ++i) {
            Item it;
            it.position = {x(rng), y(rng)};
            // Every fourth item is an enemy, so 200 shapes are 50 enemies and 150 bullets.
            if (i % 4 == 0) {  // an enemy swaying sideways
                it.size = {1, 1};
                it.velocity = {unit(rng) < 0.5f ? -1.5f : 1.5f, 0};
            } else {  // a bullet, the player's going up, the enemies' coming down
                it.size = {0.2f, 0.5f};
                it.velocity = {0, unit(rng) < 0.7f ? 12.0f : -6.0f};
            }
            items.push_back(it);
        }
    }
    // Moves everything by one frame, turning back at the field's edges (no jumps).
    void advance() {
        for (Item& it : items) {
            it.position += it.velocity * kFrame;
            // The position is not clamped: an item may end a frame up to one step outside (0.2
            // units for a fast bullet), and the reversed velocity carries it back on the next.
            if (it.position.x < 0 || it.position.x > field.x) it.velocity.x = -it.velocity.x;
            if (it.position.y < 0 || it.position.y > field.y) it.velocity.y = -it.velocity.y;
        }
    }
    Vec2 boundaryCenter() const { return field * 0.5f; }
    // One and a half times the field leaves a quarter of its width and height free on each side,
    // 2.5 x 4.5 units at 200 shapes. Items that overshoot the edge therefore stay inside the box,
    // and each adds one lasting contact with it.
    Vec2 boundarySize() const { return field * 1.5f; }
};

// ---------------------------------------------------------------- our layer

struct OurWorld {
    engine::Runtime runtime{1};
    engine::PhysicsWorld* world = nullptr;
    // One entry per scene item in the same order, which frame() relies on. The boundary is left
    // out because it never moves.
    std::vector<engine::Transform*> transforms;

    OurWorld(const Scene& scene, float cellSize) {
        world = &engine::PhysicsWorld::of(runtime);
        // Zero means keep the world's default cell size.
        if (cellSize > 0) world->setCellSize(cellSize);
        auto& boundary = runtime.createObject("boundary");
        boundary.transform().setPosition(scene.boundaryCenter());
        // The collider takes the full size, while Shape2D::box further down takes half extents.
        boundary.addComponent<engine::BoxCollider2D>(scene.boundarySize());
        for (const auto& it : scene.items) {
            auto& o = runtime.createObject("shape");
            o.transform().setPosition(it.position);
            o.addComponent<engine::BoxCollider2D>(it.size);
            transforms.push_back(&o.transform());
        }
        // Opens the initial contacts before timing starts, so the loop measures frames that mostly
        // carry contacts over.
        world->step(runtime);
    }
    void frame(const Scene& scene) {
        for (std::size_t i = 0; i < transforms.size(); ++i) transforms[i]->setPosition(scene.items[i].position);
        // Steps the physics world alone, not the whole runtime, so other per-frame work stays out
        // of the figure.
        world->step(runtime);
    }
};

void runOurs(benchmark::State& state, float cellSize) {
    Scene scene(static_cast<int>(state.range(0)));
    OurWorld ours(scene, cellSize);
    for (auto _ : state) {
        // Moving the scene is timed too, but the other benchmarks here also do it once per
        // iteration, so the comparison stays even.
        scene.advance();
        ours.frame(scene);
    }
    // Both counters describe the last frame only. The library chooses the iteration count, so
    // another layer may stop at a different frame and report a slightly different number.
    state.counters["contacts"] = static_cast<double>(ours.world->contactCount());
    state.counters["candidates"] = static_cast<double>(ours.world->stats().candidatePairs);
}

void BM_OurLayer(benchmark::State& state) { runOurs(state, 0); }

// Cell size in hundredths of a unit as the second argument: how the default was chosen.
void BM_OurLayerCell(benchmark::State& state) { runOurs(state, static_cast<float>(state.range(1)) / 100.0f); }

// ---------------------------------------------------------------- plain all-pairs loop

void BM_AllPairs(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    std::vector<engine::Shape2D> shapes;
    benchref::AllPairs reference;
    for (auto _ : state) {
        scene.advance();
        // Refilled in the same order each frame, boundary first, so an index stands for the same
        // shape from one step to the next.
        shapes.clear();
        shapes.push_back(engine::Shape2D::box(scene.boundaryCenter(), scene.boundarySize() * 0.5f));
        for (const auto& it : scene.items) shapes.push_back(engine::Shape2D::box(it.position, it.size * 0.5f));
        reference.step(shapes);
        benchmark::DoNotOptimize(reference.changes());
    }
    state.counters["contacts"] = static_cast<double>(reference.touching());
}

// ---------------------------------------------------------------- broad phases alone

// The same moving bounds through the grid and through a sort-and-sweep on x that keeps its
// order from frame to frame (insertion sort), to choose between the two.
void BM_BroadGrid(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    engine::BroadPhaseGrid grid;
    long long pairs = 0;
    for (auto _ : state) {
        scene.advance();
        grid.clear();
        for (std::uint32_t i = 0; i < scene.items.size(); ++i) {
            const auto& it = scene.items[i];
            grid.add(i, {it.position - it.size * 0.5f, it.position + it.size * 0.5f});
        }
        grid.build();
        // The boundary is not added here or in the sort-and-sweep, so both broad phases handle
        // just the moving items. The running total gives the callback a result that must be
        // computed.
        grid.forEachPair([&](std::uint32_t, std::uint32_t) { ++pairs; });
    }
    benchmark::DoNotOptimize(pairs);
}

void BM_BroadSortAndSweep(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    std::vector<engine::Bounds2D> bounds(scene.items.size());
    std::vector<std::uint32_t> order(scene.items.size());
    // Set up once outside the loop, so each frame starts from the previous frame's order. Only
    // enemies move in x, by 0.025 units a frame, so few entries need shifting after the first
    // sort.
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    long long pairs = 0;
    for (auto _ : state) {
        scene.advance();
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            const auto& it = scene.items[i];
            bounds[i] = {it.position - it.size * 0.5f, it.position + it.size * 0.5f};
        }
        for (std::size_t i = 1; i < order.size(); ++i) {
            const std::uint32_t v = order[i];
            std::size_t j = i;
            // Shifts entries with a larger left edge one place right until v fits. The strict
            // comparison leaves equal edges in their existing order.
            while (j > 0 && bounds[order[j - 1]].min.x > bounds[v].min.x) {
                order[j] = order[j - 1];
                --j;
            }
            order[j] = v;
        }
        for (std::size_t i = 0; i < order.size(); ++i) {
            const auto& a = bounds[order[i]];
            // Sorted left edges let the scan stop at the first box starting beyond a's right edge.
            // A bullet at x = 3 ends at 3.1: an enemy at 3.5 starts at 3.0 and is tested, one at 4
            // starts at 3.5 and ends the scan. Starting at i + 1 visits each pair once, and
            // overlap() still has to check y.
            for (std::size_t j = i + 1; j < order.size() && bounds[order[j]].min.x <= a.max.x; ++j)
                if (engine::BroadPhaseGrid::overlap(a, bounds[order[j]])) ++pairs;
        }
    }
    benchmark::DoNotOptimize(pairs);
}

// ---------------------------------------------------------------- Box2D

#ifdef NEBULA_HAVE_BOX2D
struct CountContacts : b2ContactListener {
    long long begins = 0, ends = 0;
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
};

void BM_Box2D(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    b2World world(b2Vec2(0, 0));
    CountContacts listener;
    world.SetContactListener(&listener);
    auto makeBody = [&](Vec2 at, Vec2 size) {
        b2BodyDef def;
        // Box2D makes no contact between two bodies unless at least one is dynamic, so everything
        // is dynamic here.
        def.type = b2_dynamicBody;
        def.position.Set(at.x, at.y);
        def.gravityScale = 0;
        b2Body* body = world.CreateBody(&def);
        b2PolygonShape box;
        // SetAsBox takes half extents. CreateFixture copies the shape, so this local one may go
        // out of scope.
        box.SetAsBox(size.x * 0.5f, size.y * 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &box;
        // Sensors report overlaps without a collision response, so overlapping shapes are not
        // pushed apart and positions come from the scene alone.
        fixture.isSensor = true;
        fixture.density = 1;
        body->CreateFixture(&fixture);
        return body;
    };
    b2Body* boundary = makeBody(scene.boundaryCenter(), scene.boundarySize());
    std::vector<b2Body*> bodies;
    for (const auto& it : scene.items) bodies.push_back(makeBody(it.position, it.size));
    // Creates the first contacts outside the timed loop, as the OurWorld constructor does. The 8
    // and 3 are the solver's velocity and position iterations.
    world.Step(kFrame, 8, 3);
    for (auto _ : state) {
        scene.advance();
        boundary->SetTransform(b2Vec2(scene.boundaryCenter().x, scene.boundaryCenter().y), 0);
        for (std::size_t i = 0; i < bodies.size(); ++i)
            bodies[i]->SetTransform(b2Vec2(scene.items[i].position.x, scene.items[i].position.y), 0);
        world.Step(kFrame, 8, 3);
    }
    long long touching = 0;
    // The list also holds pairs whose enlarged broad-phase boxes overlap while the shapes do not,
    // so only touching ones are counted.
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) touching += c->IsTouching();
    state.counters["contacts"] = static_cast<double>(touching);
}
BENCHMARK(BM_Box2D)->Arg(100)->Arg(200)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

BENCHMARK(BM_OurLayer)->Arg(100)->Arg(200)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllPairs)->Arg(100)->Arg(200)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BroadGrid)->Arg(200)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BroadSortAndSweep)->Arg(200)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OurLayerCell)
    ->ArgsProduct({{200, 1000}, {60, 125, 200, 300}})
    ->Unit(benchmark::kMicrosecond);
