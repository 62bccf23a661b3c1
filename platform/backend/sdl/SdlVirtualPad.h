#pragma once
// A game controller made in software through SDL's virtual joysticks, so a run without a
// real one (a test, a headless machine) can plug one in, press its buttons, tilt its stick
// and see the rumbles it gets.
#include <string>
#include <utility>
#include <vector>

struct _SDL_Joystick;

namespace engine {

class SdlVirtualPad {
public:
    // In SDL's game-controller order.
    enum class Button {
        A,
        B,
        X,
        Y,
        Back,
        Guide,
        Start,
        LeftStick,
        RightStick,
        LeftShoulder,
        RightShoulder,
        DpadUp,
        DpadDown,
        DpadLeft,
        DpadRight
    };

    // Plugs the pad in, with a rumble motor or without; plugged() tells whether it worked.
    explicit SdlVirtualPad(bool withMotor = true);
    ~SdlVirtualPad();
    SdlVirtualPad(const SdlVirtualPad&) = delete;
    SdlVirtualPad& operator=(const SdlVirtualPad&) = delete;

    bool plugged() const { return id_ >= 0; }
    void unplug();
    // Why plugging in failed (empty when it worked).
    const std::string& error() const { return error_; }
    // Every rumble it was sent: the heavy and the light motor's strength, 0 to 0xFFFF.
    const std::vector<std::pair<unsigned, unsigned>>& rumbles() const { return rumbles_; }

    // The new state reaches SDL's events at its next joystick update (an event poll).
    void setButton(Button button, bool down);
    // The left stick, x right and y up, -1 to 1.
    void setLeftStick(float x, float y);

private:
    static int rumble(void* self, unsigned short low, unsigned short high);

    bool subsystem_ = false;
    int id_ = -1;  // the joystick's instance id
    _SDL_Joystick* joystick_ = nullptr;
    std::string error_;
    std::vector<std::pair<unsigned, unsigned>> rumbles_;
};

}  // namespace engine
