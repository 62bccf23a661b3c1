/*
 * Turns a row of step text into timed notes. parsePattern splits the row at spaces, gives each
 * token one step of time, and asks noteNumber about any token that is not a rest, a hold or an
 * "x". The first token it cannot read discards the notes gathered so far.
 */
#include "audio/Pattern.h"

#include <algorithm>
#include <cctype>

namespace audio {

std::optional<int> noteNumber(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    static constexpr int kLetterSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semitone = kLetterSemitone[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') {
        ++semitone;
        ++i;
    } else if (name[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[i] == '-') {
        negative = true;
        ++i;
    }
    // Exactly one digit must remain, so "C10" is refused.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return std::nullopt;
    const int octave = (name[i] - '0') * (negative ? -1 : 1);
    // F#3 gives 12 * (3 + 1) + 6 = 54. Cb4 gives 59, because the flat goes below the octave's C
    // without changing the octave number.
    const int midi = 12 * (octave + 1) + semitone;
    if (midi < 0 || midi > 127) return std::nullopt;
    return midi;
}

std::vector<Note> parsePattern(std::string_view steps, double stepBeats, double startBeat, float velocity,
                               std::string* error) {
    std::vector<Note> notes;
    bool holding = false;  // true while the last note may still be lengthened by "-"
    int step = 0;
    std::size_t pos = 0;
    while (pos < steps.size()) {
        if (steps[pos] == ' ') {
            ++pos;
            continue;
        }
        const std::size_t end = std::min(steps.find(' ', pos), steps.size());
        const std::string_view token = steps.substr(pos, end - pos);
        pos = end;
        const double beat = startBeat + step * stepBeats;
        ++step;
        if (token == ".") {
            holding = false;
        } else if (token == "-") {
            // A hold after a rest or before the first note adds no sound but still uses up its
            // step; the flag also keeps back() off an empty list.
            if (holding) notes.back().length += stepBeats;
        } else if (token == "x") {
            notes.push_back({beat, stepBeats, 60.0, velocity});
            holding = true;
        } else if (const auto midi = noteNumber(token)) {
            notes.push_back({beat, stepBeats, static_cast<double>(*midi), velocity});
            holding = true;
        } else {
            // The step counter has already moved on, so the reported number counts from 1.
            if (error) *error = "bad step '" + std::string(token) + "' at step " + std::to_string(step);
            return {};
        }
    }
    return notes;
}

}  // namespace audio
