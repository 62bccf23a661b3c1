#pragma once
// Reads and writes PNG files with SDL2_image, for screenshots and for tests that check them.
#include <optional>
#include <string>

#include "platform/render/Texture.h"

namespace engine {

// False (and one log line) when the file cannot be written.
bool writePng(const PixelImage& image, const std::string& path);
// Nothing (and one log line) when the file cannot be read as a picture.
std::optional<PixelImage> readPng(const std::string& path);

}  // namespace engine
