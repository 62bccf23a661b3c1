#pragma once
// The level's play-time clock: runs in game time while its object is shown.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Text;
}

namespace nebula {

class TimeController : public engine::Component {
public:
    float startTime = 0;
    float endTime = 0;
    bool isTimerActive = false;
    engine::Ref<engine::Text> TimerText;

    void onEnable() override;
    void onDisable() override;

    // "mm:ss" of the span since the last start (whole hours dropped); also put into TimerText.
    std::string GetTime();
    // The same span in seconds, hours and all: up to now while running, else up to the stop.
    double Elapsed() const;

    // The text GetTime gives for a span of seconds.
    static std::string Format(double seconds);
};

}  // namespace nebula
