#include "platform/backend/sdl/DrawListExecutor.h"

#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

namespace {

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

DrawListExecutor::DrawListExecutor(SDL_Renderer* renderer, int logicalWidth, int logicalHeight,
                                   const FontSettings& fonts)
    : renderer_(renderer), logicalWidth_(logicalWidth), logicalHeight_(logicalHeight), text_(renderer, fonts) {}

DrawListExecutor::~DrawListExecutor() { dropTextures(); }

void DrawListExecutor::dropTextures() {
    for (auto& t : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    textures_.clear();
    if (white_) SDL_DestroyTexture(white_);
    white_ = nullptr;
    text_.dropTextures();
}

const DrawListExecutor::Uploaded* DrawListExecutor::textureFor(int id, const TextureStore* store) {
    const PixelImage* image = store ? store->image(id) : nullptr;
    const bool usable = image && image->width > 0 && image->height > 0 &&
                        image->rgba.size() == static_cast<std::size_t>(image->width) * image->height * 4;
    if (!usable) {
        if (reportedMissing_.insert(id).second)
            logError("Texture " + std::to_string(id) + " is missing or malformed; its quads are not drawn");
        return nullptr;
    }
    if (textures_.size() <= static_cast<std::size_t>(id)) textures_.resize(static_cast<std::size_t>(id) + 1);
    Uploaded& slot = textures_[static_cast<std::size_t>(id)];
    const std::uint64_t version = store->version(id);
    if (slot.texture && slot.version == version && slot.width == image->width && slot.height == image->height)
        return &slot;
    if (slot.texture && (slot.width != image->width || slot.height != image->height)) {
        SDL_DestroyTexture(slot.texture);
        slot.texture = nullptr;
    }
    if (!slot.texture) {
        slot.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image->width, image->height);
        if (!slot.texture) {
            if (reportedMissing_.insert(id).second)
                logError("Texture " + store->name(id) + " cannot be made: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeLinear);
    }
    SDL_UpdateTexture(slot.texture, nullptr, image->rgba.data(), image->width * 4);
    slot.version = version;
    slot.width = image->width;
    slot.height = image->height;
    ++stats_.textureUploads;
    return &slot;
}

// Solid quads sample one white texel: SDL's software renderer ignores additive blending for
// untextured geometry, and this way both renderers draw alike.
SDL_Texture* DrawListExecutor::white() {
    if (!white_) {
        white_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 1, 1);
        const Uint32 texel = 0xffffffffu;
        if (white_) SDL_UpdateTexture(white_, nullptr, &texel, 4);
    }
    return white_;
}

void DrawListExecutor::flush() {
    if (indices_.empty()) return;
    SDL_Texture* texture = batchTexture_ >= 0 ? textures_[static_cast<std::size_t>(batchTexture_)].texture : white();
    SDL_SetTextureBlendMode(texture, batchAdditive_ ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++stats_.drawCalls;
    vertices_.clear();
    indices_.clear();
}

void DrawListExecutor::addQuad(const DrawQuad& quad, const TextureStore* store) {
    if (quad.tint.a <= 0 && !quad.additive) return;
    const Uploaded* up = nullptr;
    if (quad.texture >= 0) {
        up = textureFor(quad.texture, store);
        if (!up) return;
    }
    const int texture = up ? quad.texture : -1;
    if (texture != batchTexture_ || quad.additive != batchAdditive_) {
        flush();
        batchTexture_ = texture;
        batchAdditive_ = quad.additive;
    }
    const SDL_Color color{channel(quad.tint.r), channel(quad.tint.g), channel(quad.tint.b), channel(quad.tint.a)};
    const float du = up ? 1.0f / static_cast<float>(up->width) : 0.0f;
    const float dv = up ? 1.0f / static_cast<float>(up->height) : 0.0f;
    const int base = static_cast<int>(vertices_.size());
    // The white texel spans its quad (a zero-size source takes a path that ignores blending).
    static constexpr SDL_FPoint kWhiteUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint uv = up ? SDL_FPoint{quad.uv[i].x * du, quad.uv[i].y * dv} : kWhiteUv[i];
        vertices_.push_back(SDL_Vertex{SDL_FPoint{quad.corners[i].x, quad.corners[i].y}, color, uv});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    ++stats_.quads;
}

void DrawListExecutor::execute(const DrawList& list, const TextureStore* textures) {
    stats_ = DrawStats{};
    // The letterbox bars stay black; the list's colour fills the logical screen only.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Color& c = list.clearColor;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), 255);
    const SDL_Rect screen{0, 0, logicalWidth_, logicalHeight_};
    SDL_RenderFillRect(renderer_, &screen);

    batchTexture_ = -1;
    batchAdditive_ = false;
    for (const DrawCommand& command : list.commands) {
        if (const auto* quad = std::get_if<DrawQuad>(&command)) {
            addQuad(*quad, textures);
        } else if (const auto* text = std::get_if<DrawText>(&command)) {
            flush();
            if (text_.draw(*text, textScale_)) {
                ++stats_.texts;
                ++stats_.drawCalls;
            }
        }
    }
    flush();
}

}  // namespace engine
