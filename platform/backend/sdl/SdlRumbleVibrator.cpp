/*
 * Plays a short buzz on the first device that accepts it: a joystick with rumble, then a haptic
 * device, then the base class Vibrator. Devices are looked up again on each buzz, so one plugged
 * in later is found, and last_ records which way was taken.
 */
#include "platform/backend/sdl/SdlRumbleVibrator.h"

#include <SDL.h>

namespace engine {

struct SdlRumbleVibrator::Devices {
    bool joysticks = false;  // we hold a share of SDL's joystick subsystem
    bool haptics = false;
    SDL_Joystick* joystick = nullptr;
    SDL_Haptic* haptic = nullptr;

    // Devices are closed before their subsystems are given back, and only shares that were
    // obtained are returned.
    ~Devices() {
        closeJoystick();
        closeHaptic();
        if (joysticks) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        if (haptics) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }

    void closeJoystick() {
        if (joystick) SDL_JoystickClose(joystick);
        joystick = nullptr;
    }
    void closeHaptic() {
        if (haptic) SDL_HapticClose(haptic);
        haptic = nullptr;
    }

    // Keeps the devices that are still there, and looks for one where none is.
    void refresh() {
        // A detached joystick is dropped first, so the search below can replace it in the same
        // call.
        if (joystick && !SDL_JoystickGetAttached(joystick)) closeJoystick();
        if (joysticks && !joystick) {
            SDL_JoystickUpdate();
            for (int i = 0, n = SDL_NumJoysticks(); i < n && !joystick; ++i) {
                SDL_Joystick* j = SDL_JoystickOpen(i);
                if (!j) continue;
                // Only the first joystick with rumble stays open; the others are closed again at
                // once.
                if (SDL_JoystickHasRumble(j)) {
                    joystick = j;
                } else {
                    SDL_JoystickClose(j);
                }
            }
        }
        if (haptics && !haptic) {
            for (int i = 0, n = SDL_NumHaptics(); i < n && !haptic; ++i) {
                SDL_Haptic* h = SDL_HapticOpen(i);
                if (!h) continue;
                // SDL needs the rumble effect initialised before buzz() can play it, so a device
                // failing that is passed over.
                if (SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
                    haptic = h;
                } else {
                    SDL_HapticClose(h);
                }
            }
        }
    }
};

SdlRumbleVibrator::SdlRumbleVibrator() : devices_(std::make_unique<Devices>()) {
    devices_->joysticks = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
    devices_->haptics = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
}

SdlRumbleVibrator::~SdlRumbleVibrator() = default;

void SdlRumbleVibrator::buzz() {
    devices_->refresh();
    // A refused rumble falls through to the haptic device instead of ending the call.
    if (devices_->joystick && SDL_JoystickRumble(devices_->joystick, static_cast<Uint16>(kLowStrength),
                                                 static_cast<Uint16>(kHighStrength), kMillis) == 0) {
        last_ = Through::Rumble;
        return;
    }
    if (devices_->haptic && SDL_HapticRumblePlay(devices_->haptic, kHapticStrength, kMillis) == 0) {
        last_ = Through::Haptic;
        return;
    }
    last_ = Through::Log;
    Vibrator::buzz();
}

}  // namespace engine
