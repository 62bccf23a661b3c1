#pragma once
// Where the mixed sound goes: a sound card pulling from the mixer on its own thread, or
// nothing at all, in which case the game loop moves the voices on by the frame time.
#include <memory>

namespace engine {

class AudioMixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Starts feeding from `mixer`. False when no sound can be made; the device then stays
    // usable and keeps the voices moving through update(), silently.
    virtual bool open(std::shared_ptr<AudioMixer> mixer) = 0;
    virtual void close() = 0;
    // True while real sound is being produced.
    virtual bool isOpen() const = 0;
    // Once a frame with the real (unscaled) frame time, so a paused game keeps its music.
    virtual void update(double realSeconds) = 0;
};

}  // namespace engine
