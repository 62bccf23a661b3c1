#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio/Song.h"

namespace audio {

// MIDI number of a note name such as "C4", "F#3" or "Bb5"; empty when it is not one.
std::optional<int> noteNumber(std::string_view name);

// Reads a row of steps separated by spaces, each `stepBeats` long, starting at `startBeat`:
//   a note name plays that note, "x" plays the drum (or middle C), "." is a rest and
//   "-" holds the previous note one step longer.
// On a bad token nothing is returned and `error` (if given) says which step was wrong.
std::vector<Note> parsePattern(std::string_view steps, double stepBeats, double startBeat = 0.0,
                               float velocity = 1.0f, std::string* error = nullptr);

}  // namespace audio
