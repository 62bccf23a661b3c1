#pragma once
// A wave template with a start time; kept for scene data, not read in play.
#include "platform/engine/Template.h"

namespace nebula {

struct EnemyWaves {
    float timeToStart = 0;
    engine::Template wave;
    static EnemyWaves* Instance;
};

}  // namespace nebula
