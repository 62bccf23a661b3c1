/*
 * Measures a span of game time by subtraction rather than by counting frames. Enabling stores the
 * start and disabling the end, and the flag tells Elapsed whether to measure up to now or up to
 * the stored end. GetTime formats that span and copies it to the label when there is one.
 */
#include "menus/TimeController.h"

#include <cmath>
#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace nebula {

void TimeController::onEnable() {
    startTime = static_cast<float>(time().time);
    // While this is set, Elapsed does not read endTime, so a value left from an earlier run does
    // no harm.
    isTimerActive = true;
}

void TimeController::onDisable() {
    endTime = static_cast<float>(time().time);
    isTimerActive = false;
}

double TimeController::Elapsed() const {
    return isTimerActive ? time().time - startTime : static_cast<double>(endTime) - startTime;
}

std::string TimeController::GetTime() {
    std::string text = Format(Elapsed());
    if (TimerText) {
        TimerText->text = text;
    } else {
        engine::logError("Timer text is not assigned.");
    }
    return text;
}

std::string TimeController::Format(double seconds) {
    // A clock that never ran (or ran backwards) reads as zero, not as a negative time.
    if (!(seconds > 0)) seconds = 0;
    const auto whole = static_cast<long long>(std::floor(seconds));
    const int minutes = static_cast<int>((whole / 60) % 60);
    // For 3725 seconds the minutes are 62, wrapped to 2, and the seconds 5, which reads "02:05".
    const int secs = static_cast<int>(whole % 60);
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d", minutes, secs);
    return buffer;
}

}  // namespace nebula
