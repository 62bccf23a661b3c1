#include "platform/audio/AudioOutput.h"

#include "platform/audio/NullAudioDevice.h"

namespace engine {

AudioOutput::AudioOutput(Runtime& runtime, std::unique_ptr<AudioDevice> device)
    : runtime_(runtime), device_(device ? std::move(device) : std::make_unique<NullAudioDevice>()) {
    // Reuse a mixer the runtime already has, so sources that played before keep their voices.
    // Our own share keeps it alive while the device thread may still be mixing.
    if (AudioMixer* existing = runtime_.service<AudioMixer>()) mixer_ = existing->weak_from_this().lock();
    if (!mixer_) {
        mixer_ = std::make_shared<AudioMixer>();
        runtime_.setService(mixer_);
    }
    device_->open(mixer_);
    runtime_.addSystem(this);
}

AudioOutput::~AudioOutput() {
    runtime_.removeSystem(this);
    device_->close();
}

void AudioOutput::step(Runtime& runtime) { device_->update(runtime.time().unscaledDeltaTime); }

}  // namespace engine
