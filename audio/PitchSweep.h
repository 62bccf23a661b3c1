#pragma once

namespace audio {

// A frequency that glides from `from` to `to` Hz over `time` seconds and then stays.
// Exponential glides sound even to the ear (same number of semitones per second).
struct PitchSweep {
    enum class Curve { Linear, Exponential };

    double from = 440.0;
    double to = 440.0;
    double time = 0.1;
    Curve curve = Curve::Exponential;

    double at(double t) const;
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractional notes bend the pitch.
double midiToHz(double note);

// Follows a sweep sample by sample but works the curve out only every few samples: the
// pitch moves slowly, and pow per sample was a large share of start-up time.
class SweepFollower {
public:
    SweepFollower(const PitchSweep& sweep, int sampleRate) : sweep_(sweep), sampleRate_(sampleRate), hz_(sweep.from) {}

    // Frequency for the current sample, then one sample on.
    double next() {
        if (count_ % kStep == 0) hz_ = sweep_.at(static_cast<double>(count_) / sampleRate_);
        ++count_;
        return hz_;
    }

    static constexpr long kStep = 16;

private:
    PitchSweep sweep_;
    int sampleRate_;
    double hz_;
    long count_ = 0;
};

}  // namespace audio
