#pragma once
// Mixes every playing voice into the output and owns the groups and the exposed volume
// parameters; its one mutex is the only lock in the game (the device thread mixes).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixerGroup.h"

namespace engine {

class Runtime;

using VoiceId = std::uint64_t;  // 0 means no voice

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
public:
    // The exposed parameter that drives the master group.
    static constexpr const char* kMasterParameter = "all_Sounds";
    static constexpr int kMaxVoices = 32;
    static constexpr float kSilenceDb = -80;  // at or below: no sound at all
    static constexpr float kMaxDb = 20;       // louder settings are held here

    struct PlayRequest {
        AudioClipPtr clip;
        float volume = 1;                        // 0..1
        float pitch = 1;                         // playback speed, held within [kMinPitch, kMaxPitch]
        bool loop = false;
        bool muted = false;
        bool oneShot = false;                    // one-shots are the first to go when every voice is busy
        const AudioMixerGroup* group = nullptr;  // null: the master group
        std::uint64_t owner = 0;                 // who may stop or mute it later
    };
    static constexpr float kMinPitch = 0.05f;
    static constexpr float kMaxPitch = 4.0f;

    AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // The runtime's mixer, made and registered on first use so sources work in any runtime.
    static AudioMixer& of(Runtime& runtime);
    // 10^(dB/20); kSilenceDb or below (and NaN) is exactly 0.
    static float decibelsToGain(float decibels);

    // --- exposed parameters (decibels) ---
    // False (with one warning line) for an unknown name or a value that is not a number.
    bool setFloat(const std::string& name, float decibels);
    // False for an unknown name; `out` is left alone then.
    bool getFloat(const std::string& name, float& out) const;
    // Makes `name` drive the volume of `group` (a group of this mixer).
    bool exposeParameter(const std::string& name, AudioMixerGroup& group);

    // Silences the whole output without touching any volume (a full-screen ad plays); voices
    // go on keeping time.
    void setMuted(bool muted);
    bool muted() const;

    // --- groups; every group feeds the master ---
    AudioMixerGroup& master() { return *groups_.front(); }
    // Adds a group, or returns the one of that name.
    AudioMixerGroup& addGroup(const std::string& name);
    AudioMixerGroup* findGroup(const std::string& name) const;
    void setGroupVolume(AudioMixerGroup& group, float decibels);

    // --- voices ---
    // Starts a voice; 0 when there is nothing to play or every voice is a tune or a main clip.
    VoiceId play(const PlayRequest& request);
    void stop(VoiceId voice);
    void stopOwner(std::uint64_t owner);
    void stopAll();
    bool isPlaying(VoiceId voice) const;
    bool isOwnerPlaying(std::uint64_t owner) const;
    void setOwnerMuted(std::uint64_t owner, bool muted);
    int voiceCount() const;
    // An owner id no other source of any mixer has.
    static std::uint64_t newOwner();

    // --- output ---
    // Overwrites `out` with `frames` interleaved frames (mono clips feed both sides, a
    // one-channel output gets the average) and moves every voice on; soft-clipped.
    void mix(float* out, int frames, int channels, int sampleRate);
    // Moves every voice on by real seconds without making sound: a device with no clock.
    void advance(double seconds);

private:
    struct Voice {
        AudioClipPtr clip;
        double cursor = 0;  // in clip frames
        float rate = 1;     // clip frames per second of playback, over the clip's own rate
        float volume = 1;
        const AudioMixerGroup* group = nullptr;
        std::uint64_t owner = 0;
        VoiceId id = 0;
        bool loop = false;
        bool muted = false;
        bool oneShot = false;
        bool active = false;
    };
    struct Parameter {
        float value = 0;
        AudioMixerGroup* group = nullptr;
    };

    static bool moveCursor(Voice& v, double clipFrames);
    float gainOf(const Voice& v) const;
    void mixVoice(Voice& v, float gain, float* out, int frames, int channels, int sampleRate);
    int freeSlot();

    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_{};
    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, Parameter> parameters_;
    VoiceId nextVoice_ = 0;
    bool muted_ = false;
};

}  // namespace engine
