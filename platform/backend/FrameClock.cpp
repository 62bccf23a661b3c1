#include "platform/backend/FrameClock.h"

#include <cmath>

namespace engine {

int FrameClock::advance(double realSeconds) {
    const double step = settings_.step;
    double dt = std::isfinite(realSeconds) && realSeconds > 0 ? realSeconds : 0;
    // After a stall the frame counts as one ordinary step: nothing catches up at once.
    if (dt > settings_.stallSeconds) {
        owed_ = 0;
        dt = step;
    }
    // Vsync intervals jitter a little around 1/120, 1/60, 1/30 s...; snapping keeps the
    // step pattern steady (one step every second vblank at 120 Hz, never 0-2-0 at 60 Hz).
    const double halfSteps = std::round(dt / (step / 2));
    if (halfSteps >= 1 && std::abs(dt - halfSteps * step / 2) < settings_.snapSeconds) dt = halfSteps * step / 2;

    owed_ += dt;
    // The small slack absorbs rounding of sums such as 1/120 + 1/120.
    int steps = static_cast<int>(std::floor(owed_ / step + 1e-6));
    if (steps > settings_.maxSteps) {
        steps = settings_.maxSteps;
        owed_ = 0;  // a machine too slow to keep up plays slower rather than spiralling
    } else {
        owed_ -= steps * step;
        if (owed_ < 0) owed_ = 0;
    }
    return steps;
}

}  // namespace engine
