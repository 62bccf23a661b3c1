#pragma once
// Executes a DrawList on an SDL renderer: consecutive quads of one texture and blend mode go
// out as one SDL_RenderGeometry call. Shared by the window and the off-screen renderer.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

#include "platform/backend/RenderSettings.h"
#include "platform/backend/sdl/TextPainter.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"

namespace engine {

// Draw lists on one SDL renderer, with that renderer's uploaded textures.
class DrawListExecutor {
public:
    DrawListExecutor(SDL_Renderer* renderer, int logicalWidth, int logicalHeight, const FontSettings& fonts);
    ~DrawListExecutor();
    DrawListExecutor(const DrawListExecutor&) = delete;
    DrawListExecutor& operator=(const DrawListExecutor&) = delete;

    // Clears the logical screen to the list's colour and draws every command in order.
    // Does not present. textures may be null when the list has only solid quads and text.
    void execute(const DrawList& list, const TextureStore* textures);
    // After a device reset (or a lost render target) every texture is made again on use.
    void dropTextures();
    // Output pixels per logical pixel, so text is rasterised at the size it is shown.
    void setTextScale(float scale) { textScale_ = scale > 0 ? scale : 1; }

    const DrawStats& stats() const { return stats_; }
    TextPainter& text() { return text_; }

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    const Uploaded* textureFor(int id, const TextureStore* store);
    void addQuad(const DrawQuad& quad, const TextureStore* store);
    void flush();
    SDL_Texture* white();

    SDL_Renderer* renderer_;
    int logicalWidth_, logicalHeight_;
    float textScale_ = 1;
    TextPainter text_;
    std::vector<Uploaded> textures_;
    SDL_Texture* white_ = nullptr;
    std::set<int> reportedMissing_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    int batchTexture_ = -1;
    bool batchAdditive_ = false;
    DrawStats stats_;
};

}  // namespace engine
