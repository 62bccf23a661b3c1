#pragma once
// Plays clips from its object through the runtime's mixer: one main clip that play()
// restarts, plus any number of overlapping one-shots.
#include <cstdint>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    // Read when a voice starts; a voice already playing keeps the values it started with.
    AudioClipPtr clip;
    float volume = 1;   // 0..1
    float pitch = 1;    // playback speed
    bool loop = false;
    bool playOnAwake = true;                          // play `clip` whenever the source is enabled
    AudioMixerGroup* outputAudioMixerGroup = nullptr;  // null: the master group

    AudioSource() = default;
    // A copy shares the settings, not the voices.
    AudioSource(const AudioSource& other);

    // Starts `clip` from the beginning, cutting the main clip short if it was playing.
    void play();
    // Plays `oneShot` once over whatever is already playing; volumeScale multiplies volume.
    void playOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);
    // Stops the main clip and the one-shots.
    void stop();
    // True while the main clip or any one-shot of this source is sounding (muted or not).
    bool isPlaying() const;

    bool mute() const { return mute_; }
    // Silences (or restores) what is playing now and what plays later; time runs on.
    void setMute(bool on);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    bool canPlay(const char* what) const;

    std::uint64_t owner_ = 0;  // given by the mixer at the first play
    VoiceId mainVoice_ = 0;
    bool mute_ = false;
};

}  // namespace engine
