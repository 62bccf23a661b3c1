/*
 * Takes the encoder's output apart with a small PNG reader and compares the result with the source
 * image. The chunk walker splits the file and checks each CRC, the inflater unwraps the stored
 * blocks of the IDAT data, and the round trip test then compares the scanlines byte by byte. The
 * reader borrows the encoder's own checksum functions, so these are pinned to known values
 * separately.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/Image.h"
#include "art/PngWriter.h"

namespace {

std::uint32_t readU32(const std::vector<std::uint8_t>& b, std::size_t at) {
    // PNG stores numbers with the highest byte first. The casts come before the shifts because a
    // byte would otherwise widen to a signed int, which a shift by 24 can overflow.
    return (static_cast<std::uint32_t>(b[at]) << 24) | (static_cast<std::uint32_t>(b[at + 1]) << 16) |
           (static_cast<std::uint32_t>(b[at + 2]) << 8) | b[at + 3];
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
    bool crcOk;
};

std::vector<Chunk> chunks(const std::vector<std::uint8_t>& png) {
    std::vector<Chunk> out;
    // Skips the 8 byte signature. Each chunk then costs 12 bytes besides its data: length, type
    // and CRC at 4 each, so an empty IEND is exactly 12 and still passes the loop test.
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t len = readU32(png, at);
        Chunk c;
        c.type.assign(reinterpret_cast<const char*>(&png[at + 4]), 4);
        c.data.assign(png.begin() + static_cast<std::ptrdiff_t>(at + 8), png.begin() + static_cast<std::ptrdiff_t>(at + 8 + len));
        // The CRC covers type and data but not the length field, hence the start at the type and
        // the 4 extra bytes.
        c.crcOk = art::crc32(&png[at + 4], len + 4) == readU32(png, at + 8 + len);
        out.push_back(c);
        at += 12 + len;
    }
    return out;
}

// Undoes our stored-block zlib stream; fails the test on anything else.
std::vector<std::uint8_t> inflateStored(const std::vector<std::uint8_t>& z) {
    std::vector<std::uint8_t> out;
    EXPECT_EQ(z[0], 0x78);
    // The two header bytes, read as one big-endian number, must divide by 31; 0x78 0x01 gives
    // 30721 = 31 * 991.
    EXPECT_EQ((z[0] * 256 + z[1]) % 31, 0);
    std::size_t at = 2;
    for (;;) {
        // Bit 0 marks the last block and bits 1 and 2 hold the block type, 0 for stored. Five
        // header bytes precede the data: this one, then the length and its complement, low byte
        // first.
        const std::uint8_t head = z[at];
        EXPECT_EQ(head & 0x6, 0) << "only stored blocks expected";
        const std::size_t len = z[at + 1] | (z[at + 2] << 8);
        const std::size_t nlen = z[at + 3] | (z[at + 4] << 8);
        EXPECT_EQ(len ^ 0xFFFF, nlen);
        out.insert(out.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5), z.begin() + static_cast<std::ptrdiff_t>(at + 5 + len));
        at += 5 + len;
        if (head & 1) break;
    }
    // The checksum follows the last block, covers the unpacked bytes and, unlike the block
    // lengths, is stored high byte first.
    EXPECT_EQ(art::adler32(out.data(), out.size()), readU32(z, at));
    return out;
}

// Values depend on position and channel, so swapped axes or channels show up: pixel (3, 1) becomes
// 3, 1, 2, 252.
art::Image pattern(int w, int h) {
    art::Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.set(x, y, art::packRgba({static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(255 - x)}));
    return img;
}

TEST(ArtPng, ChecksumsMatchKnownValues) {
    const char* text = "123456789";
    EXPECT_EQ(art::crc32(reinterpret_cast<const std::uint8_t*>(text), 9), 0xCBF43926u);
    const char* wiki = "Wikipedia";
    EXPECT_EQ(art::adler32(reinterpret_cast<const std::uint8_t*>(wiki), 9), 0x11E60398u);
}

TEST(ArtPng, HeaderAndPixelsRoundTrip) {
    // 200 x 90 RGBA needs more than one 64 KiB stored block.
    struct Case {
        int w, h;
    };
    for (const Case c : {Case{1, 1}, Case{7, 3}, Case{200, 90}}) {
        const art::Image img = pattern(c.w, c.h);
        const std::vector<std::uint8_t> png = art::encodePng(img);
        ASSERT_GE(png.size(), 8u);
        const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_EQ(std::memcmp(png.data(), signature, 8), 0);

        const std::vector<Chunk> cs = chunks(png);
        ASSERT_EQ(cs.size(), 3u);
        EXPECT_EQ(cs[0].type, "IHDR");
        EXPECT_EQ(cs[1].type, "IDAT");
        EXPECT_EQ(cs[2].type, "IEND");
        for (const Chunk& ch : cs) EXPECT_TRUE(ch.crcOk) << ch.type;
        ASSERT_EQ(cs[0].data.size(), 13u);
        EXPECT_EQ(readU32(cs[0].data, 0), static_cast<std::uint32_t>(c.w));
        EXPECT_EQ(readU32(cs[0].data, 4), static_cast<std::uint32_t>(c.h));
        EXPECT_EQ(cs[0].data[8], 8);  // bit depth
        EXPECT_EQ(cs[0].data[9], 6);  // RGBA

        const std::vector<std::uint8_t> raw = inflateStored(cs[1].data);
        ASSERT_EQ(raw.size(), static_cast<std::size_t>(c.h) * (static_cast<std::size_t>(c.w) * 4 + 1));
        for (int y = 0; y < c.h; ++y) {
            const std::size_t row = static_cast<std::size_t>(y) * (static_cast<std::size_t>(c.w) * 4 + 1);
            // Filter type 0 leaves the row as it is, so its bytes compare directly with the
            // pixels.
            EXPECT_EQ(raw[row], 0);
            for (int x = 0; x < c.w; ++x) {
                const art::Rgba8 p = art::unpackRgba(img.at(x, y));
                const std::size_t at = row + 1 + static_cast<std::size_t>(x) * 4;
                ASSERT_EQ(raw[at], p.r);
                ASSERT_EQ(raw[at + 1], p.g);
                ASSERT_EQ(raw[at + 2], p.b);
                ASSERT_EQ(raw[at + 3], p.a);
            }
        }
    }
}

TEST(ArtPng, WritesFilesAndRefusesBadInput) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "nebula_art_png_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "one.png").string();
    const art::Image img = pattern(4, 4);
    ASSERT_TRUE(art::writePng(img, path));
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, art::encodePng(img));

    EXPECT_TRUE(art::encodePng(art::Image()).empty());
    art::Image broken(4, 4);
    // Leaves 15 pixels for a 4 x 4 size, a mismatch the encoder must answer with no bytes.
    broken.pixels.pop_back();
    EXPECT_TRUE(art::encodePng(broken).empty());
    EXPECT_FALSE(art::writePng(art::Image(), (dir / "empty.png").string()));
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));
    EXPECT_FALSE(art::writePng(img, (dir / "no_such_folder" / "x.png").string()));
    std::filesystem::remove_all(dir);
}

} // namespace
