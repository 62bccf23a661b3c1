// Effects heard around the menus and rewards: clicks, coins, jingles and chimes.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <string_view>
#include <utility>

#include "audio/Biquad.h"
#include "audio/Effects.h"
#include "audio/Envelope.h"
#include "audio/Mix.h"
#include "audio/Noise.h"
#include "audio/Oscillator.h"
#include "audio/Pattern.h"
#include "audio/PitchSweep.h"
#include "audio/Render.h"
#include "audio/Sequencer.h"

namespace audio {

namespace {

// stepBeats is the length of one step in beats: 0.25 at 160 bpm is about 94 ms.
Track track(Instrument instrument, std::string_view steps, double stepBeats, double startBeat = 0.0) {
    return {instrument, parsePattern(steps, stepBeats, startBeat)};
}

// A bell-like tone: a few sine partials, the higher ones dying sooner. Each partial is a
// point turning round a circle and shrinking a little every sample, which is an exactly
// decaying sine for a few multiplies (sin and exp per sample made start-up slow).
Pcm chime(double hz, double seconds, double halfLife) {
    static constexpr int kPartials = 4;
    // The upper two ratios are not whole numbers, which gives the metallic colour of a bell.
    static constexpr double kRatio[kPartials] = {1.0, 2.0, 3.01, 4.23};
    static constexpr double kLevel[kPartials] = {1.0, 0.35, 0.15, 0.08};
    static constexpr double kAttack = 0.004;
    double re[kPartials], im[kPartials], turnRe[kPartials], turnIm[kPartials];
    for (int p = 0; p < kPartials; ++p) {
        const double w = 2.0 * std::numbers::pi * hz * kRatio[p] / kSampleRate;
        // The ratio also scales the decay: with a half-life of 0.12 s, the partial at ratio 2
        // halves every 0.06 s.
        const double shrink = std::exp2(-kRatio[p] / (halfLife * kSampleRate));
        // The point starts on the real axis and the output reads the imaginary part, so each
        // partial begins at zero, as a sine does.
        re[p] = kLevel[p];
        im[p] = 0.0;
        turnRe[p] = shrink * std::cos(w);
        turnIm[p] = shrink * std::sin(w);
    }
    return synthesize(seconds, [&](double t) {
        double sum = 0.0;
        for (int p = 0; p < kPartials; ++p) {
            sum += im[p];
            // The new real part waits in r because the next line still needs the old one;
            // overwriting re[p] first would spoil the rotation.
            const double r = re[p] * turnRe[p] - im[p] * turnIm[p];
            im[p] = re[p] * turnIm[p] + im[p] * turnRe[p];
            re[p] = r;
        }
        // A 4 ms ramp softens the strike; at 2 ms the level is half.
        return static_cast<float>(sum * std::min(1.0, t / kAttack));
    });
}

}  // namespace

Pcm pickup() {
    Song song;
    song.bpm = 330.0;  // a sixteenth is about 45 ms: a quick upward flourish
    // Five steps of 0.25 beats; change this together with the pattern.
    song.lengthBeats = 1.25;
    song.tracks.push_back(track(chipTone(Wave::Pulse, 0.25f, {0.002, 0.03, 0.6f, 0.06}, 0.5f), "C6 E6 G6 C7 -", 0.25));
    Pcm pcm = renderOnce(song);
    finish(pcm, 0.45f);
    return pcm;
}

Pcm coin() {
    Song song;
    song.bpm = 60.0;  // beats are seconds here
    // The sustain is zero, but the 0.35 s decay outlasts both notes, so neither falls silent
    // before it is released.
    Instrument bell = chipTone(Wave::Pulse, 0.5f, {0.002, 0.35, 0.0f, 0.05}, 0.5f);
    song.tracks.push_back({bell, {{0.0, 0.07, 83.0}, {0.07, 0.3, 88.0}}});  // B5 then E6
    // The second note starts at 0.07 and lasts 0.3, which gives this length.
    song.lengthBeats = 0.37;
    Pcm pcm = renderOnce(song);
    finish(pcm, 0.4f);
    return pcm;
}

Pcm click() {
    Oscillator tick(Wave::Sine);
    Noise noise(71);
    Biquad bright = Biquad::highPass(3000.0, 0.7, kSampleRate);
    // The noise halves every 2 ms and the tone every 6 ms, so the noise marks the onset and the
    // tone is what remains.
    Pcm pcm = synthesize(0.035, [&](double t) {
        return tick.next(1500.0, kSampleRate) * percussive(t, 0.0005, 0.006) +
               0.4f * bright.process(noise.next()) * percussive(t, 0.0003, 0.002);
    });
    finish(pcm, 0.3f, 0.005);
    return pcm;
}

Pcm win() {
    Song song;
    song.bpm = 160.0;
    // Each track below has 14 steps of 0.25 beats, which makes 3.5 beats or about 1.3 s.
    song.lengthBeats = 3.5;
    const Adsr env{0.003, 0.08, 0.6f, 0.15};
    song.tracks.push_back(track(chipTone(Wave::Pulse, 0.5f, env, 0.5f), "C5 E5 G5 C6 - . G5 C6 - - - - - -", 0.25));
    song.tracks.push_back(track(chipTone(Wave::Pulse, 0.25f, env, 0.3f), "G4 C5 E5 G5 - . E5 G5 - - - - - -", 0.25));
    song.tracks.push_back(track(chipTone(Wave::Triangle, 0.5f, {0.003, 0.1, 0.8f, 0.15}, 0.6f),
                                "C3 - - - G3 - - - C3 - - - - -", 0.25));
    Pcm pcm = renderOnce(song);
    finish(pcm, 0.6f, 0.05);
    return pcm;
}

Pcm lose() {
    Song song;
    song.bpm = 132.0;
    song.lengthBeats = 3.5;
    Instrument sad = chipTone(Wave::Saw, 0.5f, {0.01, 0.1, 0.7f, 0.2}, 0.5f);
    sad.lowPassHz = 1800.0;
    sad.vibratoDepth = 0.3;
    sad.vibratoDelay = 0.25;
    // Both lines step down a semitone at a time for four notes, then the remaining three steps
    // complete the 3.5 beats.
    song.tracks.push_back(track(sad, "G4 F#4 F4 E4 - - -", 0.5));
    song.tracks.push_back(track(chipTone(Wave::Triangle, 0.5f, {0.01, 0.1, 0.8f, 0.2}, 0.6f), "C3 B2 Bb2 A2 - - -", 0.5));
    Pcm pcm = renderOnce(song);
    finish(pcm, 0.55f, 0.05);
    return pcm;
}

Pcm unlock() {
    // A quick upward sweep that opens into a sparkle of bells.
    Oscillator rise(Wave::Pulse, 0.25f);
    SweepFollower sweep({300.0, 1200.0, 0.22}, kSampleRate);
    Pcm pcm = synthesize(0.24, [&](double t) { return 0.4f * rise.next(sweep.next(), kSampleRate) * percussive(t, 0.004, 0.2); });
    // After 0.24 s the sweep is still at roughly 0.44 of its envelope, so without this fade it
    // would end in a click. It comes before the bells are mixed in, so they are not faded with it.
    fadeEdges(pcm, 0.002, 0.03);
    // The bells enter at 0.20, 0.26, 0.32 and 0.38 s. The first overlaps the end of the sweep, and
    // mixInto() lengthens the sound to hold the rest, to about 0.98 s.
    double at = 0.2;
    for (const double note : {88.0, 92.0, 95.0, 100.0}) {  // E6 G#6 B6 E7
        mixInto(pcm, chime(midiToHz(note), 0.6, 0.12), at, 0.5f);
        at += 0.06;
    }
    finish(pcm, 0.5f, 0.05);
    return pcm;
}

Pcm revive() {
    Oscillator body(Wave::Triangle);
    Oscillator shimmer(Wave::Sine);
    SweepFollower sweep({220.0, 880.0, 0.9}, kSampleRate);
    Pcm pcm = synthesize(1.1, [&](double t) {
        // The sweep advances once per sample and both oscillators share the value, which keeps the
        // shimmer exactly an octave above the body.
        const double hz = sweep.next();
        // Swings the level between 0.3 and 1.0 twelve times a second.
        const float tremolo = 0.65f + 0.35f * sineWave(12.0 * t);
        return tremolo * (body.next(hz, kSampleRate) + 0.3f * shimmer.next(hz * 2.0, kSampleRate));
    });
    fadeEdges(pcm, 0.06, 0.3);
    // Added after the fade so the bell keeps its own decay. It starts at 0.6 s and lasts 0.5 s,
    // ending with the 1.1 s body.
    mixInto(pcm, chime(midiToHz(93.0), 0.5, 0.12), 0.6, 0.4f);  // A6 as the drone returns
    finish(pcm, 0.5f, 0.05);
    return pcm;
}

Pcm offer() {
    Pcm pcm = chime(midiToHz(88.0), 1.0, 0.2);       // E6
    // Seven semitones above the first bell and a little quieter; the late start stretches the
    // sound to about 1.15 s.
    mixInto(pcm, chime(midiToHz(95.0), 1.0, 0.2), 0.15, 0.8f);  // B6
    finish(pcm, 0.35f, 0.1);
    return pcm;
}

}  // namespace audio
