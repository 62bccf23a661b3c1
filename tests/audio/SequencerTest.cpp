/*
 * Follows a tune from text to sound: note names become MIDI numbers, pattern strings become timed
 * notes, notes become short clips, and a song becomes either a straight render or a seamless loop.
 * The parser tests compare exact beats and lengths, counted in steps from the pattern's start. The
 * sequencer tests all start from audio::Song values, most of them from testSong, and compare whole
 * renders with each other instead of with stored samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/Pattern.h"
#include "audio/Sequencer.h"

namespace {

// A name is a letter in either case, an optional sharp or flat, and an octave that may be
// negative. The numbers fit 12 * (octave + 1) + semitone, so A4 is 12 * 5 + 9 = 69, and C#4 and
// Db4 meet at 61.
TEST(AudioPattern, NoteNames) {
    const std::pair<const char*, int> good[] = {{"C4", 60}, {"A4", 69}, {"C#4", 61}, {"Db4", 61}, {"Bb3", 58},
                                                {"B3", 59}, {"c5", 72}, {"C-1", 0},  {"G9", 127}};
    for (const auto& [name, midi] : good) EXPECT_EQ(audio::noteNumber(name), midi) << name;
    // The last two are well formed but out of range: Cb-1 would come to -1 and G#9 to 128, one
    // step beyond each end of 0 to 127.
    for (const char* bad : {"", "C", "H4", "C#", "C44", "4C", "x", "Cb-1", "G#9"}) {
        EXPECT_FALSE(audio::noteNumber(bad).has_value()) << bad;
    }
}

// Each token takes one step of half a beat, counted from beat 8. A dash lengthens the note before
// it, a dot is a rest, and the double space adds no step of its own.
TEST(AudioPattern, StepsRestsAndHolds) {
    const auto notes = audio::parsePattern("C4 - . E4 x  - -", 0.5, 8.0, 0.7f);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_DOUBLE_EQ(notes[0].beat, 8.0);
    EXPECT_DOUBLE_EQ(notes[0].length, 1.0);
    EXPECT_DOUBLE_EQ(notes[0].pitch, 60.0);
    EXPECT_FLOAT_EQ(notes[0].velocity, 0.7f);
    // E4 is the fourth token, so it starts at 8 + 3 * 0.5 = 9.5; the hold and the rest before it
    // both used up time.
    EXPECT_DOUBLE_EQ(notes[1].beat, 9.5);
    EXPECT_DOUBLE_EQ(notes[1].length, 0.5);
    EXPECT_DOUBLE_EQ(notes[1].pitch, 64.0);
    EXPECT_DOUBLE_EQ(notes[2].beat, 10.0);
    // One step for the x itself and two for its holds: 3 * 0.5 = 1.5.
    EXPECT_DOUBLE_EQ(notes[2].length, 1.5);
}

// A hold with no sounding note before it still takes its step. Here C4 lands on beat 1 after the
// leading dash, stays one beat long because the rest cut it off, and D4 lands on beat 4.
TEST(AudioPattern, HoldAfterRestOrAtStartIsSilence) {
    const auto notes = audio::parsePattern("- C4 . - D4", 1.0);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_DOUBLE_EQ(notes[0].beat, 1.0);
    EXPECT_DOUBLE_EQ(notes[0].length, 1.0);
    EXPECT_DOUBLE_EQ(notes[1].beat, 4.0);
}

// One bad token throws away the whole pattern, even the good notes before it. Steps in the message
// count from 1. Empty text also gives no notes, so only the error string tells a mistake from an
// empty pattern.
TEST(AudioPattern, BadStepIsReportedAndNothingPlays) {
    std::string error;
    EXPECT_TRUE(audio::parsePattern("C4 E4 Q7 G4", 1.0, 0.0, 1.0f, &error).empty());
    EXPECT_EQ(error, "bad step 'Q7' at step 3");
    EXPECT_TRUE(audio::parsePattern("", 1.0).empty());
}

// Three tracks cover a pitched wave, a kick and a noisy hat. C6 starts at beat 1.5 and its four
// holds stretch it to 2.5 beats, so it is held right up to beat 4 and only its release crosses the
// loop point.
audio::Song testSong() {
    audio::Song song;
    song.bpm = 120.0;
    song.lengthBeats = 4.0;  // two seconds
    audio::Instrument lead;
    lead.wave = audio::Wave::Pulse;
    lead.duty = 0.25f;
    lead.envelope = {0.01, 0.1, 0.6f, 0.3};
    lead.vibratoDepth = 0.3;
    // The last note rings past the end of the loop.
    song.tracks.push_back({lead, audio::parsePattern("C5 E5 G5 C6 - - - -", 0.5)});
    audio::Instrument kick;
    kick.kind = audio::Instrument::Kind::Kick;
    song.tracks.push_back({kick, audio::parsePattern("x . x . x . x x", 0.5)});
    audio::Instrument hat;
    hat.kind = audio::Instrument::Kind::HiHat;
    song.tracks.push_back({hat, audio::parsePattern(". x . x . x . x", 0.5, 0.0, 0.5f)});
    return song;
}

TEST(AudioSequencer, NotesStartAndEndSilent) {
    const audio::Song song = testSong();
    for (const audio::Track& track : song.tracks) {
        for (const audio::Note& note : track.notes) {
            const audio::Pcm pcm = audio::renderNote(track.instrument, note, song.secondsPerBeat(), 44100, 9);
            // An assertion, because front() and back() below are undefined on an empty vector.
            ASSERT_FALSE(pcm.empty());
            EXPECT_EQ(pcm.samples.front(), 0.0f);
            EXPECT_NEAR(pcm.samples.back(), 0.0f, 1e-6);
            // Without this, a renderer that returned nothing but zeros would pass the two checks
            // above.
            EXPECT_GT(audio::peakLevel(pcm), 0.01f);
        }
    }
    const audio::Note held{0.0, 2.0, 60.0, 1.0f};
    const audio::Instrument& lead = song.tracks[0].instrument;
    // Two beats of half a second are held for 1 s, and the release comes after that instead of
    // being cut out of it.
    EXPECT_NEAR(audio::renderNote(lead, held, 0.5, 44100, 1).seconds(), 1.0 + lead.envelope.release, 1e-4);
}

// Four beats at 120 bpm last 2 s, which is 88200 frames at 44100 Hz. The ringing last note must
// not make the loop any longer, or each repeat would drift off the beat.
TEST(AudioSequencer, LoopIsExactlyOnePass) {
    const audio::Song song = testSong();
    EXPECT_EQ(audio::loopFrames(song), 88200u);
    EXPECT_EQ(audio::renderLoop(song).frames(), 88200u);
}

TEST(AudioSequencer, LoopJoinsLikeARealRepeat) {
    // Played back to back, the loop must sound exactly like the tune played through twice:
    // the second pass of a straight render hears the first pass's ringing notes, just as
    // the loop's start hears its own end.
    const audio::Song song = testSong();
    const audio::Pcm loop = audio::renderLoop(song);
    const audio::Pcm twice = audio::renderOnce(song, 2);
    const std::size_t n = loop.samples.size();
    // The comparison reads up to twice[2 * n - 1], so a shorter render has to stop the test here.
    ASSERT_GE(twice.samples.size(), 2 * n);
    float worst = 0.0f;
    for (std::size_t i = 0; i < n; ++i) worst = std::max(worst, std::fabs(loop.samples[i] - twice.samples[n + i]));
    EXPECT_LT(worst, 2e-3f);  // the loop also loses a tiny DC offset
    // And the ring-out really lands under the start: the loop's first beat is not the
    // same as a cold start.
    const audio::Pcm once = audio::renderOnce(song, 1);
    float startDifference = 0.0f;
    // If the tune had no audible ring-out, a loop that simply cut its tail off would pass the
    // check above. This one shows that the tail is there to be heard in the first 4410 samples.
    for (std::size_t i = 0; i < 4410; ++i) startDifference = std::max(startDifference, std::fabs(loop.samples[i] - once.samples[i]));
    EXPECT_GT(startDifference, 0.01f);
}

TEST(AudioSequencer, RenderingIsRepeatable) {
    const audio::Song song = testSong();
    // Compared sample for sample with no tolerance, so the noise may depend on nothing but the
    // song and its seed.
    EXPECT_EQ(audio::renderLoop(song).samples, audio::renderLoop(song).samples);
    audio::Song reseeded = song;
    reseeded.seed = 77;  // the hats' noise follows the seed
    EXPECT_NE(audio::renderLoop(song).samples, audio::renderLoop(reseeded).samples);
}

// Three different kinds of nothing: a song of no length gives no frames, a song with length but no
// tracks gives its full count of exact zeros, and zero passes give no frames whatever the length.
TEST(AudioSequencer, EmptySongsStayEmptyOrSilent) {
    audio::Song song;
    song.lengthBeats = 0.0;
    EXPECT_TRUE(audio::renderLoop(song).empty());
    song.lengthBeats = 2.0;
    const audio::Pcm quiet = audio::renderLoop(song);
    EXPECT_EQ(quiet.frames(), audio::loopFrames(song));
    EXPECT_EQ(audio::peakLevel(quiet), 0.0f);
    EXPECT_TRUE(audio::renderOnce(song, 0).empty());
}

}  // namespace
