#pragma once
// Joins a runtime's mixer to a device for the life of this object: the mixer becomes the
// runtime's service and the device is told of every frame's real time.
#include <memory>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Runtime.h"

namespace engine {

class AudioOutput : public System {
public:
    // With no device given the output is silent (a NullAudioDevice). Must not outlive `runtime`.
    explicit AudioOutput(Runtime& runtime, std::unique_ptr<AudioDevice> device = nullptr);
    ~AudioOutput() override;
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    AudioMixer& mixer() { return *mixer_; }
    AudioDevice& device() { return *device_; }
    // True when real sound is coming out.
    bool audible() const { return device_->isOpen(); }

    void step(Runtime& runtime) override;

private:
    Runtime& runtime_;
    std::shared_ptr<AudioMixer> mixer_;
    std::unique_ptr<AudioDevice> device_;
};

}  // namespace engine
