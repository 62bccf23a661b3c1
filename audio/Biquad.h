#pragma once

namespace audio {

// Two-pole resonant filter (the usual audio-cookbook forms): steeper than OnePole and with
// a resonance knob, for band-passed noise and the "wah" of sweeps.
class Biquad {
public:
    static Biquad lowPass(double cutoffHz, double q, int sampleRate);
    static Biquad highPass(double cutoffHz, double q, int sampleRate);
    static Biquad bandPass(double centreHz, double q, int sampleRate);

    float process(float x) {
        const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }
    void reset() { x1_ = x2_ = y1_ = y2_ = 0.0f; }

private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2);

    float b0_, b1_, b2_, a1_, a2_;
    float x1_ = 0.0f, x2_ = 0.0f, y1_ = 0.0f, y2_ = 0.0f;
};

}  // namespace audio
