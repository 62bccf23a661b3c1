#pragma once

#include <cstddef>
#include <cstdint>

#include "audio/Pcm.h"
#include "audio/Song.h"

namespace audio {

// Frames in one pass of the song (its loop length), rounded to whole samples.
std::size_t loopFrames(const Song& song);

// One note on its own: the instrument's voice for the note's length plus its release.
// Always starts and ends at zero, so notes can be dropped anywhere without clicks.
Pcm renderNote(const Instrument& instrument, const Note& note, double secondsPerBeat, int sampleRate,
               std::uint32_t seed);

// Exactly one loop of the song. Notes that ring past the end are wrapped round under the
// start, so playing the result over and over sounds like one continuous performance.
Pcm renderLoop(const Song& song);

// The song played straight through `passes` times, with the last notes left to ring out
// at the end. Used for jingles, and to check that a loop joins up like real repeats.
Pcm renderOnce(const Song& song, int passes = 1);

}  // namespace audio
