/*
 * Attaches a software joystick to SDL and drives it through its open handle. The constructor
 * starts the subsystem, attaches the pad, then keeps its instance id and handle; a failure leaves
 * SDL's message in error_. Button and stick calls do nothing without a handle, while rumbles come
 * back through a callback into rumbles_.
 */
#include "platform/backend/sdl/SdlVirtualPad.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

// Button values go to SDL as plain numbers, so a shift in either enum must stop the build.
static_assert(static_cast<int>(SdlVirtualPad::Button::DpadRight) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(static_cast<int>(SdlVirtualPad::Button::Start) == SDL_CONTROLLER_BUTTON_START);

SdlVirtualPad::SdlVirtualPad(bool withMotor) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        error_ = SDL_GetError();
        return;
    }
    subsystem_ = true;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Every axis and button a standard controller has, in SDL's own order, so the mapping
    // SDL makes for it is the identity.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    // DpadRight is 14, so this gives 15 buttons, numbered 0 to 14.
    desc.nbuttons = static_cast<Uint16>(Button::DpadRight) + 1;
    desc.name = "Virtual pad";
    // SDL hands this pointer back to rumble(), so the pad must stay at one address while attached.
    desc.userdata = this;
    if (withMotor) desc.Rumble = [](void* self, Uint16 low, Uint16 high) { return rumble(self, low, high); };
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        error_ = SDL_GetError();
        return;
    }
    id_ = SDL_JoystickGetDeviceInstanceID(index);
    joystick_ = SDL_JoystickOpen(index);
    if (!joystick_) error_ = SDL_GetError();
}

SdlVirtualPad::~SdlVirtualPad() {
    // Detaching needs the joystick subsystem still running, so it comes before the quit.
    unplug();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void SdlVirtualPad::unplug() {
    if (joystick_) SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    if (id_ < 0) return;
    // Device indices shift as other joysticks come and go; the instance id does not.
    for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
        if (SDL_JoystickGetDeviceInstanceID(i) == id_) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    id_ = -1;
}

void SdlVirtualPad::setButton(Button button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(joystick_, static_cast<int>(button), down ? SDL_PRESSED : SDL_RELEASED);
}

void SdlVirtualPad::setLeftStick(float x, float y) {
    if (!joystick_) return;
    // Clamping first keeps the product within Sint16: 0.5 gives 16383, and -2 gives -32767.
    const auto raw = [](float v) { return static_cast<Sint16>(std::clamp(v, -1.0f, 1.0f) * 32767.0f); };
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, raw(x));
    // SDL's stick y grows downwards, so up is negative.
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, raw(-y));
}

int SdlVirtualPad::rumble(void* self, unsigned short low, unsigned short high) {
    static_cast<SdlVirtualPad*>(self)->rumbles_.emplace_back(low, high);
    return 0;
}

}  // namespace engine
