/*
 * Builds clips through a single gate: the constructor is private, so fromPcm checks the shape and
 * mutes bad samples before a clip exists. After that the clip is handed out as a shared pointer to
 * const, and its frame count and length can be divided out without further checks.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : name_(std::move(name)), samples_(std::move(samples)), sampleRate_(sampleRate), channels_(channels) {}

AudioClipPtr AudioClip::fromPcm(std::string name, std::vector<float> samples, int sampleRate, int channels) {
    // This check comes first because the channel count is the divisor in the whole-frame test
    // below.
    if (channels < 1 || channels > kMaxChannels) {
        logError("Audio clip \"" + name + "\" has " + std::to_string(channels) + " channels; only 1 or 2 can be played.");
        return nullptr;
    }
    if (sampleRate <= 0 || sampleRate > kMaxSampleRate) {
        logError("Audio clip \"" + name + "\" has an unusable sample rate of " + std::to_string(sampleRate) + ".");
        return nullptr;
    }
    // Five stereo samples would leave half a frame and are refused; an empty list passes and gives
    // a clip of zero frames.
    if (samples.size() % static_cast<std::size_t>(channels) != 0) {
        logError("Audio clip \"" + name + "\" has " + std::to_string(samples.size()) +
                 " samples, which is not a whole number of " + std::to_string(channels) + "-channel frames.");
        return nullptr;
    }
    // One bad sample would turn the whole mix into noise, so it is muted here, once.
    std::size_t bad = 0;
    for (float& s : samples) {
        if (!std::isfinite(s)) {
            // Writing zero instead of removing the sample keeps the frame count and the timing.
            s = 0;
            ++bad;
        }
    }
    if (bad > 0)
        logWarning("Audio clip \"" + name + "\" had " + std::to_string(bad) + " samples that were not numbers; they are silent.");
    // The name is moved only here, because the messages above still need it.
    return AudioClipPtr(new AudioClip(std::move(name), std::move(samples), sampleRate, channels));
}

}  // namespace engine
