// Effects heard during a fight: shots, hits, blasts, the boss alarm and the bombs.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "audio/Biquad.h"
#include "audio/Effects.h"
#include "audio/Envelope.h"
#include "audio/Limiter.h"
#include "audio/Mix.h"
#include "audio/Noise.h"
#include "audio/OnePole.h"
#include "audio/Oscillator.h"
#include "audio/PitchSweep.h"
#include "audio/Render.h"

namespace audio {

namespace {

// Gritty chip-style noise whose pitch and brightness fall as the blast dies away.
Pcm blast(std::uint32_t seed, double seconds, double startRate, double endRate, double halfLife) {
    Noise noise(seed);
    SweepFollower rate({startRate, endRate, seconds * 0.9}, kSampleRate);
    const PitchSweep cutoff{6000.0, 350.0, seconds * 0.8};
    OnePole lowPass(OnePole::Mode::LowPass, cutoff.from, kSampleRate);
    Oscillator thump(Wave::Sine);
    SweepFollower thumpPitch({120.0, 35.0, 0.25}, kSampleRate);
    Decay gritLevel(0.003, halfLife, kSampleRate);
    Decay thumpLevel(0.003, 0.07, kSampleRate);
    std::size_t i = 0;
    return synthesize(seconds, [&](double t) {
        // The filter sweep moves slowly too; its exp is costly, so only every few samples.
        if (i++ % SweepFollower::kStep == 0) lowPass.setCutoff(cutoff.at(t), kSampleRate);
        const float grit = lowPass.process(noise.nextHeld(rate.next(), kSampleRate)) * gritLevel.next();
        const float low = thump.next(thumpPitch.next(), kSampleRate) * thumpLevel.next();
        return grit + 0.6f * low;
    });
}

}  // namespace

Pcm shot() {
    Oscillator osc(Wave::Pulse, 0.25f);
    OnePole soften(OnePole::Mode::LowPass, 5000.0, kSampleRate);
    SweepFollower sweep({1800.0, 450.0, 0.09}, kSampleRate);
    Pcm pcm = synthesize(0.11, [&](double t) {
        return soften.process(osc.next(sweep.next(), kSampleRate)) * percussive(t, 0.002, 0.025);
    });
    finish(pcm, 0.25f);
    return pcm;
}

Pcm hit() {
    Noise noise(11);
    Biquad crunch = Biquad::lowPass(3500.0, 0.9, kSampleRate);
    Oscillator body(Wave::Square, 0.5f);
    SweepFollower drop({420.0, 110.0, 0.1}, kSampleRate);
    Pcm pcm = synthesize(0.14, [&](double t) {
        const float n = crunch.process(noise.next()) * percussive(t, 0.001, 0.018);
        const float b = body.next(drop.next(), kSampleRate) * percussive(t, 0.001, 0.03);
        return n + 0.5f * b;
    });
    finish(pcm, 0.45f, 0.02);
    return pcm;
}

Pcm explosion() {
    Pcm pcm = blast(23, 0.9, 4000.0, 180.0, 0.11);
    normalize(pcm, 1.0f);
    softLimit(pcm, 0.7f);
    finish(pcm, 0.85f, 0.12);
    return pcm;
}

Pcm bossExplosion() {
    Pcm pcm = blast(41, 0.9, 3000.0, 150.0, 0.12);
    mixInto(pcm, blast(43, 0.9, 3800.0, 160.0, 0.11), 0.32, 0.9f);
    mixInto(pcm, blast(47, 1.1, 2500.0, 90.0, 0.16), 0.68, 1.1f);
    // A long low rumble under the bursts carries the tail.
    Noise noise(53);
    Biquad deep = Biquad::lowPass(260.0, 0.8, kSampleRate);
    Decay rumbleLevel(0.05, 0.35, kSampleRate);
    mixInto(pcm, synthesize(1.85, [&](double) {
                return 2.5f * deep.process(noise.nextHeld(900.0, kSampleRate)) * rumbleLevel.next();
            }), 0.0);
    normalize(pcm, 1.0f);
    softLimit(pcm, 0.65f);
    finish(pcm, 0.9f, 0.25);
    return pcm;
}

Pcm bossWarning() {
    Oscillator saw(Wave::Saw);
    Oscillator square(Wave::Square, 0.5f);
    Biquad tone = Biquad::lowPass(2600.0, 1.2, kSampleRate);
    // Two full wails a second apart would drag; three in 1.5 s sounds urgent.
    double hz = 560.0;
    std::size_t i = 0;
    Pcm pcm = synthesize(1.5, [&](double t) {
        if (i++ % SweepFollower::kStep == 0) {
            const double wail = 0.5 - 0.5 * sineWave(2.0 * t + 0.25);  // starts at the low note
            hz = 560.0 * std::exp2(wail * 7.0 / 12.0);
        }
        return tone.process(0.6f * saw.next(hz, kSampleRate) + 0.4f * square.next(hz * 1.006, kSampleRate));
    });
    fadeEdges(pcm, 0.03, 0.1);
    finish(pcm, 0.55f, 0.1);
    return pcm;
}

Pcm bomb() {
    Oscillator boom(Wave::Sine);
    Oscillator knock(Wave::Triangle);
    SweepFollower boomPitch({95.0, 32.0, 0.3}, kSampleRate);
    SweepFollower knockPitch({220.0, 80.0, 0.08}, kSampleRate);
    Decay boomLevel(0.003, 0.12, kSampleRate);
    Decay knockLevel(0.001, 0.03, kSampleRate);
    Decay puffLevel(0.001, 0.05, kSampleRate);
    Noise noise(61);
    Biquad dull = Biquad::lowPass(700.0, 0.7, kSampleRate);
    Pcm pcm = synthesize(0.7, [&](double) {
        const float low = boom.next(boomPitch.next(), kSampleRate) * boomLevel.next();
        // Phone speakers hardly play 40 Hz, so a mid knock and a puff of noise carry the hit.
        const float mid = knock.next(knockPitch.next(), kSampleRate) * knockLevel.next();
        const float puff = dull.process(noise.next()) * puffLevel.next();
        return low + 0.5f * mid + 1.5f * puff;
    });
    normalize(pcm, 1.0f);
    softLimit(pcm, 0.7f);
    finish(pcm, 0.9f, 0.1);
    return pcm;
}

}  // namespace audio
