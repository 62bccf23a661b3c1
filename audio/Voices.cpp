#include "audio/Voices.h"

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "audio/Biquad.h"
#include "audio/Noise.h"
#include "audio/Oscillator.h"
#include "audio/Render.h"

namespace audio {

namespace {

// One syllable: when it starts, how long it lasts, its pitch and where the pitch ends.
struct Syllable {
    double start;
    double length;
    double hz;
    double endRatio;  // pitch at the end over pitch at the start
    int vowel;        // index into the formant table
};

// Two formants per vowel, roughly "ah", "eh", "oh": enough to make a buzz sound spoken.
constexpr std::array<std::array<double, 2>, 3> kFormants{{{750, 1200}, {500, 1800}, {450, 850}}};

// Smooth rise and fall inside a syllable, so syllables never click.
float syllableEnvelope(double x) {
    if (x <= 0.0 || x >= 1.0) return 0.0f;
    return static_cast<float>(std::sin(std::numbers::pi * x) * (x < 0.15 ? x / 0.15 : 1.0));
}

// A buzz shaped by the formants of each syllable's vowel, through a radio's narrow band,
// with a squelch of static at the start and end of the transmission.
Pcm chatter(Wave wave, float duty, const std::vector<Syllable>& syllables, double seconds, std::uint32_t seed,
            float peak) {
    Oscillator voice(wave, duty);
    Noise noise(seed);
    std::vector<std::array<Biquad, 2>> formants;
    for (const auto& f : kFormants)
        formants.push_back({Biquad::bandPass(f[0], 4.0, kSampleRate), Biquad::bandPass(f[1], 5.0, kSampleRate)});
    Biquad radioLow = Biquad::highPass(320.0, 0.7, kSampleRate);
    Biquad radioHigh = Biquad::lowPass(3200.0, 0.7, kSampleRate);
    std::size_t at = 0;
    Pcm pcm = synthesize(seconds, [&](double t) {
        while (at + 1 < syllables.size() && t >= syllables[at + 1].start) ++at;
        const Syllable& s = syllables[at];
        const double x = (t - s.start) / s.length;
        const float env = syllableEnvelope(x);
        const double hz = s.hz * std::pow(s.endRatio, std::clamp(x, 0.0, 1.0));
        const float source = voice.next(hz, kSampleRate) * env;
        float spoken = 0.0f;
        for (std::size_t v = 0; v < formants.size(); ++v) {
            const float a = formants[v][0].process(source);
            const float b = formants[v][1].process(source);
            if (static_cast<int>(v) == s.vowel) spoken = a + 0.6f * b;
        }
        const double squelch = std::exp(-t / 0.02) + std::exp(-(seconds - t) / 0.015);
        const float hiss = noise.next() * static_cast<float>(0.02 + 0.5 * squelch);
        return radioHigh.process(radioLow.process(spoken + 0.15f * source + hiss));
    });
    finish(pcm, peak, 0.02);
    return pcm;
}

// Syllables one after another from their lengths, a gap after each.
std::vector<Syllable> sequence(double first, std::initializer_list<std::array<double, 4>> parts, double gap) {
    std::vector<Syllable> out;
    double at = first;
    int vowel = 0;
    for (const auto& p : parts) {
        out.push_back({at, p[0], p[1], p[2], static_cast<int>(p[3])});
        at += p[0] + gap;
        vowel = (vowel + 1) % 3;
    }
    return out;
}

}  // namespace

Pcm voiceCommander() {
    // Length, pitch, glide, vowel: even and low, falling at the end of the phrase.
    const auto s = sequence(0.04,
                            {{0.12, 118, 1.02, 0},
                             {0.10, 124, 0.98, 1},
                             {0.14, 120, 1.0, 2},
                             {0.09, 128, 0.97, 0},
                             {0.12, 122, 1.0, 1},
                             {0.18, 116, 0.85, 2}},
                            0.035);
    return chatter(Wave::Saw, 0.5f, s, 1.0, 301, 0.5f);
}

Pcm voiceWingLeader() {
    // Quick and bright, with a lift at the end.
    const auto s = sequence(0.03,
                            {{0.07, 230, 1.05, 1},
                             {0.06, 250, 1.0, 0},
                             {0.08, 240, 1.04, 2},
                             {0.06, 262, 0.98, 1},
                             {0.07, 248, 1.02, 0},
                             {0.06, 255, 1.0, 2},
                             {0.12, 250, 1.18, 1}},
                            0.028);
    return chatter(Wave::Pulse, 0.35f, s, 0.8, 302, 0.5f);
}

Pcm voiceEngineer() {
    // A robot's beeps: square tones on set steps, each held flat, with a short gap.
    static constexpr std::array<double, 8> kSteps{880, 1175, 988, 1319, 1047, 784, 1175, 1568};
    static constexpr double kBeep = 0.06, kGap = 0.03;
    Oscillator beep(Wave::Square, 0.5f);
    Oscillator wobble(Wave::Sine);
    Biquad soften = Biquad::lowPass(4200.0, 0.7, kSampleRate);
    const double length = kSteps.size() * (kBeep + kGap) + 0.05;
    Pcm pcm = synthesize(length, [&](double t) {
        const auto i = static_cast<std::size_t>(t / (kBeep + kGap));
        const double x = t - static_cast<double>(i) * (kBeep + kGap);
        if (i >= kSteps.size() || x > kBeep) {
            beep.next(0.0, kSampleRate);
            return soften.process(0.0f);
        }
        const float env = syllableEnvelope(x / kBeep);
        const double hz = kSteps[i] * (1.0 + 0.01 * wobble.next(30.0, kSampleRate));
        return soften.process(0.6f * beep.next(hz, kSampleRate) * env);
    });
    finish(pcm, 0.35f, 0.02);
    return pcm;
}

}  // namespace audio
