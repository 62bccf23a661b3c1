#pragma once
// Executes a DrawList on an SDL renderer: consecutive quads of one texture and blend mode go
// out as one SDL_RenderGeometry call. Shared by the window and the off-screen renderer.
// Quads wholly off the logical screen are left out and axis-aligned ones are cut to it, so a
// software renderer never stretches pixels nobody sees.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/backend/BackdropPlan.h"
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
    // On (the default): hidden commands are left out, fills folded into backdrop copies and
    // text lines kept to their ink, all with the same pixels. Off: every command as listed.
    void setShortcuts(bool on) {
        shortcuts_ = on;
        text_.setInkOnly(on);
    }

    const DrawStats& stats() const { return stats_; }
    TextPainter& text() { return text_; }

private:
    struct Uploaded {
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0, height = 0;
    };
    // How a batch is blended: quads that cover what is under them whole (an opaque picture at
    // full alpha) are copied, which is much cheaper for software renderers.
    enum class Blend { Copy, Alpha, Add };
    const Uploaded* textureFor(int id, const TextureStore* store);
    void addQuad(const DrawQuad& quad, const TextureStore* store);
    // What a texture region holds: whether every pixel is opaque, and whether all are one colour.
    struct RegionLook {
        bool opaque = false;
        bool uniform = false;
        std::uint8_t rgba[4] = {0, 0, 0, 0};  // the colour of a uniform region
    };
    const RegionLook& regionLook(int id, const PixelImage& image, std::uint64_t version, const Vec2 (&uv)[4]);
    // Software renderers: an unturned, unflipped quad drawn as a fill or a copy on whole pixels.
    bool drawPlaced(const DrawQuad& quad, Blend blend, const RegionLook* look, const PixelImage* image);
    // Software renderers only: a picture region stretched once to the size it is shown at, so
    // each frame copies it pixel for pixel instead of filtering it again.
    struct Scaled {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        long long lastUsed = 0;
    };
    const Scaled* scaledCopy(int id, const PixelImage& image, std::uint64_t version, SDL_Rect source, int width,
                             int height);
    std::uint64_t placedVersion_ = 0;
    void dropUnusedScaled();
    // Software renderers only: a picture turned (to the nearest degree) and sized once, then
    // copied one to one; the renderer's own turned quads go through its slow triangle path.
    const Scaled* turnedCopy(SDL_Texture* source, int sourceWidth, int sourceHeight, const std::array<int, 8>& key,
                             const DrawQuad& quad, int width, int height, int angle);
    bool drawTurned(const DrawQuad& quad, Blend blend, const Uploaded& up, std::uint64_t version);
    void pushQuad(const DrawQuad& quad, Blend blend, SDL_Texture* texture, float du, float dv);
    // Software renderers at one logical pixel per output pixel: what each command covers.
    BackdropPlan::Command planned(const DrawCommand& command, const TextureStore* store);
    // A backdrop picture drawn row band by row band from copies with the folded fills applied.
    bool drawBackdrop(const DrawQuad& quad, const TextureStore* store);
    const Scaled* foldedCopy(SDL_Texture* base, SDL_Rect from, const std::vector<std::uint32_t>& key,
                             const std::vector<std::uint32_t>& colours);
    SDL_Texture* openTarget(int width, int height, SDL_Texture*& previous);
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
    std::map<std::array<int, 8>, Scaled> scaled_;
    std::map<std::array<int, 9>, Scaled> turned_;
    std::map<std::vector<std::uint32_t>, Scaled> folded_;
    BackdropPlan plan_;
    std::vector<BackdropPlan::Command> planInput_;
    std::size_t scaledPixels_ = 0;
    long long frame_ = 0;
    SDL_Texture* batchSdlTexture_ = nullptr;
    Blend batchBlend_ = Blend::Alpha;
    // Software renderers blend fastest from ARGB8888 textures; GPU ones take RGBA as it is.
    bool software_ = false;
    bool oneToOne_ = true;  // a logical pixel is an output pixel this frame
    bool shortcuts_ = true;
    Uint32 textureFormat_ = SDL_PIXELFORMAT_RGBA32;
    std::vector<std::uint8_t> converted_;
    // Whether a texture region is opaque, by texture, version and pixel rectangle.
    std::unordered_map<std::uint64_t, RegionLook> looks_;
    DrawStats stats_;
};

}  // namespace engine
