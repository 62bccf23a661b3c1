#pragma once

namespace audio {

// The simplest smoothing filter: cheap, gentle 6 dB per octave low- or high-pass.
class OnePole {
public:
    enum class Mode { LowPass, HighPass };

    OnePole(Mode mode, double cutoffHz, int sampleRate);

    float process(float x) {
        low_ += coeff_ * (x - low_);
        return mode_ == Mode::LowPass ? low_ : x - low_;
    }
    // Lets a sweep move the cutoff while the filter runs.
    void setCutoff(double cutoffHz, int sampleRate);
    void reset() { low_ = 0.0f; }

private:
    Mode mode_;
    float coeff_ = 0.0f;
    float low_ = 0.0f;
};

}  // namespace audio
