#pragma once
// A 64-bit digest of what decides a run from here on, taken between frames: the clock, the
// random generator, every object of the scene (name, active flag, place and turn, in the
// order the frame visits them), the score and the level's counters, the drone's weapon power,
// and the saved progress (the store's known values and the cached rows). Objects kept across
// loads (the game manager, the ad and notice overlays) count only through the game values
// they carry: a level started from the menu and the same level started by a replay hold
// different ones. Two runs with the same digest at a frame are, for the game, the same run.
#include <cstdint>

namespace engine {
class Runtime;
}

namespace nebula {

class StateHash {
public:
    static std::uint64_t of(engine::Runtime& runtime);
};

}  // namespace nebula
