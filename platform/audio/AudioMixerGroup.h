#pragma once
// A named output bus of one mixer with its own volume in decibels (0 dB by default).
#include <string>

namespace engine {

class AudioMixer;

class AudioMixerGroup {
public:
    AudioMixerGroup(const AudioMixerGroup&) = delete;
    AudioMixerGroup& operator=(const AudioMixerGroup&) = delete;

    const std::string& name() const { return name_; }
    AudioMixer& mixer() const { return *mixer_; }
    float volume() const { return volumeDb_; }
    // Takes the mixer's lock: the audio thread reads the gain while it mixes.
    void setVolume(float decibels);

private:
    friend class AudioMixer;
    AudioMixerGroup(AudioMixer& mixer, std::string name) : mixer_(&mixer), name_(std::move(name)) {}

    AudioMixer* mixer_;
    std::string name_;
    float volumeDb_ = 0;
    float gain_ = 1;  // volumeDb_ as a factor; guarded by the mixer's lock
};

}  // namespace engine
