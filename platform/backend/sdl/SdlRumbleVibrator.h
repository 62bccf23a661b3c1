#pragma once
// The buzz through SDL: a game controller's or joystick's rumble, else a haptic device's,
// where the machine has one; without either it writes the default's log line. A device
// plugged in later is found at the next buzz.
#include <memory>

#include "platform/services/Vibration.h"

namespace engine {

class SdlRumbleVibrator : public Vibrator {
public:
    static constexpr int kMillis = 200;               // one short buzz
    static constexpr unsigned kLowStrength = 0xA000;  // of 0xFFFF, the heavy motor
    static constexpr unsigned kHighStrength = 0xFFFF;
    static constexpr float kHapticStrength = 0.75f;

    // What the last buzz went through.
    enum class Through { Nothing, Log, Rumble, Haptic };

    SdlRumbleVibrator();
    ~SdlRumbleVibrator() override;
    SdlRumbleVibrator(const SdlRumbleVibrator&) = delete;
    SdlRumbleVibrator& operator=(const SdlRumbleVibrator&) = delete;

    Through lastBuzz() const { return last_; }

protected:
    void buzz() override;

private:
    struct Devices;
    std::unique_ptr<Devices> devices_;
    Through last_ = Through::Nothing;
};

}  // namespace engine
