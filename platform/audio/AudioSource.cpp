/*
 * Turns a component's settings into play requests for the runtime's mixer. The voices live in the
 * mixer; the source keeps an owner number covering all its voices and the id of its main one. The
 * first play takes the number, and until then stop(), isPlaying() and setMute() have no voice to
 * reach.
 */
#include "platform/audio/AudioSource.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace engine {

// owner_ and mainVoice_ are left at 0, so the copy takes its own number and stopping one source
// does not silence the other.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      mute_(other.mute_) {}

bool AudioSource::canPlay(const char* what) const {
    if (!isActiveAndEnabled()) {
        logWarning(std::string("Cannot ") + what + " on the disabled audio source of \"" + object().name + "\".");
        return false;
    }
    return true;
}

void AudioSource::play() {
    if (!canPlay("play")) return;
    if (!clip) {
        logWarning("Audio source of \"" + object().name + "\" has no clip to play.");
        return;
    }
    AudioMixer& mixer = AudioMixer::of(runtime());
    if (owner_ == 0) owner_ = AudioMixer::newOwner();
    // Stops this one voice rather than the owner, so one-shots sound on.
    mixer.stop(mainVoice_);
    AudioMixer::PlayRequest request;
    request.clip = clip;
    request.volume = volume;
    request.pitch = pitch;
    request.loop = loop;
    request.muted = mute_;
    request.group = outputAudioMixerGroup;
    request.owner = owner_;
    mainVoice_ = mixer.play(request);
}

void AudioSource::playOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!canPlay("play a one-shot")) return;
    if (!oneShot) {
        logWarning("Audio source of \"" + object().name + "\" was asked to play a one-shot without a clip.");
        return;
    }
    AudioMixer& mixer = AudioMixer::of(runtime());
    if (owner_ == 0) owner_ = AudioMixer::newOwner();
    AudioMixer::PlayRequest request;
    request.clip = oneShot;
    request.volume = volume * volumeScale;
    request.pitch = pitch;
    request.muted = mute_;
    request.oneShot = true;
    request.group = outputAudioMixerGroup;
    request.owner = owner_;
    // The voice id is dropped: a later play() cannot cut a one-shot, only stop() can, through the
    // owner.
    mixer.play(request);
}

void AudioSource::stop() {
    mainVoice_ = 0;
    if (owner_ == 0) return;
    if (auto* mixer = runtime().service<AudioMixer>()) mixer->stopOwner(owner_);
}

bool AudioSource::isPlaying() const {
    if (owner_ == 0) return false;
    auto* mixer = runtime().service<AudioMixer>();
    return mixer && mixer->isOwnerPlaying(owner_);
}

void AudioSource::setMute(bool on) {
    // Stored even before the first play, because each request copies it.
    mute_ = on;
    if (owner_ == 0) return;
    if (auto* mixer = runtime().service<AudioMixer>()) mixer->setOwnerMuted(owner_, on);
}

void AudioSource::onEnable() {
    // Testing the clip here keeps a source without one from logging play()'s warning at each
    // enable.
    if (playOnAwake && clip) play();
}

// A disabled or hidden source falls silent, and plays again on enable if it plays on awake.
void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { stop(); }

}  // namespace engine
