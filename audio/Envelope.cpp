#include "audio/Envelope.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {
// Level the attack/decay/sustain part has reached at time t, ignoring the release.
float heldLevel(const Adsr& env, double t) {
    if (t < 0.0) return 0.0f;
    if (t < env.attack) return static_cast<float>(t / env.attack);
    const double d = t - env.attack;
    if (d < env.decay) return static_cast<float>(1.0 - (1.0 - env.sustain) * (d / env.decay));
    return env.sustain;
}
}  // namespace

float Adsr::at(double t, double gate) const {
    if (t < 0.0) return 0.0f;
    if (t < gate) return heldLevel(*this, t);
    // Release starts from wherever the note was when the key let go, so short notes fade
    // from their real level instead of jumping to the sustain level first.
    const double r = t - gate;
    if (r >= release) return 0.0f;
    return heldLevel(*this, gate) * static_cast<float>(1.0 - r / release);
}

float percussive(double t, double attack, double halfLife) {
    if (t < 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp2(-(t - attack) / std::max(halfLife, 1e-6)));
}

Decay::Decay(double attack, double halfLife, int sampleRate)
    : attackStep_(attack > 0.0 ? static_cast<float>(1.0 / (attack * sampleRate)) : 1.0f),
      factor_(static_cast<float>(std::exp2(-1.0 / (std::max(halfLife, 1e-6) * sampleRate)))) {}

}  // namespace audio
