/*
 * Keeps a fixed table of voices and adds the active ones into each output block. play fills a
 * slot, mix or advance moves the cursors, and a voice that does not loop gives its slot back at
 * its end. The mutex guards the voices, the group gains and the mute flag, because mixing may run
 * on another thread than the calls that start and stop sounds. Decibels become gains when a volume
 * is set, so mixing only has to multiply.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace engine {
namespace {

// Below the knee the signal passes untouched, so ordinary levels are exact; above it
// the peaks bend smoothly towards full scale instead of wrapping or cracking.
constexpr float kKnee = 0.8f;

float softClip(float x) {
    const float a = std::fabs(x);
    if (a <= kKnee) return x;
    const float bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
    return x < 0 ? -bent : bent;
}

}  // namespace

AudioMixer::AudioMixer() {
    // The master must be the first group, since master() and gainOf take the front one. Groups are
    // held by pointer so that their addresses stay valid when the list grows; voices and
    // parameters keep raw pointers to them.
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, "Master")));
    parameters_[kMasterParameter] = Parameter{0, groups_.front().get()};
}

AudioMixer& AudioMixer::of(Runtime& runtime) {
    if (auto* mixer = runtime.service<AudioMixer>()) return *mixer;
    return runtime.setService(std::make_shared<AudioMixer>());
}

std::uint64_t AudioMixer::newOwner() {
    static std::atomic<std::uint64_t> next{0};
    // The counter is shared by all mixers and starts at 1, which leaves 0 for requests without an
    // owner.
    return ++next;
}

float AudioMixer::decibelsToGain(float decibels) {
    if (!(decibels > kSilenceDb)) return 0;  // NaN lands here too
    // -20 dB gives 0.1, 0 dB gives 1, and anything above 20 dB is held at 10.
    return std::pow(10.0f, std::min(decibels, kMaxDb) / 20.0f);
}

// ---------------------------------------------------------------- parameters and groups

bool AudioMixer::setFloat(const std::string& name, float decibels) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) {
        logWarning("Audio mixer has no exposed parameter \"" + name + "\".");
        return false;
    }
    if (std::isnan(decibels)) {
        logWarning("Audio mixer parameter \"" + name + "\" was given a value that is not a number; it is unchanged.");
        return false;
    }
    // The value is stored as given and only the gain is limited, so getFloat returns exactly what
    // was set.
    it->second.value = decibels;
    if (it->second.group) setGroupVolume(*it->second.group, decibels);
    return true;
}

bool AudioMixer::getFloat(const std::string& name, float& out) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    out = it->second.value;
    return true;
}

bool AudioMixer::exposeParameter(const std::string& name, AudioMixerGroup& group) {
    if (group.mixer_ != this) {
        logWarning("Audio mixer parameter \"" + name + "\" cannot drive group \"" + group.name() +
                   "\" of another mixer.");
        return false;
    }
    // The parameter takes over the group's present volume, so exposing it changes nothing audible.
    // A name already in use is pointed at the new group.
    parameters_[name] = Parameter{group.volume(), &group};
    return true;
}

AudioMixerGroup& AudioMixer::addGroup(const std::string& name) {
    if (AudioMixerGroup* existing = findGroup(name)) return *existing;
    groups_.push_back(std::unique_ptr<AudioMixerGroup>(new AudioMixerGroup(*this, name)));
    return *groups_.back();
}

AudioMixerGroup* AudioMixer::findGroup(const std::string& name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

void AudioMixer::setGroupVolume(AudioMixerGroup& group, float decibels) {
    if (group.mixer_ != this || std::isnan(decibels)) return;
    // The power is computed before the lock is taken, which keeps the mixing thread from waiting
    // on it.
    const float gain = decibelsToGain(decibels);
    std::lock_guard<std::mutex> lock(mutex_);
    group.volumeDb_ = decibels;
    group.gain_ = gain;
}

void AudioMixer::setMuted(bool muted) {
    std::lock_guard<std::mutex> lock(mutex_);
    muted_ = muted;
}

bool AudioMixer::muted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return muted_;
}

// ---------------------------------------------------------------- voices

int AudioMixer::freeSlot() {
    // The caller must hold the mutex. A free slot wins, then the oldest one-shot, then the oldest
    // other clip that does not loop; the result is -1 when loops fill the table. Ids grow with
    // each start, so the smallest id is the oldest voice.
    int oldestOneShot = -1;
    int oldestMain = -1;
    for (int i = 0; i < kMaxVoices; ++i) {
        const Voice& v = voices_[static_cast<std::size_t>(i)];
        if (!v.active) return i;
        if (v.oneShot) {
            if (oldestOneShot < 0 || v.id < voices_[static_cast<std::size_t>(oldestOneShot)].id) oldestOneShot = i;
        } else if (!v.loop) {
            if (oldestMain < 0 || v.id < voices_[static_cast<std::size_t>(oldestMain)].id) oldestMain = i;
        }
    }
    // Tunes are never cut for an effect.
    return oldestOneShot >= 0 ? oldestOneShot : oldestMain;
}

VoiceId AudioMixer::play(const PlayRequest& request) {
    // Empty clips are refused here, and moveCursor and mixVoice rely on it: a loop of zero frames
    // could not be wrapped.
    if (!request.clip || request.clip->frames() == 0) return 0;
    Voice v;
    v.clip = request.clip;
    // NaN is tested first because clamp would let it through: a NaN volume is silent and a NaN
    // pitch plays at normal speed.
    v.volume = std::isnan(request.volume) ? 0 : std::clamp(request.volume, 0.0f, 1.0f);
    v.rate = std::isnan(request.pitch) ? 1 : std::clamp(request.pitch, kMinPitch, kMaxPitch);
    // A group of another mixer is dropped, and the voice then follows the master alone.
    v.group = (request.group && request.group->mixer_ == this) ? request.group : nullptr;
    v.owner = request.owner;
    v.loop = request.loop;
    v.muted = request.muted;
    v.oneShot = request.oneShot;
    v.active = true;
    int slot;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        slot = freeSlot();
        if (slot >= 0) {
            // A voice taking over a busy slot gets a new id, so a later stop with the old id
            // cannot cut it off.
            v.id = ++nextVoice_;
            voices_[static_cast<std::size_t>(slot)] = std::move(v);
            return voices_[static_cast<std::size_t>(slot)].id;
        }
    }
    // Logged after the lock is released, so the mixing thread does not wait for it.
    logWarning("Audio mixer is full of tunes; \"" + request.clip->name() + "\" is not played.");
    return 0;
}

void AudioMixer::stop(VoiceId voice) {
    if (voice == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
        if (v.active && v.id == voice) v = Voice{};
}

void AudioMixer::stopOwner(std::uint64_t owner) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Owner 0 matches the voices that were started without an owner. Resetting the slot also lets
    // go of the clip.
    for (Voice& v : voices_)
        if (v.active && v.owner == owner) v = Voice{};
}

void AudioMixer::stopAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_) v = Voice{};
}

bool AudioMixer::isPlaying(VoiceId voice) const {
    if (voice == 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Voice& v : voices_)
        if (v.active && v.id == voice) return true;
    return false;
}

bool AudioMixer::isOwnerPlaying(std::uint64_t owner) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Voice& v : voices_)
        if (v.active && v.owner == owner) return true;
    return false;
}

void AudioMixer::setOwnerMuted(std::uint64_t owner, bool muted) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Only voices active now are changed; one started later takes its mute from its own request.
    for (Voice& v : voices_)
        if (v.active && v.owner == owner) v.muted = muted;
}

int AudioMixer::voiceCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    int n = 0;
    for (const Voice& v : voices_) n += v.active ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------- output

bool AudioMixer::moveCursor(Voice& v, double clipFrames) {
    const auto end = static_cast<double>(v.clip->frames());
    v.cursor += clipFrames;
    if (v.cursor < end) return true;
    if (v.loop) {
        // In a loop of 1000 frames, 990 plus 25 wraps to 15. The remainder also copes with a move
        // several loops long.
        v.cursor = std::fmod(v.cursor, end);
        return true;
    }
    // This clears the clip pointer too, so after a false result the voice must not be used.
    v = Voice{};
    return false;
}

float AudioMixer::gainOf(const Voice& v) const {
    if (v.muted || muted_) return 0;
    const AudioMixerGroup& masterGroup = *groups_.front();
    // The master is left out here because its gain is applied below and would otherwise count
    // twice. A volume of 0.5 in a group at -20 dB, with the master at 0 dB, gives 0.05.
    const float group = (v.group && v.group != &masterGroup) ? v.group->gain_ : 1.0f;
    return v.volume * group * masterGroup.gain_;
}

void AudioMixer::mixVoice(Voice& v, float gain, float* out, int frames, int channels, int sampleRate) {
    const AudioClip& clip = *v.clip;
    // Clip frames per output frame: a 22050 Hz clip at normal speed into 44100 Hz output moves by
    // 0.5.
    const double step = static_cast<double>(clip.sampleRate()) * v.rate / sampleRate;
    if (gain == 0) {
        moveCursor(v, step * frames);  // silent voices still keep time
        return;
    }
    const float* s = clip.samples().data();
    const std::size_t n = clip.frames();
    const auto end = static_cast<double>(n);
    const bool stereo = clip.channels() == 2;
    for (int f = 0; f < frames; ++f) {
        if (v.cursor >= end) {
            if (!v.loop) break;
            // The wrap is done before reading, so the index below stays inside the clip even when
            // a step is longer than the loop.
            v.cursor = std::fmod(v.cursor, end);
        }
        const auto i = static_cast<std::size_t>(v.cursor);
        // The fraction weighs two neighbouring frames: at cursor 10.25 the result is 75% of frame
        // 10 and 25% of frame 11.
        const auto t = static_cast<float>(v.cursor - static_cast<double>(i));
        // The frame after the last is the first again for a loop, so the seam stays smooth.
        std::size_t j = i + 1;
        // Without a loop the last frame is its own neighbour, which avoids reading past the
        // samples.
        if (j >= n) j = v.loop ? 0 : n - 1;
        float left, right;
        if (stereo) {
            left = s[2 * i] + (s[2 * j] - s[2 * i]) * t;
            right = s[2 * i + 1] + (s[2 * j + 1] - s[2 * i + 1]) * t;
        } else {
            left = right = s[i] + (s[j] - s[i]) * t;
        }
        float* o = out + static_cast<std::ptrdiff_t>(f) * channels;
        if (channels == 1) {
            o[0] += gain * 0.5f * (left + right);
        } else {
            o[0] += gain * left;
            // Outputs with more than two channels get sound on the first two; the rest keep the
            // zeros from mix.
            o[1] += gain * right;
        }
        v.cursor += step;
    }
    // Ended inside this block: free the voice now rather than a block late.
    if (!v.loop && v.cursor >= end) v = Voice{};
}

void AudioMixer::mix(float* out, int frames, int channels, int sampleRate) {
    if (!out || frames <= 0 || channels <= 0) return;
    // Cleared before the sample rate is checked, so an unusable rate gives silence and not old
    // buffer contents.
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels, 0.0f);
    if (sampleRate <= 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_)
        if (v.active) mixVoice(v, gainOf(v), out, frames, channels, sampleRate);
    // Clipping comes after all voices are summed, since only the sum shows the real peak: two at
    // 0.6 make 1.2, which bends to about 0.99.
    for (std::ptrdiff_t k = 0, total = static_cast<std::ptrdiff_t>(frames) * channels; k < total; ++k)
        out[k] = softClip(out[k]);
}

void AudioMixer::advance(double seconds) {
    if (!(seconds > 0)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // Half a second of a 44100 Hz clip at rate 2 moves the cursor 44100 frames; muted voices move
    // as well.
    for (Voice& v : voices_)
        if (v.active) moveCursor(v, seconds * v.clip->sampleRate() * v.rate);
}

}  // namespace engine
