#pragma once
// The wave templates every level draws from (formations from easy to hard), the boss wave
// and the tutorial's wave. Health and difficulty come from the level, not from here.
#include <string>
#include <vector>

#include "level/Shooting.h"
#include "platform/engine/Math.h"
#include "platform/engine/Template.h"
#include "scenes/gameplay/EnemyTemplates.h"

namespace nebula {

// One wave's scene data: the formation is where the paths end.
struct WaveSetup {
    std::string name;
    int count;
    float speed;        // world units per second along the path
    float timeBetween;  // seconds between spawns
    Shooting shooting;
    std::vector<engine::Vec3> pathA;  // waypoints of odd-numbered enemies (1st, 3rd, ...)
    std::vector<engine::Vec3> pathB;  // even-numbered enemies
    bool isBoss = false;
};

// In rising order of challenge.
const std::vector<WaveSetup>& waveSetups();
const WaveSetup& bossWaveSetup();
const WaveSetup& tutorialWaveSetup();

engine::Template makeWaveTemplate(const WaveSetup& setup, const engine::Template& enemy);

struct WaveTemplates {
    std::vector<engine::Template> waves;
    engine::Template boss;
    engine::Template tutorial;
};
WaveTemplates makeWaveTemplates(const EnemyTemplates& enemies);

}  // namespace nebula
