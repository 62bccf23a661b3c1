/*
 * Renders a song's notes to samples and mixes them into one block. renderLoop and renderOnce both
 * walk the song through forEachRenderedNote, which has renderNote make each distinct sound of a
 * track once, then hands it over with a start frame for every note that uses it. renderNote sizes
 * the buffer first, lets a tone or drum voice fill it, and applies edge fades and gain last. The
 * two mixers differ in where ringing tails go: renderLoop folds them back under the start, while
 * renderOnce grows its buffer to hold them.
 */
#include "audio/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "audio/Biquad.h"
#include "audio/Limiter.h"
#include "audio/Mix.h"
#include "audio/Noise.h"
#include "audio/OnePole.h"
#include "audio/Oscillator.h"
#include "audio/PitchSweep.h"

namespace audio {

namespace {

// Chip tunes sit well below full scale; the limiter only catches chance pile-ups.
constexpr float kLimiterThreshold = 0.85f;

// Vibrato and sweeps change slowly; working them out every few samples saves most of the
// exp and sin calls without any audible stepping.
constexpr std::size_t kControlStep = 16;

std::size_t framesFor(double seconds, int sampleRate) {
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * sampleRate)));
}

// The per-sample loop of a tone. Wave shape and filter are template arguments so each
// combination gets its own tight loop instead of deciding them again every sample.
template <typename Shape, typename Filter>
void toneLoop(const Instrument& inst, double base, double gate, int sampleRate, Shape&& shape, Filter&& filter,
              std::vector<float>& out) {
    double phase = 0.0;
    double increment = base / sampleRate;
    const double step = static_cast<double>(kControlStep) / sampleRate;
    for (std::size_t block = 0; block < out.size(); block += kControlStep) {
        const double t = static_cast<double>(block) / sampleRate;
        if (inst.vibratoDepth > 0.0 && t > inst.vibratoDelay) {
            // Time is counted from the end of the delay, so the wobble starts at zero and the
            // pitch leaves its base without a jump. At the peak of a 0.5 semitone depth the
            // frequency is multiplied by 2^(0.5 / 12), about 1.029.
            const double wobble = inst.vibratoDepth * sineWave(inst.vibratoHz * (t - inst.vibratoDelay));
            increment = base * std::exp2(wobble / 12.0) / sampleRate;
        }
        // The envelope is straight lines, so a line between control points follows it closely.
        const float from = inst.envelope.at(t, gate);
        // Each block reads the envelope afresh at its start, so rounding in the slope cannot build
        // up over a long note.
        const float slope = (inst.envelope.at(t + step, gate) - from) / static_cast<float>(kControlStep);
        const std::size_t end = std::min(out.size(), block + kControlStep);
        for (std::size_t i = block; i < end; ++i) {
            out[i] = filter(shape(phase)) * (from + slope * static_cast<float>(i - block));
            phase += increment;
            // The Square and Pulse shapes compare the phase with the duty directly, so it has to
            // be wrapped here. One subtraction is enough as long as the pitch stays below the
            // sample rate.
            if (phase >= 1.0) phase -= 1.0;
        }
    }
}

// Chooses the loop for the wave once per note; duty matters only to Square and Pulse.
template <typename Filter>
void toneWithFilter(const Instrument& inst, double base, double gate, int sampleRate, Filter&& filter, std::vector<float>& out) {
    const float duty = inst.duty;
    switch (inst.wave) {
        case Wave::Sine: toneLoop(inst, base, gate, sampleRate, [](double p) { return sineWave(p); }, filter, out); break;
        case Wave::Square:
            toneLoop(inst, base, gate, sampleRate, [duty](double p) { return p < duty ? 1.0f : -1.0f; }, filter, out);
            break;
        case Wave::Pulse: {
            const float high = std::clamp(duty, 0.01f, 0.99f);  // same limits as pulseWave
            const float low = -high / (1.0f - high);
            toneLoop(inst, base, gate, sampleRate, [high, low](double p) { return p < high ? 1.0f : low; }, filter, out);
            break;
        }
        case Wave::Saw: toneLoop(inst, base, gate, sampleRate, [](double p) { return sawWave(p); }, filter, out); break;
        case Wave::Triangle:
            toneLoop(inst, base, gate, sampleRate, [](double p) { return triangleWave(p); }, filter, out);
            break;
    }
}

// The filter is created anew for each note, so no state leaks from one note into the next and a
// cached rendering does not depend on what was played before it.
void renderTone(const Instrument& inst, const Note& note, double gate, int sampleRate, std::vector<float>& out) {
    const double base = midiToHz(note.pitch);
    if (inst.lowPassHz > 0.0) {
        OnePole lowPass(OnePole::Mode::LowPass, inst.lowPassHz, sampleRate);
        toneWithFilter(inst, base, gate, sampleRate, [&](float s) { return lowPass.process(s); }, out);
    } else {
        toneWithFilter(inst, base, gate, sampleRate, [](float s) { return s; }, out);
    }
}

// The pitch falls from 150 to 45 Hz in 0.09 s and then stays there until the buffer ends; the
// note's own pitch plays no part.
void renderKick(int sampleRate, std::vector<float>& out) {
    SweepFollower drop({150.0, 45.0, 0.09}, sampleRate);
    Oscillator osc(Wave::Sine);
    Decay level(0.002, 0.05, sampleRate);
    for (float& s : out) s = osc.next(drop.next(), sampleRate) * level.next();
}

// Mixes a short 190 Hz triangle body with band-passed noise. The two have separate decays, so
// either can be changed without altering the length of the other. The same seed gives the same
// hit.
void renderSnare(int sampleRate, std::uint32_t seed, std::vector<float>& out) {
    Noise noise(seed);
    Biquad band = Biquad::bandPass(2000.0, 0.7, sampleRate);
    Oscillator body(Wave::Triangle);
    Decay bodyLevel(0.001, 0.025, sampleRate);
    Decay rattleLevel(0.001, 0.04, sampleRate);
    for (float& s : out) {
        s = 0.6f * body.next(190.0, sampleRate) * bodyLevel.next() +
            1.6f * band.process(noise.next()) * rattleLevel.next();
    }
}

void renderHat(int sampleRate, std::uint32_t seed, std::vector<float>& out) {
    Noise noise(seed);
    Biquad high = Biquad::highPass(7000.0, 0.7, sampleRate);
    Decay level(0.0005, 0.012, sampleRate);
    for (float& s : out) s = high.process(noise.next()) * level.next();
}

// Drums ignore the note's length, so their buffer sizes are fixed here; renderNote sizes a Tone
// from its envelope instead.
double drumSeconds(Instrument::Kind kind) {
    switch (kind) {
        case Instrument::Kind::Kick: return 0.35;
        case Instrument::Kind::Snare: return 0.22;
        case Instrument::Kind::HiHat: return 0.09;
        case Instrument::Kind::Tone: break;
    }
    return 0.0;
}

// Unsigned arithmetic wraps on overflow, so any song seed will do. Song seed 1, track 2, note 3
// gives 7919 + 209458 + 93 = 217470.
std::uint32_t noteSeed(std::uint32_t songSeed, std::size_t track, std::size_t note) {
    return songSeed * 7919u + static_cast<std::uint32_t>(track) * 104729u + static_cast<std::uint32_t>(note) * 31u;
}

// Calls visit(renderedNote, startFrame) for every note of one pass. Tunes repeat the same
// notes bar after bar, so each track renders a given pitch, length and velocity only once;
// drums likewise sound the same on every hit, as on the old chips.
template <typename Visit>
void forEachRenderedNote(const Song& song, Visit&& visit) {
    const double spb = song.secondsPerBeat();
    for (std::size_t t = 0; t < song.tracks.size(); ++t) {
        const Track& track = song.tracks[t];
        const bool drum = track.instrument.kind != Instrument::Kind::Tone;
        std::map<std::tuple<double, double, float>, Pcm> rendered;
        for (const Note& note : track.notes) {
            // Drums put zeros in place of pitch and length because their voices use neither.
            // Velocity stays in the key because renderNote multiplies it into the samples.
            const auto key = drum ? std::tuple{0.0, 0.0, note.velocity} : std::tuple{note.pitch, note.length, note.velocity};
            auto it = rendered.find(key);
            if (it == rendered.end()) {
                // The last part of the seed counts the distinct sounds made so far in this track,
                // not the note's place in the list, so repeating an earlier hit does not change
                // the noise of later ones.
                const auto seed = noteSeed(song.seed, t, rendered.size());
                it = rendered.emplace(key, renderNote(track.instrument, note, spb, song.sampleRate, seed)).first;
            }
            // The start is rounded from the absolute beat, so errors do not add up along the tune.
            // At 120 bpm and 44100 Hz, beat 0.25 falls on 5512.5 and becomes frame 5513.
            visit(it->second, framesFor(note.beat * spb, song.sampleRate));
        }
    }
}

}  // namespace

// 16 beats at 120 bpm last 8 s, which is 352800 frames at 44100 Hz.
std::size_t loopFrames(const Song& song) { return framesFor(song.lengthBeats * song.secondsPerBeat(), song.sampleRate); }

Pcm renderNote(const Instrument& instrument, const Note& note, double secondsPerBeat, int sampleRate,
               std::uint32_t seed) {
    Pcm pcm;
    pcm.sampleRate = sampleRate;
    // The gate is the time the note is held, in seconds; a negative length counts as 0.
    const double gate = std::max(0.0, note.length * secondsPerBeat);
    const double seconds = instrument.kind == Instrument::Kind::Tone ? instrument.envelope.length(gate)
                                                                     : drumSeconds(instrument.kind);
    pcm.samples.assign(framesFor(seconds, sampleRate), 0.0f);
    switch (instrument.kind) {
        case Instrument::Kind::Tone: renderTone(instrument, note, gate, sampleRate, pcm.samples); break;
        case Instrument::Kind::Kick: renderKick(sampleRate, pcm.samples); break;
        case Instrument::Kind::Snare: renderSnare(sampleRate, seed, pcm.samples); break;
        case Instrument::Kind::HiHat: renderHat(sampleRate, seed, pcm.samples); break;
    }
    // Belt and braces against clicks: whatever the envelope did, start and end at zero.
    fadeEdges(pcm, 0.001, 0.004);
    // Gain scales the finished note evenly, so the faded ends stay at zero. A gain of 0.25 at
    // velocity 0.5 multiplies the samples by 0.125.
    applyGain(pcm, instrument.gain * note.velocity);
    return pcm;
}

Pcm renderLoop(const Song& song) {
    Pcm out;
    out.sampleRate = song.sampleRate;
    out.samples.assign(loopFrames(song), 0.0f);
    // With no frames there is no position to wrap a note to, so an empty loop returns before any
    // mixing.
    if (out.samples.empty()) return out;
    forEachRenderedNote(song, [&](const Pcm& note, std::size_t start) { mixIntoLooped(out, note, start); });
    // The offset is taken out before limiting, so that the limiter works on the levels that are
    // actually kept.
    removeDc(out);
    softLimit(out, kLimiterThreshold);
    return out;
}

// Each distinct sound is still rendered only once, then added again for every pass. Zero or
// negative passes give an empty block.
Pcm renderOnce(const Song& song, int passes) {
    Pcm out;
    out.sampleRate = song.sampleRate;
    const std::size_t pass = loopFrames(song);
    const auto count = static_cast<std::size_t>(std::max(0, passes));
    out.samples.assign(pass * count, 0.0f);
    forEachRenderedNote(song, [&](const Pcm& note, std::size_t start) {
        for (std::size_t p = 0; p < count; ++p) {
            // Same frame positions as renderLoop uses, pass after pass.
            const std::size_t at = start + p * pass;
            // Only a tail that rings past the current end makes the buffer grow. The new samples
            // start at zero because the loop below adds to them, and later notes may overlap
            // there.
            if (out.samples.size() < at + note.samples.size()) out.samples.resize(at + note.samples.size(), 0.0f);
            for (std::size_t i = 0; i < note.samples.size(); ++i) out.samples[at + i] += note.samples[i];
        }
    });
    // Limiting waits until all passes are summed, since overlapping tails can raise the level
    // above that of any single note.
    softLimit(out, kLimiterThreshold);
    return out;
}

}  // namespace audio
