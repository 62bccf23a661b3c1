/*
 * Adds up the frame times into a running total and rewrites the label from it each frame.
 */
#include "menus/Timer.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace nebula {

void Timer::onFrame() {
    // The time is added before the label check, so the clock counts on even without a label.
    elapsedTime += time().deltaTime;
    if (!timerText) {
        if (!reported_) engine::logError("Timer label is not assigned.");
        reported_ = true;
        return;
    }
    timerText->text = Format(elapsedTime);
}

std::string Timer::Format(float elapsedSeconds) {
    // A negative or NaN total reads as zero.
    const double e = elapsedSeconds > 0 ? elapsedSeconds : 0.0;
    const auto minutes = static_cast<long long>(std::floor(e / 60));
    // 125.9 seconds gives 2 minutes and 5 whole seconds, "02:05".
    const auto seconds = static_cast<long long>(std::floor(std::fmod(e, 60.0)));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", minutes, seconds);
    return buffer;
}

}  // namespace nebula
