#pragma once

#include <cstdint>
#include <vector>

#include "audio/Envelope.h"
#include "audio/Oscillator.h"

namespace audio {

// One note of a track. Times are in beats; pitch is a MIDI note number (60 = middle C).
struct Note {
    double beat = 0.0;
    double length = 1.0;
    double pitch = 60.0;
    float velocity = 1.0f;
};

// How a track sounds: a pitched chip voice, or one of the three noise-and-sine drums.
struct Instrument {
    enum class Kind { Tone, Kick, Snare, HiHat };

    Kind kind = Kind::Tone;
    Wave wave = Wave::Square;
    float duty = 0.5f;
    Adsr envelope;
    float gain = 0.25f;
    // Pitch wobble in semitones, starting after `vibratoDelay` seconds of the note.
    double vibratoDepth = 0.0;
    double vibratoHz = 5.5;
    double vibratoDelay = 0.15;
    // Optional softening of bright waves; 0 means no filter.
    double lowPassHz = 0.0;
};

// A pitched chip voice; vibrato and filter stay at their defaults.
inline Instrument chipTone(Wave wave, float duty, Adsr envelope, float gain) {
    Instrument inst;
    inst.wave = wave;
    inst.duty = duty;
    inst.envelope = envelope;
    inst.gain = gain;
    return inst;
}

struct Track {
    Instrument instrument;
    std::vector<Note> notes;
};

// A whole tune: every track plays against the same clock. `lengthBeats` is the loop length.
struct Song {
    double bpm = 120.0;
    double lengthBeats = 16.0;
    int sampleRate = 44100;
    std::uint32_t seed = 1;
    std::vector<Track> tracks;

    double secondsPerBeat() const { return 60.0 / bpm; }
};

}  // namespace audio
