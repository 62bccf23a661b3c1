#pragma once
// A tiny PNG encoder of our own, so tools and tests can save pictures without SDL.
#include <cstdint>
#include <string>
#include <vector>

#include "art/Image.h"

namespace art {

// The whole file in memory: 8-bit RGBA, no interlace, zlib stream of stored blocks.
// An invalid image gives an empty vector.
std::vector<std::uint8_t> encodePng(const Image& image);
// False when the image is invalid or the file cannot be written.
bool writePng(const Image& image, const std::string& path);

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0);
std::uint32_t adler32(const std::uint8_t* data, std::size_t size, std::uint32_t adler = 1);

} // namespace art
