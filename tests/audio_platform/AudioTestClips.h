#pragma once
// Small clips with known sample values, so mixed output can be checked to the sample.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace audiotest {

constexpr int kRate = 44100;

// Every sample the same value.
inline engine::AudioClipPtr constantClip(float value, double seconds, int rate = kRate, const std::string& name = "tone") {
    return engine::AudioClip::fromPcm(name, std::vector<float>(static_cast<std::size_t>(seconds * rate), value), rate, 1);
}

inline engine::AudioClipPtr clipOf(std::vector<float> samples, int rate = kRate, int channels = 1) {
    return engine::AudioClip::fromPcm("clip", std::move(samples), rate, channels);
}

// Mixes one stereo block and returns it.
template <class Mixer>
std::vector<float> mixBlock(Mixer& mixer, int frames, int rate = kRate, int channels = 2) {
    std::vector<float> out(static_cast<std::size_t>(frames * channels), -7.0f);  // junk, so overwriting is checked
    mixer.mix(out.data(), frames, channels, rate);
    return out;
}

}  // namespace audiotest
