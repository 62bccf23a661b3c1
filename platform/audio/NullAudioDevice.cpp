/*
 * Advances the mixer by each frame's real time without sound, holding a share of it while open.
 */
#include "platform/audio/NullAudioDevice.h"

#include "platform/audio/AudioMixer.h"

namespace engine {

bool NullAudioDevice::open(std::shared_ptr<AudioMixer> mixer) {
    mixer_ = std::move(mixer);
    return mixer_ != nullptr;
}

void NullAudioDevice::update(double realSeconds) {
    if (mixer_) mixer_->advance(realSeconds);
}

}  // namespace engine
