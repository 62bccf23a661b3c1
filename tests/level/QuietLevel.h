#pragma once
// A level flow for drone, gun, enemy and bullet tests that only registers itself.
#include "level/LevelManager.h"

namespace leveltest {

// No drone of its own, no waves, no timers: the test wires the drone and the HUD it needs.
class QuietLevel : public nebula::LevelManager {
public:
    QuietLevel() = default;
    QuietLevel(const QuietLevel&) = delete;
    void onCreate() override {
        if (!instance) instance = this;
    }
    void onEnable() override {}
    void onStart() override {}
};

}  // namespace leveltest
