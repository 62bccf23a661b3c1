/*
 * Measures the level of a block of sound and makes silent blocks. The levels run over all samples
 * regardless of channel, and an empty block measures 0.
 */
#include "audio/Pcm.h"

#include <algorithm>
#include <cmath>

namespace audio {

float peakLevel(const Pcm& pcm) {
    float peak = 0.0f;
    for (float s : pcm.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

float rmsLevel(const Pcm& pcm) {
    if (pcm.samples.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : pcm.samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(pcm.samples.size())));
}

float meanLevel(const Pcm& pcm) {
    if (pcm.samples.empty()) return 0.0f;
    // A double total keeps small samples from being rounded away as it grows over a long block.
    double sum = 0.0;
    for (float s : pcm.samples) sum += s;
    return static_cast<float>(sum / static_cast<double>(pcm.samples.size()));
}

Pcm silence(double seconds, int sampleRate) {
    Pcm pcm;
    pcm.sampleRate = sampleRate;
    // A negative length becomes 0 here, because converting a negative double to size_t is
    // undefined.
    const double frames = std::max(0.0, std::round(seconds * sampleRate));
    pcm.samples.assign(static_cast<std::size_t>(frames), 0.0f);
    return pcm;
}

}  // namespace audio
