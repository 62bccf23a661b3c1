#pragma once
// Game controllers through SDL's game-controller API, plugged in before the start or at any
// time after: their buttons arrive in engine::Input as the keys they stand for (A Enter,
// B Back, Start Pause, the d-pad the arrows, X, Y and the shoulders the bombs' 1, 2 and 3)
// and the left stick as the input's stick, its dead zone taken out. A controller pulled
// out lets go of everything it held.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/input/Input.h"

union SDL_Event;

namespace engine {

class SdlGamepads {
public:
    // A stick tilted less than this share of its travel reads as centred.
    static constexpr float kDeadZone = 0.24f;

    // Starts SDL's game-controller part; ready() tells whether it did.
    SdlGamepads();
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    bool ready() const { return ready_; }
    // Takes a controller's event into the input; false for every other event.
    bool handle(const SDL_Event& event, Input& input);
    // The window lost focus: what the pads held is let go (Input::releaseAll does the input's side).
    void forgetHeld();
    int connected() const { return static_cast<int>(pads_.size()); }
    // The names of the connected controllers, in the order they came.
    std::vector<std::string> names() const;

    // What a button (SDL_GameControllerButton) stands for; Key::Count for nothing.
    static Key keyFor(int button);
    // A stick's raw axes (-32768..32767, y down) as the game reads it: y up, length 0 to 1.
    static Vec2 stickValue(int rawX, int rawY);

private:
    struct Pad;
    void open(int deviceIndex);
    void close(Pad& pad, Input& input);
    void updateStick(Input& input);

    bool ready_ = false;
    std::vector<std::unique_ptr<Pad>> pads_;
};

}  // namespace engine
