#include "audio/Music.h"

#include <array>
#include <string_view>

#include "audio/Pattern.h"
#include "audio/Sequencer.h"

namespace audio {

namespace {

constexpr double kSixteenth = 0.25;
constexpr double kEighth = 0.5;
constexpr double kBar = 4.0;

Instrument drum(Instrument::Kind kind, float gain) {
    Instrument inst;
    inst.kind = kind;
    inst.gain = gain;
    return inst;
}

// Appends one row of steps per bar; rows are written out in the tune's own text.
void addBars(Track& track, std::initializer_list<std::string_view> rows, double stepBeats, double firstBar = 0.0) {
    double bar = firstBar;
    for (const std::string_view row : rows) {
        const auto notes = parsePattern(row, stepBeats, bar * kBar);
        track.notes.insert(track.notes.end(), notes.begin(), notes.end());
        bar += 1.0;
    }
}

// Broken chord in sixteenths over one bar: the chord's notes up and down.
void addArpeggio(Track& track, double bar, std::array<int, 3> chord, float velocity) {
    static constexpr int kOrder[] = {0, 1, 2, 1};
    for (int step = 0; step < 16; ++step) {
        const int octaveUp = (step / 8) * 12;  // second half of the bar an octave higher
        const double pitch = chord[kOrder[step % 4]] + octaveUp;
        track.notes.push_back({bar * kBar + step * kSixteenth, kSixteenth * 0.9, pitch, velocity});
    }
}

// The same drum row in every bar of the tune.
void addDrumBars(Track& track, std::string_view row, int bars) {
    for (int bar = 0; bar < bars; ++bar) {
        const auto notes = parsePattern(row, kSixteenth, bar * kBar);
        track.notes.insert(track.notes.end(), notes.begin(), notes.end());
    }
}

}  // namespace

Song menuSong() {
    // Calm and spacious: A minor, F, C, G, then A minor and F turning back to the top.
    Song song;
    song.bpm = 100.0;
    song.lengthBeats = 6 * kBar;  // 14.4 s
    song.seed = 101;

    Track bass{chipTone(Wave::Triangle, 0.5f, {0.005, 0.2, 0.7f, 0.08}, 0.27f), {}};
    addBars(bass, {"A2 - - A3", "F2 - - F3", "C3 - - C3", "G2 - - B2", "A2 - - E3", "F2 - G2 -"}, 1.0);

    Track arp{chipTone(Wave::Pulse, 0.125f, {0.002, 0.06, 0.35f, 0.05}, 0.09f), {}};
    arp.instrument.lowPassHz = 3500.0;
    const std::array<std::array<int, 3>, 6> chords{{{69, 72, 76}, {65, 69, 72}, {67, 72, 76}, {67, 71, 74},
                                                   {69, 72, 76}, {65, 69, 74}}};
    for (int bar = 0; bar < 6; ++bar) addArpeggio(arp, bar, chords[bar], bar % 2 == 0 ? 1.0f : 0.85f);

    Track lead{chipTone(Wave::Pulse, 0.5f, {0.02, 0.2, 0.6f, 0.25}, 0.10f), {}};
    lead.instrument.lowPassHz = 2200.0;
    lead.instrument.vibratoDepth = 0.15;
    addBars(lead, {". . E5 - - - D5 C5 ", "C5 - - - A4 - - - ", "G4 - C5 - E5 - G5 - ", "F5 - - - E5 - D5 -",
                   "E5 - - - - - A5 - ", "G5 - F5 - E5 - D5 -"},
            kEighth);

    Track kick{drum(Instrument::Kind::Kick, 0.33f), {}};
    addDrumBars(kick, "x . . . . . . . x . . . . . . .", 6);
    Track hat{drum(Instrument::Kind::HiHat, 0.08f), {}};
    addDrumBars(hat, ". . x . . . x . . . x . . . x .", 6);

    song.tracks = {bass, arp, lead, kick, hat};
    return song;
}

Song gameplaySong() {
    // Driving: E minor, C, D, B, pumping eighth-note bass and a busy beat.
    Song song;
    song.bpm = 140.0;
    song.lengthBeats = 8 * kBar;  // about 13.7 s
    song.seed = 202;

    Track bass{chipTone(Wave::Pulse, 0.5f, {0.002, 0.08, 0.5f, 0.03}, 0.13f), {}};
    bass.instrument.lowPassHz = 900.0;
    const std::string_view bassRows[] = {"E2 E2 E3 E2 E2 E3 E2 D3", "C2 C2 C3 C2 C2 C3 C2 B2",
                                         "D2 D2 D3 D2 D2 D3 D2 A2", "B1 B1 B2 B1 B1 B2 D#2 F#2"};
    for (int bar = 0; bar < 8; ++bar) addBars(bass, {bassRows[bar % 4]}, kEighth, bar);

    Track arp{chipTone(Wave::Pulse, 0.25f, {0.002, 0.04, 0.3f, 0.03}, 0.07f), {}};
    arp.instrument.lowPassHz = 4000.0;
    const std::array<std::array<int, 3>, 4> chords{{{64, 67, 71}, {60, 64, 67}, {62, 66, 69}, {63, 66, 71}}};
    for (int bar = 0; bar < 8; ++bar) addArpeggio(arp, bar, chords[bar % 4], 1.0f);

    // Melody rests for the first four bars, then comes in over the repeat.
    Track lead{chipTone(Wave::Pulse, 0.5f, {0.005, 0.1, 0.7f, 0.1}, 0.11f), {}};
    lead.instrument.lowPassHz = 3000.0;
    lead.instrument.vibratoDepth = 0.2;
    addBars(lead, {"B4 - - - E5 - G5 - F#5 - E5 - D5 - B4 -", "C5 - - - E5 - G5 - - - E5 - C5 - - -",
                   "D5 - - - F#5 - A5 - - - F#5 - D5 - - -", "D#5 - - - F#5 - B5 - - - A5 - F#5 - D#5 -"},
            kSixteenth, 4.0);

    Track kick{drum(Instrument::Kind::Kick, 0.39f), {}};
    addDrumBars(kick, "x . . . . . . x x . . . . . . .", 8);
    Track snare{drum(Instrument::Kind::Snare, 0.20f), {}};
    addDrumBars(snare, ". . . . x . . . . . . . x . . .", 8);
    Track hat{drum(Instrument::Kind::HiHat, 0.08f), {}};
    addDrumBars(hat, "x . x . x . x . x . x . x . x x", 8);

    song.tracks = {bass, arp, lead, kick, snare, hat};
    return song;
}

Pcm musicMenu() { return renderLoop(menuSong()); }
Pcm musicGameplay() { return renderLoop(gameplaySong()); }

}  // namespace audio
