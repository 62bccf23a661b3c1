#pragma once
// The silent device for headless runs and tests: voices advance by the frame time, so a
// clip stops playing when it would have ended, and every run is repeatable.
#include <memory>

#include "platform/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice : public AudioDevice {
public:
    bool open(std::shared_ptr<AudioMixer> mixer) override;
    void close() override { mixer_.reset(); }
    bool isOpen() const override { return false; }
    void update(double realSeconds) override;

private:
    std::shared_ptr<AudioMixer> mixer_;
};

}  // namespace engine
