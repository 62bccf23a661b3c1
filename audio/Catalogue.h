#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/Pcm.h"

namespace audio {

// One named sound the game can ask for. Names are stable: scene data refers to them.
struct SoundEntry {
    std::string_view name;
    Pcm (*make)();
    bool loops;  // tunes loop; effects play once
};

// Every built-in sound, effects first, then the tunes.
const std::vector<SoundEntry>& catalogue();

// Makes one sound by name; empty for a name the catalogue does not know.
std::optional<Pcm> generate(std::string_view name);

// Makes every sound in catalogue order; done once at start-up. With threads > 1 the sounds
// are shared out among that many workers; the result is identical.
std::vector<std::pair<std::string, Pcm>> generateAll(int threads = 1);

}  // namespace audio
