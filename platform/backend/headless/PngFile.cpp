/*
 * Converts between RGBA pixel images in memory and PNG files through temporary SDL surfaces. Both
 * directions log a failure and report it in the return value, and each surface is freed before
 * returning. Pixel rows in the image are tightly packed, while a surface may pad its own.
 */
#include "platform/backend/headless/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/engine/Log.h"

namespace engine {

bool writePng(const PixelImage& image, const std::string& path) {
    // SDL gets only a pointer and a stride, so a buffer shorter than width * height * 4 would be
    // read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        logError("Cannot write " + path + ": the picture is empty or malformed");
        return false;
    }
    // The surface only borrows the bytes; IMG_SavePNG copies them out.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.rgba.data()),
                                                              image.width, image.height, 32, image.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logError("Cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) logError("Cannot write " + path + ": " + IMG_GetError());
    return ok;
}

std::optional<PixelImage> readPng(const std::string& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logError("Cannot read " + path + ": " + IMG_GetError());
        return std::nullopt;
    }
    // Whatever format the file had, the copy below can then count on four bytes per pixel in RGBA
    // order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        logError("Cannot read " + path + ": " + SDL_GetError());
        return std::nullopt;
    }
    PixelImage image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because the surface's pitch may exceed the width times four.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

}  // namespace engine
