#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "audio/Mix.h"
#include "audio/Pcm.h"

namespace audio {

// Every built-in sound uses this rate; mono throughout.
inline constexpr int kSampleRate = 44100;

// Fills `seconds` of sound by calling fn(t) once per sample, in order, so fn may carry
// running state such as oscillators and filters.
template <typename Fn>
Pcm synthesize(double seconds, Fn&& fn, int sampleRate = kSampleRate) {
    Pcm pcm;
    pcm.sampleRate = sampleRate;
    const auto frames = static_cast<std::size_t>(std::max(0.0, std::round(seconds * sampleRate)));
    pcm.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) pcm.samples[i] = static_cast<float>(fn(static_cast<double>(i) / sampleRate));
    return pcm;
}

// Last touch for every effect: click-free edges and a fixed peak, which sets how loud the
// effect sits against the others.
inline void finish(Pcm& pcm, float peak, double fadeOutSeconds = 0.01) {
    fadeEdges(pcm, 0.001, fadeOutSeconds);
    normalize(pcm, peak);
}

}  // namespace audio
