/*
 * Draws through SDL's software renderer into a surface this object owns, then reads that surface
 * back as RGBA pixels. create builds surface, renderer and executor in that order, each resting on
 * the one before, and Impl takes them down in reverse. draw hands the list to the executor and
 * flushes SDL's queue, so pixels and savePng find the finished picture in the surface's memory.
 */
#include "platform/backend/headless/OffscreenRenderer.h"

#include <SDL.h>

#include <cstring>

#include "platform/backend/headless/PngFile.h"
#include "platform/backend/sdl/DrawListExecutor.h"

namespace engine {

struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<DrawListExecutor> executor;
    ~Impl() {
        executor.reset();  // its textures belong to the renderer
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

OffscreenRenderer::OffscreenRenderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type; unique_ptr cannot delete it from the header.
OffscreenRenderer::~OffscreenRenderer() = default;

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::create(int width, int height, const FontSettings& fonts,
                                                             std::string* error) {
    auto impl = std::make_unique<Impl>();
    // ARGB8888 is the format SDL's software blitters have their fast paths for.
    impl->surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (impl->surface) impl->renderer = SDL_CreateSoftwareRenderer(impl->surface);
    // On failure impl goes out of scope and its destructor frees whichever half was made.
    if (!impl->surface || !impl->renderer) {
        if (error) *error = std::string("cannot make the off-screen renderer: ") + SDL_GetError();
        return nullptr;
    }
    impl->executor = std::make_unique<DrawListExecutor>(impl->renderer, width, height, fonts);
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<OffscreenRenderer>(new OffscreenRenderer(std::move(impl)));
}

void OffscreenRenderer::draw(const DrawList& list, const TextureStore* textures) {
    impl_->executor->execute(list, textures);
    // SDL queues render calls; without the flush a direct read of the surface could miss the last
    // ones.
    SDL_RenderFlush(impl_->renderer);
}

void OffscreenRenderer::setShortcuts(bool on) { impl_->executor->setShortcuts(on); }

PixelImage OffscreenRenderer::pixels() const {
    SDL_Surface* s = impl_->surface;
    PixelImage image;
    image.width = s->w;
    image.height = s->h;
    // Widened before multiplying, so the byte count is not computed in int.
    image.rgba.resize(static_cast<std::size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGBA32, image.rgba.data(),
                      s->w * 4);
    SDL_UnlockSurface(s);
    // The screen is opaque; blending leaves the surface's alpha at whatever it summed to.
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

bool OffscreenRenderer::savePng(const std::string& path) const { return writePng(pixels(), path); }

int OffscreenRenderer::width() const { return impl_->surface->w; }
int OffscreenRenderer::height() const { return impl_->surface->h; }
const DrawStats& OffscreenRenderer::stats() const { return impl_->executor->stats(); }
bool OffscreenRenderer::fontAvailable() const { return impl_->executor->text().fontAvailable(); }

}  // namespace engine
