/*
 * Encodes small clips and reads the bytes back by position, so the layout is checked without a
 * second WAV reader. The helpers pick little-endian numbers, tags and samples out of the byte
 * vector, and they trust the caller to stay inside it. The file test then only has to show that
 * writeWav puts the same bytes on disk as encodeWav returns.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "audio/Wav.h"

namespace {

// Put together byte by byte, so the result does not depend on the byte order of the machine. The
// top byte is widened to unsigned first, because as a plain int a value of 128 or more would be
// shifted into the sign bit.
std::uint32_t read32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t read16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Samples start after the 44-byte header, two bytes each. The cast brings back the sign: 0x8001
// reads as -32767.
std::int16_t sampleAt(const std::vector<std::uint8_t>& b, std::size_t index) {
    return static_cast<std::int16_t>(read16(b, 44 + 2 * index));
}
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

TEST(AudioWav, HeaderDescribesSixteenBitPcm) {
    struct Case {
        int rate;
        int channels;
        std::size_t samples;
    };
    // Mono, stereo and a clip with no samples, which must still get a complete header.
    for (const Case c : {Case{44100, 1, 5}, Case{22050, 2, 8}, Case{48000, 1, 0}}) {
        audio::Pcm pcm;
        pcm.sampleRate = c.rate;
        pcm.channels = c.channels;
        pcm.samples.assign(c.samples, 0.25f);
        const auto b = audio::encodeWav(pcm);
        // Checked first and fatally, since the reads below index straight into the header.
        ASSERT_EQ(b.size(), 44 + 2 * c.samples);
        EXPECT_EQ(tag(b, 0), "RIFF");
        // The RIFF size leaves out the tag and the size field itself: five samples make 54 bytes,
        // and the field says 46.
        EXPECT_EQ(read32(b, 4), b.size() - 8);
        EXPECT_EQ(tag(b, 8), "WAVE");
        EXPECT_EQ(tag(b, 12), "fmt ");
        EXPECT_EQ(read32(b, 16), 16u);
        EXPECT_EQ(read16(b, 20), 1u);
        EXPECT_EQ(read16(b, 22), c.channels);
        EXPECT_EQ(read32(b, 24), static_cast<std::uint32_t>(c.rate));
        // Bytes per second: 22050 Hz in stereo gives 22050 * 2 * 2 = 88200.
        EXPECT_EQ(read32(b, 28), static_cast<std::uint32_t>(c.rate * c.channels * 2));
        EXPECT_EQ(read16(b, 32), c.channels * 2);
        EXPECT_EQ(read16(b, 34), 16u);
        EXPECT_EQ(tag(b, 36), "data");
        EXPECT_EQ(read32(b, 40), 2 * c.samples);
    }
}

TEST(AudioWav, SamplesAreScaledAndClamped) {
    audio::Pcm pcm;
    pcm.samples = {0.0f, 1.0f, -1.0f, 0.5f, 3.0f, -7.0f, std::numeric_limits<float>::quiet_NaN()};
    const auto b = audio::encodeWav(pcm);
    // The scale is 32767 both ways, so -1 gives -32767 and not -32768, and 0.5 gives 16383.5,
    // rounded up to 16384. Values beyond full scale are held at the ends, and NaN becomes silence.
    const std::int16_t expected[] = {0, 32767, -32767, 16384, 32767, -32767, 0};
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(sampleAt(b, i), expected[i]) << i;
}

TEST(AudioWav, WritesTheFileOrSaysItCouldNot) {
    audio::Pcm pcm;
    pcm.samples = {0.1f, -0.2f, 0.3f};
    const auto path = std::filesystem::temp_directory_path() / "nebula_audio_wav_test.wav";
    ASSERT_TRUE(audio::writeWav(pcm, path.string()));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, audio::encodeWav(pcm));
    // Closed before the removal, because some systems refuse to delete an open file.
    in.close();
    std::filesystem::remove(path);

    // A missing directory is not created; the caller gets false.
    EXPECT_FALSE(audio::writeWav(pcm, (std::filesystem::temp_directory_path() / "no_such_dir_nebula" / "x.wav").string()));
}

}  // namespace
