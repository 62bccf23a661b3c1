/*
 * Turns SDL controller events into held keys and one stick value on Input. Device events open or
 * close entries in pads_, and button and axis events find their entry by instance id. Each pad
 * remembers the buttons and keys it holds, so a repeated press is ignored and unplugging can
 * release exactly what it held. Stick motion is stored per pad, then updateStick picks one pad's
 * value for the input.
 */
#include "platform/backend/sdl/SdlGamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

struct SdlGamepads::Pad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    std::string name;
    // Runs parallel to buttons: held[i] is the key that buttons[i] pressed. Both shoulders give
    // Digit3, so that key can stand here twice.
    std::vector<Key> held;  // keys this pad holds down in the input, one entry per button
    std::vector<int> buttons;
    Vec2 stick;
    // The last raw value of each axis, kept because SDL reports one axis per event while
    // stickValue needs both.
    int rawX = 0, rawY = 0;
};

SdlGamepads::SdlGamepads() {
    ready_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ready_) {
        logWarning(std::string("Game controllers are not available: ") + SDL_GetError());
        return;
    }
    // The ones already plugged in; SDL also announces them, and open() takes each once.
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i) open(i);
}

// Controllers are closed before the subsystem share is given back, and that share is returned only
// if the constructor got it.
SdlGamepads::~SdlGamepads() {
    for (auto& pad : pads_)
        if (pad->controller) SDL_GameControllerClose(pad->controller);
    pads_.clear();
    if (ready_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

Key SdlGamepads::keyFor(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Key::Enter;
        case SDL_CONTROLLER_BUTTON_B:
            return Key::Back;
        case SDL_CONTROLLER_BUTTON_X:
            return Key::Digit1;
        case SDL_CONTROLLER_BUTTON_Y:
            return Key::Digit2;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Key::Digit3;
        case SDL_CONTROLLER_BUTTON_START:
            return Key::Pause;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Key::Right;
        default:
            return Key::Count;
    }
}

// The dead zone is round: it is measured on the length of both axes together, not on each axis
// alone. Raw (16384, 0) has length about 0.5, which becomes (0.5 - 0.24) / 0.76, about 0.34. A
// corner push of (32767, -32767) has length 1.41, is capped at 1 and comes out near (0.71, 0.71).
Vec2 SdlGamepads::stickValue(int rawX, int rawY) {
    const Vec2 v{std::clamp(static_cast<float>(rawX) / 32767.0f, -1.0f, 1.0f),
                 std::clamp(-static_cast<float>(rawY) / 32767.0f, -1.0f, 1.0f)};
    const float length = v.length();
    // Also keeps a centred stick, length 0, from reaching the division below.
    if (length <= kDeadZone) return {};
    // Rescaled past the dead zone, so the drone can still creep.
    const float scaled = std::min(1.0f, (length - kDeadZone) / (1 - kDeadZone));
    return v * (scaled / length);
}

// Takes a device index, which can shift as devices come and go, so the pad is stored under its
// instance id. An id already in pads_ is skipped, since a pad may arrive both from the constructor
// and as an added event.
void SdlGamepads::open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (std::any_of(pads_.begin(), pads_.end(), [id](const auto& p) { return p->id == id; })) return;
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) {
        logWarning(std::string("A game controller cannot be opened: ") + SDL_GetError());
        return;
    }
    auto pad = std::make_unique<Pad>();
    pad->controller = controller;
    pad->id = id;
    const char* name = SDL_GameControllerName(controller);
    pad->name = name ? name : "game controller";
    logInfo("Game controller connected: " + pad->name);
    pads_.push_back(std::move(pad));
}

// Releases one key per held button and closes the controller, but leaves the entry in pads_; the
// caller erases it and then refreshes the stick.
void SdlGamepads::close(Pad& pad, Input& input) {
    for (Key k : pad.held) input.releaseKey(k);
    pad.held.clear();
    pad.buttons.clear();
    pad.stick = {};
    logInfo("Game controller disconnected: " + pad.name);
    if (pad.controller) SDL_GameControllerClose(pad.controller);
    pad.controller = nullptr;
}

// Starting from a zero vector, this centres the stick when no pad is left or none is tilted. On a
// tie the earlier pad wins.
void SdlGamepads::updateStick(Input& input) {
    // With two pads, the one pushed further steers.
    Vec2 best;
    for (const auto& pad : pads_)
        if (pad->stick.lengthSquared() > best.lengthSquared()) best = pad->stick;
    input.setStick(best);
}

// Once the lists are empty, the later button-up of a button held through this finds no entry and
// releases nothing.
void SdlGamepads::forgetHeld() {
    for (auto& pad : pads_) {
        pad->held.clear();
        pad->buttons.clear();
        pad->stick = {};
    }
}

std::vector<std::string> SdlGamepads::names() const {
    std::vector<std::string> out;
    for (const auto& pad : pads_) out.push_back(pad->name);
    return out;
}

bool SdlGamepads::handle(const SDL_Event& e, Input& input) {
    auto padOf = [this](SDL_JoystickID id) -> Pad* {
        for (auto& p : pads_)
            if (p->id == id) return p.get();
        return nullptr;
    };
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index; in the other controller events it is an instance id.
            if (ready_) open(e.cdevice.which);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            if (Pad* pad = padOf(e.cdevice.which)) {
                close(*pad, input);
                pads_.erase(std::remove_if(pads_.begin(), pads_.end(), [pad](const auto& p) { return p.get() == pad; }),
                            pads_.end());
                updateStick(input);
            }
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Pad* pad = padOf(e.cbutton.which);
            const Key key = keyFor(e.cbutton.button);
            // Events from unknown pads and buttons without a key still count as handled.
            if (!pad || key == Key::Count) return true;
            const int button = e.cbutton.button;
            const auto at = std::find(pad->buttons.begin(), pad->buttons.end(), button);
            if (e.type == SDL_CONTROLLERBUTTONDOWN) {
                if (at != pad->buttons.end()) return true;  // already down
                pad->buttons.push_back(button);
                pad->held.push_back(key);
                input.holdKey(key);
            } else if (at != pad->buttons.end()) {
                // The position is taken before the erase invalidates the iterator, and the same
                // index is removed from held to keep the two lists in step.
                const auto index = at - pad->buttons.begin();
                pad->buttons.erase(at);
                pad->held.erase(pad->held.begin() + index);
                input.releaseKey(key);
            }
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            Pad* pad = padOf(e.caxis.which);
            if (!pad) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                pad->rawX = e.caxis.value;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                pad->rawY = e.caxis.value;
            else
                return true;
            // Worked out again from both axes, as the dead zone and the length limit depend on the
            // pair.
            pad->stick = stickValue(pad->rawX, pad->rawY);
            updateStick(input);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMAPPED:
        case SDL_CONTROLLERTOUCHPADDOWN:
        case SDL_CONTROLLERTOUCHPADMOTION:
        case SDL_CONTROLLERTOUCHPADUP:
        case SDL_CONTROLLERSENSORUPDATE:
            return true;
        default:
            return false;
    }
}

}  // namespace engine
