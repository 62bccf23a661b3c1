#pragma once
// The shooting settings a wave hands to each of its enemies.

namespace nebula {

struct Shooting {
    int shotChance = 0;       // percent
    float shotTimeMin = 0;    // seconds
    float shotTimeMax = 0;    // seconds
};

}  // namespace nebula
