#pragma once
// Radio chatter for the story's speakers: a short burst of voice-like syllables each time a
// speaker's line begins, one voice per speaker (not words, a voice's colour).
#include "audio/Pcm.h"

namespace audio {

Pcm voiceCommander();   // low and even: the carrier's commander
Pcm voiceWingLeader();  // bright and quick: the wing leader
Pcm voiceEngineer();    // square beeps stepping in pitch: the engineer robot

}  // namespace audio
