/*
 * Turns float samples into the bytes of a WAV file and puts them on disk. The encoder builds the
 * whole image in memory, a 44-byte header and then the samples, through small helpers that append
 * in little-endian order on any machine. The writer encodes first, so the file is opened only once
 * the image is complete.
 */
#include "audio/Wav.h"

#include <algorithm>
#include <cmath>
#include <fstream>

namespace audio {

namespace {

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

}  // namespace

std::vector<std::uint8_t> encodeWav(const Pcm& pcm) {
    const auto channels = static_cast<std::uint16_t>(std::max(1, pcm.channels));
    const auto rate = static_cast<std::uint32_t>(std::max(1, pcm.sampleRate));
    const auto dataBytes = static_cast<std::uint32_t>(pcm.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // Counts what follows this field: the 44 header bytes less the 8 of the tag and this size,
    // plus the samples.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);  // size of the format block
    put16(out, 1);   // plain integer PCM
    put16(out, channels);
    put32(out, rate);
    put32(out, rate * channels * 2);  // bytes per second
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : pcm.samples) {
        // NaN and both infinities become silence, since clamp would let NaN through to lround.
        const float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps 1.0 within 16 bits; -1.0 gives -32767.
        const auto v = static_cast<std::int16_t>(std::lround(clamped * 32767.0f));
        put16(out, static_cast<std::uint16_t>(v));
    }
    return out;
}

bool writeWav(const Pcm& pcm, const std::string& path) {
    const std::vector<std::uint8_t> bytes = encodeWav(pcm);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the state tested next.
    file.close();
    return static_cast<bool>(file);
}

}  // namespace audio
