#pragma once

#include "audio/Pcm.h"
#include "audio/Song.h"

namespace audio {

// The two looping tunes, as scores (for tests and tweaks) and as rendered loops.
Song menuSong();
Song gameplaySong();

// One seamless loop each: play them end to end with no gap.
Pcm musicMenu();
Pcm musicGameplay();

}  // namespace audio
