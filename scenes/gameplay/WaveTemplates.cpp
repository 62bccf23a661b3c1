#include "scenes/gameplay/WaveTemplates.h"

#include "level/Wave.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

namespace {

using V = engine::Vec3;

// Mirrors a path left to right.
std::vector<V> mirrored(const std::vector<V>& path) {
    std::vector<V> out;
    for (const V& p : path) out.push_back({-p.x, p.y, p.z});
    return out;
}

// Enemies appear at the top edge, behind the HUD strip, and fly to their places; a path's
// last waypoints are the formation (the 1st and 2nd enemy fly to the very last, the 3rd and
// 4th stop one earlier, and so on), so formations stay within |x| <= 3.4 to sway on screen.
// clang-format off
std::vector<WaveSetup> buildSetups() {
    std::vector<WaveSetup> s;
    // Two short rows closing in from the corners.
    const std::vector<V> rowsA{{-4.2f, 8.4f}, {-3.6f, 6.6f}, {-2.7f, 5.2f}, {-1.7f, 5.2f}, {-0.7f, 5.2f}};
    s.push_back({"RowsWave", 6, 6.0f, 0.45f, {20, 1.5f, 4.5f}, rowsA, mirrored(rowsA)});
    // Down the sides, then up into two columns.
    const std::vector<V> pincerA{{-4.6f, 8.4f}, {-4.4f, 1.6f}, {-2.6f, 3.0f}, {-2.6f, 4.0f}, {-2.6f, 5.0f}, {-2.6f, 6.0f}};
    s.push_back({"PincerWave", 8, 7.0f, 0.4f, {25, 1.0f, 4.0f}, pincerA, mirrored(pincerA)});
    // A loop round the screen into a ring; the two paths wind opposite ways.
    const std::vector<V> spiralA{{-0.4f, 8.4f}, {2.9f, 6.4f}, {2.2f, 2.3f}, {-1.8f, 2.0f}, {-3.0f, 4.8f},
                                 {0.0f, 6.6f}, {-1.41f, 6.01f}, {-2.0f, 4.6f}, {-1.41f, 3.19f}};
    const std::vector<V> spiralB{{0.4f, 8.4f}, {-2.9f, 6.4f}, {-2.2f, 2.3f}, {1.8f, 2.0f}, {3.0f, 4.8f},
                                 {1.41f, 6.01f}, {2.0f, 4.6f}, {1.41f, 3.19f}, {0.0f, 2.6f}};
    s.push_back({"SpiralWave", 8, 7.5f, 0.35f, {30, 1.0f, 3.5f}, spiralA, spiralB});
    // A V pointing at the drone.
    const std::vector<V> vA{{-3.8f, 8.4f}, {-3.4f, 6.4f}, {-2.55f, 5.6f}, {-1.7f, 4.8f}, {-0.85f, 4.0f}, {0.0f, 3.2f}};
    const std::vector<V> vB{{3.8f, 8.4f}, {3.4f, 6.4f}, {2.55f, 5.6f}, {1.7f, 4.8f}, {0.85f, 4.0f}};
    s.push_back({"VWave", 9, 6.5f, 0.35f, {33, 1.0f, 3.5f}, vA, vB});
    // An arch, filled from the top down.
    const std::vector<V> archA{{-4.0f, 8.4f}, {-4.0f, 5.0f}, {-3.16f, 3.81f}, {-2.85f, 4.58f}, {-2.26f, 5.24f},
                               {-1.45f, 5.72f}, {-0.5f, 5.97f}};
    s.push_back({"ArchWave", 10, 7.0f, 0.32f, {36, 1.0f, 3.5f}, archA, mirrored(archA)});
    // An arrowhead with a dot in its middle.
    const std::vector<V> arrowA{{-4.2f, 8.4f}, {-4.2f, 2.2f}, {-3.0f, 3.0f}, {-2.25f, 3.8f}, {-1.5f, 4.6f},
                                {-0.75f, 5.4f}, {0.0f, 6.2f}};
    const std::vector<V> arrowB{{4.2f, 8.4f}, {4.2f, 2.2f}, {3.0f, 3.0f}, {2.25f, 3.8f}, {1.5f, 4.6f},
                                {0.75f, 5.4f}, {0.0f, 4.4f}};
    s.push_back({"ArrowWave", 10, 7.5f, 0.3f, {40, 0.8f, 3.0f}, arrowA, arrowB});
    // A wall of two rows, woven in from both sides.
    const std::vector<V> wallA{{-4.4f, 8.4f}, {-4.0f, 5.4f}, {-2.5f, 6.0f}, {-2.5f, 4.8f}, {-1.5f, 6.0f},
                               {-1.5f, 4.8f}, {-0.5f, 6.0f}, {-0.5f, 4.8f}};
    s.push_back({"WallWave", 12, 8.0f, 0.28f, {44, 0.8f, 3.0f}, wallA, mirrored(wallA)});
    // A W across the screen.
    const std::vector<V> wA{{-4.4f, 8.4f}, {-4.2f, 6.6f}, {-3.3f, 6.0f}, {-2.7f, 5.05f}, {-2.1f, 4.11f},
                            {-1.5f, 3.64f}, {-0.9f, 4.58f}, {-0.4f, 5.37f}};
    s.push_back({"WWave", 12, 8.5f, 0.25f, {48, 0.7f, 2.8f}, wA, mirrored(wA)});
    return s;
}
// clang-format on

}  // namespace

const std::vector<WaveSetup>& waveSetups() {
    static const std::vector<WaveSetup> setups = buildSetups();
    return setups;
}

const WaveSetup& bossWaveSetup() {
    static const WaveSetup setup{"BossWave", 1, 3.5f, 0, {100, 1.1f, 1.9f}, {{0, 8.4f}, {0, 4.6f}},
                               {{0, 8.4f}, {0, 4.6f}}, true};
    return setup;
}

const WaveSetup& tutorialWaveSetup() {
    // Slow and harmless: a row to practise on.
    static const WaveSetup setup{"TutorialWave", 8, 4.5f, 0.6f, {0, 2, 3},
                               {{-4.0f, 8.4f}, {-3.0f, 4.5f}, {-2.1f, 4.5f}, {-1.3f, 4.5f}, {-0.5f, 4.5f}},
                               {{4.0f, 8.4f}, {3.0f, 4.5f}, {2.1f, 4.5f}, {1.3f, 4.5f}, {0.5f, 4.5f}}};
    return setup;
}

engine::Template makeWaveTemplate(const WaveSetup& setup, const engine::Template& enemy) {
    return engine::makeTemplate(setup.name, [setup, enemy](engine::SceneObject& o) {
        auto& w = o.addComponent<Wave>();
        w.enemy = enemy;
        w.count = setup.count;
        w.speed = setup.speed;
        w.timeBetween = setup.timeBetween;
        w.shooting = setup.shooting;
        w.isBoss = setup.isBoss;
        // Waypoints are children, so a swaying wave carries its formation with it.
        auto points = [&o](const char* prefix, const std::vector<V>& path) {
            std::vector<engine::Ref<engine::Transform>> out;
            for (std::size_t i = 0; i < path.size(); ++i) {
                auto& p = o.runtime().createObject(prefix + std::to_string(i), &o);
                p.transform().setLocalPosition(path[i]);
                out.push_back(&p.transform());
            }
            return out;
        };
        w.pathPoints = points("PathA", setup.pathA);
        w.pathPoints2 = points("PathB", setup.pathB);
    });
}

WaveTemplates makeWaveTemplates(const EnemyTemplates& enemies) {
    WaveTemplates t;
    for (const WaveSetup& setup : waveSetups()) t.waves.push_back(makeWaveTemplate(setup, enemies.enemy));
    t.boss = makeWaveTemplate(bossWaveSetup(), enemies.boss);
    t.tutorial = makeWaveTemplate(tutorialWaveSetup(), enemies.enemy);
    return t;
}

}  // namespace nebula
