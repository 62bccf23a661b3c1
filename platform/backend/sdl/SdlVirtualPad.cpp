#include "platform/backend/sdl/SdlVirtualPad.h"

#include <SDL.h>

namespace engine {

SdlVirtualPad::SdlVirtualPad(bool withMotor) {
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
        error_ = SDL_GetError();
        return;
    }
    subsystem_ = true;
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = 2;
    desc.nbuttons = 4;
    desc.name = "Virtual pad";
    desc.userdata = this;
    if (withMotor) desc.Rumble = [](void* self, Uint16 low, Uint16 high) { return rumble(self, low, high); };
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ < 0) error_ = SDL_GetError();
}

SdlVirtualPad::~SdlVirtualPad() {
    unplug();
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void SdlVirtualPad::unplug() {
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
    index_ = -1;
}

int SdlVirtualPad::rumble(void* self, unsigned short low, unsigned short high) {
    static_cast<SdlVirtualPad*>(self)->rumbles_.emplace_back(low, high);
    return 0;
}

}  // namespace engine
