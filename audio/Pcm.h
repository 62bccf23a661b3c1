#pragma once

#include <cstddef>
#include <vector>

namespace audio {

// A block of sound: float samples in [-1, 1], interleaved when there is more than one channel.
struct Pcm {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;

    // Number of frames (one sample per channel).
    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double seconds() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0.0; }
    bool empty() const { return samples.empty(); }
};

// Largest absolute sample value.
float peakLevel(const Pcm& pcm);
// Root mean square over all samples; a rough loudness figure.
float rmsLevel(const Pcm& pcm);
// Average sample value; non-zero means a DC offset.
float meanLevel(const Pcm& pcm);

// Silence of the given length at the given rate.
Pcm silence(double seconds, int sampleRate = 44100);

}  // namespace audio
