/*
 * Works out the pitch at a given moment of a sweep and the frequency of a MIDI note.
 */
#include "audio/PitchSweep.h"

#include <algorithm>
#include <cmath>

namespace audio {

double PitchSweep::at(double t) const {
    if (time <= 0.0) return to;
    const double k = std::clamp(t / time, 0.0, 1.0);
    // A ratio needs both ends above zero, so other exponential sweeps run as straight lines.
    if (curve == Curve::Linear || from <= 0.0 || to <= 0.0) return from + (to - from) * k;
    // Halfway from 400 to 100 Hz this gives 200 Hz, where a linear sweep gives 250.
    return from * std::pow(to / from, k);
}

double midiToHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

}  // namespace audio
