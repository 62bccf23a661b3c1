#pragma once

#include <algorithm>
#include <array>
#include <cmath>

namespace audio {

enum class Wave { Sine, Square, Pulse, Saw, Triangle };

namespace detail {
inline constexpr int kSineTableSize = 4096;
// One cycle of sine plus a guard point, filled on first use.
const std::array<float, kSineTableSize + 1>& sineTable();

// Most callers already keep the phase in [0, 1); skip the floor call for them.
inline double fraction(double phase) {
    if (phase >= 0.0 && phase < 1.0) return phase;
    const double f = phase - std::floor(phase);
    return f < 1.0 ? f : 0.0;  // a tiny negative phase can round up to exactly 1
}
}  // namespace detail

// Single-cycle shapes; phase is in cycles, any real value (only the fraction counts).
// They sit in the header because start-up time is spent almost entirely in them.

// Table lookup: library sin per sample was the main cost of start-up.
inline float sineWave(double phase) {
    const double pos = detail::fraction(phase) * detail::kSineTableSize;
    const int i = static_cast<int>(pos);
    const float k = static_cast<float>(pos - i);
    const auto& table = detail::sineTable();
    return table[i] + k * (table[i + 1] - table[i]);
}

// High for the first `duty` part of the cycle, low for the rest.
inline float squareWave(double phase, float duty = 0.5f) { return detail::fraction(phase) < duty ? 1.0f : -1.0f; }

// A square whose low part is scaled so the average is zero at any duty: narrow chip pulses
// without a DC offset. Peaks at 1.
inline float pulseWave(double phase, float duty = 0.5f) {
    const float d = std::clamp(duty, 0.01f, 0.99f);
    return detail::fraction(phase) < d ? 1.0f : -d / (1.0f - d);
}

inline float sawWave(double phase) { return static_cast<float>(2.0 * detail::fraction(phase) - 1.0); }

// Starts at 0 rising, like the sine, so notes begin without a step.
inline float triangleWave(double phase) {
    const double p = detail::fraction(phase);
    if (p < 0.25) return static_cast<float>(4.0 * p);
    if (p < 0.75) return static_cast<float>(2.0 - 4.0 * p);
    return static_cast<float>(4.0 * p - 4.0);
}

inline float waveAt(Wave wave, double phase, float duty = 0.5f) {
    switch (wave) {
        case Wave::Sine: return sineWave(phase);
        case Wave::Square: return squareWave(phase, duty);
        case Wave::Pulse: return pulseWave(phase, duty);
        case Wave::Saw: return sawWave(phase);
        case Wave::Triangle: return triangleWave(phase);
    }
    return 0.0f;
}

// A phase accumulator so the frequency can change every sample without jumps in the wave.
class Oscillator {
public:
    explicit Oscillator(Wave wave = Wave::Sine, float duty = 0.5f, double startPhase = 0.0)
        : wave_(wave), duty_(duty), phase_(detail::fraction(startPhase)) {}

    // Returns the current sample, then advances by one sample at `frequency`.
    float next(double frequency, int sampleRate) {
        const float value = waveAt(wave_, phase_, duty_);
        // Kept in [0, 1) so long tones stay precise.
        phase_ = detail::fraction(phase_ + frequency / sampleRate);
        return value;
    }

    void setDuty(float duty) { duty_ = duty; }
    double phase() const { return phase_; }

private:
    Wave wave_;
    float duty_;
    double phase_;
};

}  // namespace audio
