#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio/Pcm.h"

namespace audio {

// The sound as a 16-bit PCM WAV file image (RIFF header followed by the samples).
// Samples outside [-1, 1] are clamped rather than wrapped.
std::vector<std::uint8_t> encodeWav(const Pcm& pcm);

// Writes encodeWav(pcm) to `path`; false when the file cannot be written completely.
bool writeWav(const Pcm& pcm, const std::string& path);

}  // namespace audio
