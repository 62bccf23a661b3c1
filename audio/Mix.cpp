/*
 * Combines and levels sample buffers in place. Channels are interleaved, so times become whole
 * frames first and are then multiplied by the channel count. Nothing here limits the sums: mixing
 * can push samples past 1, and callers level the result afterwards.
 */
#include "audio/Mix.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace audio {

void mixInto(Pcm& dst, const Pcm& src, double atSeconds, float gain) {
    assert(dst.sampleRate == src.sampleRate && dst.channels == src.channels);
    const auto ch = static_cast<std::size_t>(std::max(1, dst.channels));
    // Rounding to a frame before multiplying keeps the channels aligned: 0.15 s at 48000 Hz is
    // frame 7200, or sample 14400 in stereo. Negative times start at 0.
    const auto start = static_cast<std::size_t>(std::max(0.0, std::round(atSeconds * dst.sampleRate))) * ch;
    // Only ever grows dst; a start beyond its end leaves silence between.
    if (dst.samples.size() < start + src.samples.size()) dst.samples.resize(start + src.samples.size(), 0.0f);
    for (std::size_t i = 0; i < src.samples.size(); ++i) dst.samples[start + i] += gain * src.samples[i];
}

void mixIntoLooped(Pcm& dst, const Pcm& src, std::size_t atFrame, float gain) {
    assert(dst.sampleRate == src.sampleRate && dst.channels == src.channels);
    const std::size_t n = dst.samples.size();
    // An empty loop has nowhere to wrap, and the remainder below would divide by zero.
    if (n == 0) return;
    const auto ch = static_cast<std::size_t>(std::max(1, dst.channels));
    std::size_t j = (atFrame * ch) % n;
    std::size_t i = 0;
    // Straight runs up to the end of dst, then round to its start again.
    while (i < src.samples.size()) {
        // With n = 10, j = 8 and 5 source samples, the runs are 2 and then 3. A source longer than
        // the loop goes round again.
        const std::size_t run = std::min(src.samples.size() - i, n - j);
        float* out = dst.samples.data() + j;
        const float* in = src.samples.data() + i;
        for (std::size_t k = 0; k < run; ++k) out[k] += gain * in[k];
        i += run;
        j = 0;
    }
}

void applyGain(Pcm& pcm, float gain) {
    for (float& s : pcm.samples) s *= gain;
}

void normalize(Pcm& pcm, float targetPeak) {
    const float peak = peakLevel(pcm);
    // Silence has no peak to divide by.
    if (peak > 0.0f) applyGain(pcm, targetPeak / peak);
}

void fadeEdges(Pcm& pcm, double fadeInSeconds, double fadeOutSeconds) {
    const auto ch = static_cast<std::size_t>(std::max(1, pcm.channels));
    const std::size_t frames = pcm.samples.size() / ch;
    // Fades are cut to the length of the sound. If the two overlap, both gains apply to the shared
    // frames.
    const auto fadeIn = std::min(frames, static_cast<std::size_t>(fadeInSeconds * pcm.sampleRate));
    const auto fadeOut = std::min(frames, static_cast<std::size_t>(fadeOutSeconds * pcm.sampleRate));
    for (std::size_t f = 0; f < fadeIn; ++f) {
        // A four-frame fade gives 0, 0.25, 0.5 and 0.75. A zero-length fade skips the loop, so
        // this never divides by zero.
        const float k = static_cast<float>(f) / static_cast<float>(fadeIn);
        for (std::size_t c = 0; c < ch; ++c) pcm.samples[f * ch + c] *= k;
    }
    for (std::size_t f = 0; f < fadeOut; ++f) {
        // Reaches exactly 0 on the last frame.
        const float k = static_cast<float>(f) / static_cast<float>(fadeOut);
        const std::size_t frame = frames - 1 - f;
        for (std::size_t c = 0; c < ch; ++c) pcm.samples[frame * ch + c] *= k;
    }
}

void removeDc(Pcm& pcm) {
    // Measured once before the loop, since the subtraction changes the average.
    const float mean = meanLevel(pcm);
    for (float& s : pcm.samples) s -= mean;
}

}  // namespace audio
