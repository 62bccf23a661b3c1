#pragma once
// Turns the real time between presented frames into whole fixed game steps, so a window run
// plays exactly like a headless run of the same seed and input.
#include "platform/engine/Runtime.h"

namespace engine {

// A fixed-step accumulator with a catch-up cap and a stall clamp.
class FrameClock {
public:
    struct Settings {
        double step = Runtime::kDefaultFrame;
        int maxSteps = 4;          // catch-up steps at most per presented frame
        double stallSeconds = 0.25;  // a longer frame was a stall (debugger, drag, resume)
        double snapSeconds = 0.001;  // vsync jitter snapped to a multiple of half a step
    };

    FrameClock() = default;
    explicit FrameClock(Settings settings) : settings_(settings) {}

    // Real seconds since the previous presented frame; returns the steps to run now.
    int advance(double realSeconds);
    // Forgets what was owed (after a resume or a focus change).
    void reset() { owed_ = 0; }

    double owed() const { return owed_; }
    const Settings& settings() const { return settings_; }

private:
    Settings settings_;
    double owed_ = 0;
};

}  // namespace engine
