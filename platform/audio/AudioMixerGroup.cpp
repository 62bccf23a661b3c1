/*
 * Passes a volume change to the group's mixer, writing nothing itself.
 */
#include "platform/audio/AudioMixerGroup.h"

#include "platform/audio/AudioMixer.h"

namespace engine {

void AudioMixerGroup::setVolume(float decibels) { mixer_->setGroupVolume(*this, decibels); }

}  // namespace engine
