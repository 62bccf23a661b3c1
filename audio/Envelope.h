#pragma once

namespace audio {

// Attack-decay-sustain-release envelope: rises to 1, falls to `sustain` while the key is held,
// then fades to 0 over `release` seconds once the key lets go at `gate` seconds.
struct Adsr {
    double attack = 0.005;
    double decay = 0.05;
    float sustain = 0.7f;
    double release = 0.05;

    // Level at time t (seconds from the start of the note) for a note held `gate` seconds.
    float at(double t, double gate) const;
    // When the sound has fully died away.
    double length(double gate) const { return gate + release; }
};

// A one-shot decay that never holds: jumps up over `attack` and falls exponentially.
// `halfLife` is the time to lose half the level; used for drums, plucks and bangs.
float percussive(double t, double attack, double halfLife);

// The same shape as percussive(), stepped one sample at a time with a multiply instead of
// an exp per sample; for the long, many-voiced sounds.
class Decay {
public:
    Decay(double attack, double halfLife, int sampleRate);

    float next() {
        const float out = level_;
        if (attacking_) {
            level_ += attackStep_;
            if (level_ >= 1.0f) {
                level_ = 1.0f;
                attacking_ = false;
            }
        } else {
            level_ *= factor_;
        }
        return out;
    }

private:
    float level_ = 0.0f;
    float attackStep_;
    float factor_;
    bool attacking_ = true;
};

}  // namespace audio
