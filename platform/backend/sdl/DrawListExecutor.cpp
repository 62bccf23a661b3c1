/*
 * Draws a DrawList through an SDL renderer, in list order. Quads that share a texture and blend
 * mode gather in one batch of triangles, and whatever draws by another route flushes that batch
 * first, or the layers would swap. On a software renderer at scale 1, quads are drawn instead as
 * rectangle fills and straight blits, from the uploaded page or from cached copies already
 * stretched, turned or tinted by fills. There execute also plans the whole list before drawing, to
 * skip covered commands and fold translucent full-width fills into the picture beneath them.
 * Routes that cannot serve a quad return false or null, and the batch takes it.
 */
#include "platform/backend/sdl/DrawListExecutor.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

namespace {

// Clamps before scaling, so an out-of-range tint cannot wrap in a byte: 0.5 gives 127.5 and rounds
// to 128, 1.7 gives 255.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

}  // namespace

DrawListExecutor::DrawListExecutor(SDL_Renderer* renderer, int logicalWidth, int logicalHeight,
                                   const FontSettings& fonts)
    : renderer_(renderer), logicalWidth_(logicalWidth), logicalHeight_(logicalHeight), text_(renderer, fonts) {
    // If the query fails, software_ and textureFormat_ keep their defaults and quads go through
    // the batch. ARGB8888 matches the format of the software target, which spares a conversion in
    // each blit.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        software_ = true;
        textureFormat_ = SDL_PIXELFORMAT_ARGB8888;
    }
}

DrawListExecutor::~DrawListExecutor() { dropTextures(); }

// Must run while the renderer still exists, since destroying it frees its textures too. Everything
// emptied here is rebuilt on demand by the next draw, so this also serves to start afresh.
// scaledPixels_ counts the three copy caches together and goes to zero with them.
void DrawListExecutor::dropTextures() {
    for (auto& t : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    textures_.clear();
    looks_.clear();
    for (auto& [key, copy] : scaled_) SDL_DestroyTexture(copy.texture);
    scaled_.clear();
    for (auto& [key, copy] : turned_) SDL_DestroyTexture(copy.texture);
    turned_.clear();
    for (auto& [key, copy] : folded_) SDL_DestroyTexture(copy.texture);
    folded_.clear();
    scaledPixels_ = 0;
    if (white_) SDL_DestroyTexture(white_);
    white_ = nullptr;
    text_.dropTextures();
}

// Gives the uploaded page for an id, creating or refreshing it when the store's version or size
// differs from what was uploaded. The pointer leads into textures_, which a later call may resize,
// so use it before asking for another id. The id serves as an index, and callers pass only ids of
// zero or more.
const DrawListExecutor::Uploaded* DrawListExecutor::textureFor(int id, const TextureStore* store) {
    const PixelImage* image = store ? store->image(id) : nullptr;
    // The byte count must match the size exactly, because the upload and the pixel scans below
    // read width * height * 4 bytes without further checks.
    const bool usable = image && image->width > 0 && image->height > 0 &&
                        image->rgba.size() == static_cast<std::size_t>(image->width) * image->height * 4;
    if (!usable) {
        // insert reports whether the id is new, so a bad texture logs once rather than in every
        // frame.
        if (reportedMissing_.insert(id).second)
            logError("Texture " + std::to_string(id) + " is missing or malformed; its quads are not drawn");
        return nullptr;
    }
    if (textures_.size() <= static_cast<std::size_t>(id)) textures_.resize(static_cast<std::size_t>(id) + 1);
    Uploaded& slot = textures_[static_cast<std::size_t>(id)];
    const std::uint64_t version = store->version(id);
    if (slot.texture && slot.version == version && slot.width == image->width && slot.height == image->height)
        return &slot;
    // A new size needs a new SDL texture; a new version at the same size is written into the
    // existing one.
    if (slot.texture && (slot.width != image->width || slot.height != image->height)) {
        SDL_DestroyTexture(slot.texture);
        slot.texture = nullptr;
    }
    if (!slot.texture) {
        slot.texture =
            SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC, image->width, image->height);
        if (!slot.texture) {
            if (reportedMissing_.insert(id).second)
                logError("Texture " + store->name(id) + " cannot be made: " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(slot.texture, SDL_ScaleModeLinear);
    }
    if (textureFormat_ == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(slot.texture, nullptr, image->rgba.data(), image->width * 4);
    } else {
        // Converted once here rather than in every blit of every frame.
        converted_.resize(image->rgba.size());
        SDL_ConvertPixels(image->width, image->height, SDL_PIXELFORMAT_RGBA32, image->rgba.data(), image->width * 4,
                          textureFormat_, converted_.data(), image->width * 4);
        SDL_UpdateTexture(slot.texture, nullptr, converted_.data(), image->width * 4);
        // Swapping with an empty vector releases the memory, which clear would keep: a 2048 x 2048
        // page needs 16 MB here.
        std::vector<std::uint8_t>().swap(converted_);
    }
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
        white_ = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC, 1, 1);
        // All bits set is opaque white in either channel order, so no conversion is needed.
        const Uint32 texel = 0xffffffffu;
        if (white_) SDL_UpdateTexture(white_, nullptr, &texel, 4);
    }
    return white_;
}

// Draws the gathered triangles and empties the batch; the texture and blend of the batch stay as
// they are. With nothing gathered it costs nothing, so callers need not check before drawing
// directly.
void DrawListExecutor::flush() {
    if (indices_.empty()) return;
    // A null batch texture marks solid quads, whose colour comes from the vertices alone.
    SDL_Texture* texture = batchSdlTexture_ ? batchSdlTexture_ : white();
    SDL_SetTextureBlendMode(texture, batchBlend_ == Blend::Add    ? SDL_BLENDMODE_ADD
                                     : batchBlend_ == Blend::Copy ? SDL_BLENDMODE_NONE
                                                                  : SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    ++stats_.drawCalls;
    vertices_.clear();
    indices_.clear();
}

// Finds out whether the part of a page under a quad is fully opaque and whether it is a single
// colour, scanning the pixels once and remembering the answer by rectangle, id and version. Opaque
// parts can be drawn without blending, and one-colour parts as a plain fill. The reference leads
// into looks_, which a later call may clear, so it is good only until then.
const DrawListExecutor::RegionLook& DrawListExecutor::regionLook(int id, const PixelImage& image, std::uint64_t version,
                                                                 const Vec2 (&uv)[4]) {
    static const RegionLook kNothing;
    float u0 = uv[0].x, u1 = uv[0].x, v0 = uv[0].y, v1 = uv[0].y;
    for (const Vec2& p : uv) {
        u0 = std::min(u0, p.x);
        u1 = std::max(u1, p.x);
        v0 = std::min(v0, p.y);
        v1 = std::max(v1, p.y);
    }
    // Rounded outward so that partly touched texels count: u from 10.4 to 20.6 scans columns 10 to
    // 20, with x1 = 21 exclusive.
    const int x0 = std::clamp(static_cast<int>(std::floor(u0)), 0, image.width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(u1)), 0, image.width);
    const int y0 = std::clamp(static_cast<int>(std::floor(v0)), 0, image.height);
    const int y1 = std::clamp(static_cast<int>(std::ceil(v1)), 0, image.height);
    // Empty rectangles and values the key has no bits for get the shared default look. x0 is below
    // x1, so it fits 12 bits; an x1 of 4096 wraps to 0, which no other x1 can be, as x1 is at
    // least 1. The same holds for the rows.
    if (x0 >= x1 || y0 >= y1 || image.width > 4096 || image.height > 4096 || id < 0 || id >= 256) return kNothing;
    // 12 bits each for the rectangle (pages are at most 4096 wide), the rest for texture and version.
    const auto key = (static_cast<std::uint64_t>(x0) & 0xfff) | (static_cast<std::uint64_t>(y0) & 0xfff) << 12 |
                     (static_cast<std::uint64_t>(x1) & 0xfff) << 24 | (static_cast<std::uint64_t>(y1) & 0xfff) << 36 |
                     (static_cast<std::uint64_t>(id) & 0xff) << 48 | (version & 0xff) << 56;
    if (auto it = looks_.find(key); it != looks_.end()) return it->second;
    RegionLook look;
    look.opaque = true;
    look.uniform = true;
    const std::uint8_t* first = image.rgba.data() + (static_cast<std::size_t>(y0) * image.width + x0) * 4;
    std::copy(first, first + 4, look.rgba);
    // Stops after the first row that has disproved both properties.
    for (int y = y0; y < y1 && (look.opaque || look.uniform); ++y) {
        const std::uint8_t* p = image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x0) * 4;
        for (int x = x0; x < x1; ++x, p += 4) {
            look.opaque = look.opaque && p[3] == 255;
            look.uniform = look.uniform && std::equal(p, p + 4, look.rgba);
        }
    }
    if (looks_.size() > 4096) looks_.clear();  // a bound for lists that sample ever new rectangles
    return looks_.emplace(key, look).first->second;
}

// Draws an unturned quad on whole pixels, as a fill or a one-to-one blit. True means the quad is
// dealt with, even when nothing of it is visible; false means nothing was drawn and the caller
// must use another route. addQuad must have called textureFor and set placedVersion_ for this quad
// first.
bool DrawListExecutor::drawPlaced(const DrawQuad& quad, Blend blend, const RegionLook* look, const PixelImage* image) {
    const Vec2* c = quad.corners;
    const Vec2* uv = quad.uv;
    if (!(c[1].x > c[0].x && c[3].y > c[0].y)) return false;  // flipped: the renderer's own path
    // The size is rounded from the width itself, not from rounded edges, so a moving picture keeps
    // its size: 10.4 to 30.4 gives x 10 and width 20, 10.6 to 30.6 gives x 11 and width 20.
    // Otherwise the size would flicker and ask for a second stretched copy.
    const SDL_Rect placed{static_cast<int>(std::lround(c[0].x)), static_cast<int>(std::lround(c[0].y)),
                          static_cast<int>(std::lround(c[1].x - c[0].x)),
                          static_cast<int>(std::lround(c[3].y - c[0].y))};
    const SDL_Rect screen{0, 0, logicalWidth_, logicalHeight_};
    SDL_Rect visible;
    if (placed.w <= 0 || placed.h <= 0 || !SDL_IntersectRect(&placed, &screen, &visible)) return true;
    const SDL_BlendMode mode = blend == Blend::Add    ? SDL_BLENDMODE_ADD
                               : blend == Blend::Copy ? SDL_BLENDMODE_NONE
                                                      : SDL_BLENDMODE_BLEND;
    if (quad.texture < 0 || (look && look->uniform)) {
        // One colour: a fill, the cheapest thing a software renderer draws.
        const float r = look ? look->rgba[0] / 255.0f : 1, g = look ? look->rgba[1] / 255.0f : 1;
        const float b = look ? look->rgba[2] / 255.0f : 1, a = look ? look->rgba[3] / 255.0f : 1;
        // Quads gathered earlier lie below this one and have to reach the screen first.
        flush();
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, channel(quad.tint.r * r), channel(quad.tint.g * g), channel(quad.tint.b * b),
                               channel(quad.tint.a * a));
        SDL_RenderFillRect(renderer_, &visible);
        ++stats_.quads;
        ++stats_.drawCalls;
        return true;
    }
    // Mirrored or turned sampling cannot be expressed as a plain source rectangle.
    if (!(uv[1].x > uv[0].x && uv[3].y > uv[0].y) || !image) return false;
    const SDL_Rect source{static_cast<int>(std::lround(uv[0].x)), static_cast<int>(std::lround(uv[0].y)),
                          static_cast<int>(std::lround(uv[1].x - uv[0].x)),
                          static_cast<int>(std::lround(uv[3].y - uv[0].y))};
    SDL_Texture* texture = nullptr;
    // The visible part measured from the picture's own corner: placed at x = -10 with width 50, it
    // starts at column 10 and is 40 wide.
    SDL_Rect from{visible.x - placed.x, visible.y - placed.y, visible.w, visible.h};
    // At its natural size the picture is read straight from the page, so the source offset is
    // added. A stretched copy holds this region alone and starts at 0, 0.
    if (placed.w == source.w && placed.h == source.h) {
        texture = textures_[static_cast<std::size_t>(quad.texture)].texture;
        from.x += source.x;
        from.y += source.y;
    } else if (const Scaled* copy = scaledCopy(quad.texture, *image, placedVersion_, source, placed.w, placed.h)) {
        texture = copy->texture;
    } else {
        return false;
    }
    flush();
    SDL_SetTextureBlendMode(texture, mode);
    // Colour and alpha mods stay on a texture until set again, so each route that blits sets both,
    // tinted or not.
    SDL_SetTextureColorMod(texture, channel(quad.tint.r), channel(quad.tint.g), channel(quad.tint.b));
    SDL_SetTextureAlphaMod(texture, channel(quad.tint.a));
    SDL_RenderCopy(renderer_, texture, &from, &visible);
    ++stats_.quads;
    ++stats_.drawCalls;
    return true;
}

// Takes one quad to the cheapest route that can draw it: culled, placed, turned, or added to the
// batch. The order matters, as the looks and the placed route rely on the page that textureFor has
// just brought up to date.
void DrawListExecutor::addQuad(const DrawQuad& original, const TextureStore* store) {
    if (original.tint.a <= 0 && !original.additive) return;
    const float w = static_cast<float>(logicalWidth_), h = static_cast<float>(logicalHeight_);
    // The box around all four corners also holds for turned quads. One that merely touches an
    // edge, such as x1 = 0, covers no pixel and is culled.
    float x0 = original.corners[0].x, x1 = x0, y0 = original.corners[0].y, y1 = y0;
    for (const Vec2& p : original.corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    if (x1 <= 0 || y1 <= 0 || x0 >= w || y0 >= h) {
        ++stats_.culled;
        return;
    }
    const Uploaded* up = nullptr;
    const PixelImage* image = nullptr;
    if (original.texture >= 0) {
        up = textureFor(original.texture, store);
        if (!up) return;
        image = store->image(original.texture);
    }
    DrawQuad quad = original;
    const Vec2* c = original.corners;
    // An unturned quad that reaches past the screen is cut to it, its uv with it.
    const bool unturned = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x &&
                          c[1].x != c[0].x && c[3].y != c[0].y;
    if (unturned && (x0 < 0 || y0 < 0 || x1 > w || y1 > h)) {
        for (int k = 0; k < 4; ++k) {
            const Vec2 p{std::clamp(c[k].x, 0.0f, w), std::clamp(c[k].y, 0.0f, h)};
            // tx and ty tell how far along the uncut quad the cut corner lies. A quad from x = -20
            // to 80 cut at 0 has tx = 0.2, so with u from 0 to 50 its left edge now samples u =
            // 10.
            const float tx = (p.x - c[0].x) / (c[1].x - c[0].x), ty = (p.y - c[0].y) / (c[3].y - c[0].y);
            quad.corners[k] = p;
            quad.uv[k] = {original.uv[0].x + tx * (original.uv[1].x - original.uv[0].x) +
                              ty * (original.uv[3].x - original.uv[0].x),
                          original.uv[0].y + tx * (original.uv[1].y - original.uv[0].y) +
                              ty * (original.uv[3].y - original.uv[0].y)};
        }
    }
    Blend blend = quad.additive ? Blend::Add : Blend::Alpha;
    // Looks are judged on the whole picture, so a scrolling cut does not ask again each frame.
    const RegionLook* look =
        up ? &regionLook(original.texture, *image, store->version(original.texture), original.uv) : nullptr;
    // An opaque picture at full alpha hides what is under it, so it overwrites the pixels and
    // saves the blending.
    if (!quad.additive && quad.tint.a >= 1.0f && (!up || look->opaque)) blend = Blend::Copy;
    // Copies are made at the logical size: on an output of another size (a window made
    // larger) SDL would stretch them again, and the picture would lose its own detail.
    if (software_ && unturned && oneToOne_) {
        placedVersion_ = up ? store->version(original.texture) : 0;
        // Given the uncut quad, so a picture sliding off the edge keeps its size and its cached
        // copy; drawPlaced cuts the blit itself.
        if (drawPlaced(original, blend, look, image)) return;
    }
    // Opaque turned pictures are left out: the cached copy has clear corners around the turned
    // picture, and overwriting with it would stamp those corners onto the screen.
    if (software_ && oneToOne_ && !unturned && up && blend != Blend::Copy &&
        drawTurned(original, blend, *up, store->version(original.texture)))
        return;
    // Quads carry uv in texels and SDL wants 0 to 1, hence the reciprocals: texel 64 of a page 256
    // wide becomes 0.25.
    SDL_Texture* texture = up ? up->texture : nullptr;
    pushQuad(quad, blend, texture, up ? 1.0f / static_cast<float>(up->width) : 0.0f,
             up ? 1.0f / static_cast<float>(up->height) : 0.0f);
}

void DrawListExecutor::pushQuad(const DrawQuad& quad, Blend blend, SDL_Texture* texture, float du, float dv) {
    // A batch holds one texture and one blend mode. Flushing at each change, instead of sorting,
    // keeps the list's order at the price of more draw calls.
    if (texture != batchSdlTexture_ || blend != batchBlend_) {
        flush();
        batchSdlTexture_ = texture;
        batchBlend_ = blend;
    }
    const SDL_Color color{channel(quad.tint.r), channel(quad.tint.g), channel(quad.tint.b), channel(quad.tint.a)};
    const int base = static_cast<int>(vertices_.size());
    // The white texel spans its quad (a zero-size source takes a path that ignores blending).
    static constexpr SDL_FPoint kWhiteUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint uv = texture ? SDL_FPoint{quad.uv[i].x * du, quad.uv[i].y * dv} : kWhiteUv[i];
        vertices_.push_back(SDL_Vertex{SDL_FPoint{quad.corners[i].x, quad.corners[i].y}, color, uv});
    }
    // Two triangles sharing the diagonal from corner 0 to corner 2. base shifts them past the
    // quads already gathered, so the second quad uses 4, 5, 6 and 4, 6, 7.
    for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + k);
    ++stats_.quads;
}

// Gives a region of a page stretched to exactly width x height, made on first use and then reused
// until dropUnusedScaled removes it. Position and tint are not part of the key, so one copy serves
// a picture wherever it moves and however it is tinted. Null means no copy could be made and the
// caller must find another way.
const DrawListExecutor::Scaled* DrawListExecutor::scaledCopy(int id, const PixelImage& image, std::uint64_t version,
                                                             SDL_Rect source, int width, int height) {
    const std::array<int, 8> key{id, static_cast<int>(version), source.x, source.y, source.w, source.h, width, height};
    // A hit renews lastUsed, which is what keeps the copy through the next sweep.
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // Huge or absurd sizes stay on the renderer's own path.
    constexpr int kMaxSide = 4096;
    // The region is read straight from the page's memory below, so it must lie wholly inside the
    // page. planned repeats these limits; change both together.
    if (width > kMaxSide || height > kMaxSide || source.x < 0 || source.y < 0 || source.w > image.width - source.x ||
        source.h > image.height - source.y)
        return nullptr;
    // The region as a surface of its own (the page's pixels are only borrowed), in the
    // renderer's format, then stretched the way SDL stretches with linear filtering.
    SDL_Surface* region = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(image.rgba.data() +
                                  (static_cast<std::size_t>(source.y) * image.width + source.x) * 4),
        source.w, source.h, 32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    // SDL_SoftStretchLinear needs both surfaces in one 32-bit format, so the region is converted
    // before stretching.
    SDL_Surface* converted = region ? SDL_ConvertSurfaceFormat(region, textureFormat_, 0) : nullptr;
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, textureFormat_);
    SDL_Texture* texture = nullptr;
    // A null or failed step leaves texture null. The surfaces can be freed either way, because the
    // texture has its own copy of the pixels.
    if (converted && stretched && SDL_SoftStretchLinear(converted, nullptr, stretched, nullptr) == 0)
        texture = SDL_CreateTextureFromSurface(renderer_, stretched);
    if (region) SDL_FreeSurface(region);
    if (converted) SDL_FreeSurface(converted);
    if (stretched) SDL_FreeSurface(stretched);
    if (!texture) return nullptr;
    // The copy is shown pixel for pixel, so there is nothing left to filter.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    scaledPixels_ += static_cast<std::size_t>(width) * height;
    ++stats_.scaledCopiesMade;
    return &(scaled_[key] = Scaled{texture, width, height, frame_});
}

// Draws a turned rectangle as a blit of a copy turned beforehand to the nearest whole degree. True
// and false mean the same as in drawPlaced: false leaves the quad to the batch.
bool DrawListExecutor::drawTurned(const DrawQuad& quad, Blend blend, const Uploaded& up, std::uint64_t version) {
    const Vec2* c = quad.corners;
    const Vec2* uv = quad.uv;
    // The sampled area must be upright and not mirrored, since it is described below by one corner
    // and a size.
    if (!(uv[1].x > uv[0].x && uv[3].y > uv[0].y) || uv[1].y != uv[0].y || uv[3].x != uv[0].x) return false;
    const Vec2 across{c[1].x - c[0].x, c[1].y - c[0].y}, down{c[3].x - c[0].x, c[3].y - c[0].y};
    const float w = std::hypot(across.x, across.y), h = std::hypot(down.x, down.y);
    // Only a turned rectangle, not a slanted one, and not mirrored (down is across turned a
    // quarter clockwise on a y-down screen).
    if (w < 1 || h < 1 || std::fabs(across.x * down.x + across.y * down.y) > 0.01f * w * h ||
        across.x * down.y - across.y * down.x <= 0)
        return false;
    constexpr float kDegree = 3.14159265f / 180.0f;
    // Whole degrees limit a picture of one size to 360 copies. The angle is off by at most half a
    // degree, which shifts a corner 50 pixels from the centre by less than half a pixel. atan2
    // gives -180 to 180, so -90 becomes 270 and shares its key.
    int angle = static_cast<int>(std::lround(std::atan2(across.y, across.x) / kDegree)) % 360;
    if (angle < 0) angle += 360;
    const int width = static_cast<int>(std::lround(w)), height = static_cast<int>(std::lround(h));
    // Everything that shapes the copy's pixels except the page itself, which turnedCopy adds to
    // the key.
    const std::array<int, 8> region{static_cast<int>(std::lround(uv[0].x)),
                                    static_cast<int>(std::lround(uv[0].y)),
                                    static_cast<int>(std::lround(uv[1].x - uv[0].x)),
                                    static_cast<int>(std::lround(uv[3].y - uv[0].y)),
                                    width,
                                    height,
                                    angle,
                                    static_cast<int>(version)};
    const Scaled* copy = turnedCopy(up.texture, up.width, up.height, region, quad, width, height, angle);
    if (!copy) return false;
    // Turning leaves the centre in place, so the copy, which is larger than the quad, is centred
    // on the midpoint of two opposite corners.
    const float cx = (c[0].x + c[2].x) / 2, cy = (c[0].y + c[2].y) / 2;
    const SDL_Rect placed{static_cast<int>(std::lround(cx - static_cast<float>(copy->width) / 2)),
                          static_cast<int>(std::lround(cy - static_cast<float>(copy->height) / 2)), copy->width,
                          copy->height};
    const SDL_Rect screen{0, 0, logicalWidth_, logicalHeight_};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&placed, &screen, &visible)) return true;
    const SDL_Rect from{visible.x - placed.x, visible.y - placed.y, visible.w, visible.h};
    flush();
    // Blended even for a picture without transparency of its own, because the corners of the copy
    // are clear.
    SDL_SetTextureBlendMode(copy->texture, blend == Blend::Add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(copy->texture, channel(quad.tint.r), channel(quad.tint.g), channel(quad.tint.b));
    SDL_SetTextureAlphaMod(copy->texture, channel(quad.tint.a));
    SDL_RenderCopy(renderer_, copy->texture, &from, &visible);
    ++stats_.quads;
    ++stats_.drawCalls;
    return true;
}

// A texture to draw a copy into, made the render target; the batch so far is drawn first.
SDL_Texture* DrawListExecutor::openTarget(int width, int height, SDL_Texture*& previous) {
    // On success the caller must set previous back as the target when done, or the rest of the
    // frame would be drawn into the copy. On null the old target is still in force.
    SDL_Texture* target = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!target) return nullptr;
    // Must come before the switch: quads still waiting belong to the old target.
    flush();
    previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, target) != 0) {
        SDL_DestroyTexture(target);
        return nullptr;
    }
    return target;
}

// Renders the page region, turned by angle, into a texture of its own and caches it. White
// vertices leave the tint out, so one copy serves all tints. Null, for a copy too large or a
// target that cannot be made, sends the quad to the batch.
const DrawListExecutor::Scaled* DrawListExecutor::turnedCopy(SDL_Texture* source, int sourceWidth, int sourceHeight,
                                                             const std::array<int, 8>& region, const DrawQuad& quad,
                                                             int width, int height, int angle) {
    // The source's address stands for the page, as this method is not given its id.
    const std::array<int, 9> key{
        region[0], region[1], region[2],
        region[3], region[4], region[5],
        region[6], region[7], static_cast<int>(reinterpret_cast<std::uintptr_t>(source) & 0x7fffffff)};
    if (auto it = turned_.find(key); it != turned_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    constexpr int kMaxSide = 512;  // turned pictures are sparks and shots; big ones keep the renderer's path
    constexpr float kDegree = 3.14159265f / 180.0f;
    const float a = static_cast<float>(angle) * kDegree, ca = std::cos(a), sa = std::sin(a);
    const float hw = static_cast<float>(width) / 2, hh = static_cast<float>(height) / 2;
    // The box around the turned rectangle plus a clear pixel on each side. For 40 x 20 at 30
    // degrees the width is 34.64 + 10 = 44.64, rounded up to 45, plus 2 = 47; the height is 20 +
    // 17.32, rounded up to 38, plus 2 = 40.
    const int bw = static_cast<int>(std::ceil(std::fabs(ca) * 2 * hw + std::fabs(sa) * 2 * hh)) + 2;
    const int bh = static_cast<int>(std::ceil(std::fabs(sa) * 2 * hw + std::fabs(ca) * 2 * hh)) + 2;
    if (bw > kMaxSide || bh > kMaxSide) return nullptr;
    SDL_Texture* previous = nullptr;
    SDL_Texture* target = openTarget(bw, bh, previous);
    if (!target) return nullptr;
    // Straight colour and alpha copied in (no blending into the clear pixels), so the copy
    // blends later exactly as the picture would.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    // The source is a shared page and may still carry the blend mode and tint of an earlier blit,
    // which would be baked into the copy.
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    const float mx = static_cast<float>(bw) / 2, my = static_cast<float>(bh) / 2;
    const Vec2 local[4] = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    SDL_Vertex v[4];
    for (int k = 0; k < 4; ++k) {
        // Turns each corner about the centre, clockwise on a y-down screen. In the 47 x 40 example
        // the corner (-20, -10) lands at about (11.2, 1.3), inside the clear margin.
        v[k].position = {mx + ca * local[k].x - sa * local[k].y, my + sa * local[k].x + ca * local[k].y};
        v[k].color = {255, 255, 255, 255};
        v[k].tex_coord = {quad.uv[k].x / static_cast<float>(sourceWidth),
                          quad.uv[k].y / static_cast<float>(sourceHeight)};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, source, v, 4, indices, 6);
    SDL_SetRenderTarget(renderer_, previous);
    // Counted by the same width and height that the cache entry stores, so dropUnusedScaled
    // subtracts exactly what was added here.
    scaledPixels_ += static_cast<std::size_t>(bw) * bh;
    ++stats_.scaledCopiesMade;
    return &(turned_[key] = Scaled{target, bw, bh, frame_});
}

// Sizes that stopped showing (an explosion that grew, a level left) give their memory back.
void DrawListExecutor::dropUnusedScaled() {
    // With a sweep every 60 frames, a copy goes 121 to 180 frames after its last use.
    constexpr long long kUnusedFrames = 120;
    constexpr std::size_t kMaxPixels = 8u << 20;  // 32 MB of stretched pictures at most
    auto drop = [&](auto& copies) {
        for (auto it = copies.begin(); it != copies.end();) {
            // Both reasons are tested afresh for each entry. Over the limit, entries go in the
            // container's order whatever their age, until the total fits again; stretched copies
            // go first, then turned, then folded ones. Dropped copies that are still needed are
            // made again when next drawn.
            if (frame_ - it->second.lastUsed > kUnusedFrames || scaledPixels_ > kMaxPixels) {
                scaledPixels_ -= static_cast<std::size_t>(it->second.width) * it->second.height;
                SDL_DestroyTexture(it->second.texture);
                it = copies.erase(it);
            } else {
                ++it;
            }
        }
    };
    drop(scaled_);
    drop(turned_);
    drop(folded_);
}

namespace {
// Red in the top byte and alpha in the lowest: 255, 128, 0, 64 packs to 0xff800040. The places
// that draw folded fills unpack it with the matching shifts.
std::uint32_t packed(Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
           static_cast<std::uint32_t>(b) << 8 | a;
}

// Rows [top, bottom) of a box from y0 to y1, a pixel wider each way, on a screen of h rows.
BackdropPlan::Command someRows(float y0, float y1, int h) {
    // Deliberately too wide, so the plan never takes a row for untouched that the command may
    // reach: 10.2 to 20.5 gives rows 9 to 21, with bottom = 22 exclusive.
    BackdropPlan::Command c;
    c.role = BackdropPlan::Role::Other;
    c.top = std::clamp(static_cast<int>(std::floor(y0)) - 1, 0, h);
    c.bottom = std::clamp(static_cast<int>(std::ceil(y1)) + 1, 0, h);
    if (c.bottom <= c.top) c.role = BackdropPlan::Role::Nothing;
    return c;
}
}  // namespace

// Mirrors addQuad and drawPlaced: a full-width role only where drawPlaced is sure to draw
// every pixel of those rows.
BackdropPlan::Command DrawListExecutor::planned(const DrawCommand& command, const TextureStore* store) {
    // Returned for commands that will draw nothing, by the same tests addQuad makes.
    BackdropPlan::Command none;
    if (const auto* text = std::get_if<DrawText>(&command)) {
        SDL_FRect at;
        if (!text_.placement(*text, textScale_, at)) return none;
        return someRows(at.y, at.y + at.h, logicalHeight_);
    }
    const DrawQuad& quad = std::get<DrawQuad>(command);
    if (quad.tint.a <= 0 && !quad.additive) return none;
    const float w = static_cast<float>(logicalWidth_), h = static_cast<float>(logicalHeight_);
    const Vec2* c = quad.corners;
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (const Vec2& p : quad.corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    if (x1 <= 0 || y1 <= 0 || x0 >= w || y0 >= h) return none;
    const PixelImage* image = nullptr;
    const RegionLook* look = nullptr;
    if (quad.texture >= 0) {
        // Uploads the page if needed, before any quad of the frame is drawn. addQuad then finds it
        // up to date and does not upload it twice.
        if (!textureFor(quad.texture, store)) return none;
        image = store->image(quad.texture);
        look = &regionLook(quad.texture, *image, store->version(quad.texture), quad.uv);
    }
    BackdropPlan::Command some = someRows(y0, y1, logicalHeight_);
    const bool placedRight = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x &&
                             c[1].x > c[0].x && c[3].y > c[0].y;
    // Mirrored or turned quads may leave pixels of their rows untouched or take another route, so
    // they count merely as something drawn on those rows.
    if (!placedRight) return some;
    // The rounding must stay the same as in drawPlaced; a row claimed here but not drawn there
    // would show whatever lay below a skipped command.
    const SDL_Rect placed{static_cast<int>(std::lround(c[0].x)), static_cast<int>(std::lround(c[0].y)),
                          static_cast<int>(std::lround(c[1].x - c[0].x)),
                          static_cast<int>(std::lround(c[3].y - c[0].y))};
    // Short of either side by even one pixel, the quad cannot hide or tint whole rows.
    if (placed.x > 0 || placed.x + placed.w < logicalWidth_ || placed.h <= 0) return some;
    BackdropPlan::Command full;
    full.top = std::clamp(placed.y, 0, logicalHeight_);
    full.bottom = std::clamp(placed.y + placed.h, 0, logicalHeight_);
    if (full.bottom <= full.top) return none;
    // The same test by which addQuad chooses to overwrite instead of blending.
    const bool copy = !quad.additive && quad.tint.a >= 1.0f && (!look || look->opaque);
    if (!look || look->uniform) {
        const float r = look ? look->rgba[0] / 255.0f : 1, g = look ? look->rgba[1] / 255.0f : 1;
        const float b = look ? look->rgba[2] / 255.0f : 1, a = look ? look->rgba[3] / 255.0f : 1;
        // An opaque colour hides what is under it. A translucent one can be folded into a
        // backdrop, and so it hands over its final colour, with tint and texel already multiplied.
        // An additive one fits neither role.
        if (copy) {
            full.role = BackdropPlan::Role::Cover;
        } else if (!quad.additive) {
            full.role = BackdropPlan::Role::Fill;
            full.colour = packed(channel(quad.tint.r * r), channel(quad.tint.g * g), channel(quad.tint.b * b),
                                 channel(quad.tint.a * a));
        } else {
            return some;
        }
        return full;
    }
    const Vec2* uv = quad.uv;
    if (!copy || !(uv[1].x > uv[0].x && uv[3].y > uv[0].y)) return some;
    const SDL_Rect source{static_cast<int>(std::lround(uv[0].x)), static_cast<int>(std::lround(uv[0].y)),
                          static_cast<int>(std::lround(uv[1].x - uv[0].x)),
                          static_cast<int>(std::lround(uv[3].y - uv[0].y))};
    const bool oneToOne = placed.w == source.w && placed.h == source.h;
    // scaledCopy's own limits, so the copy is sure to be drawn placed.
    if (!oneToOne && (placed.w > 4096 || placed.h > 4096 || source.x < 0 || source.y < 0 ||
                      source.w > image->width - source.x || source.h > image->height - source.y))
        return some;
    // drawBackdrop and foldedCopy draw the picture without a tint, so a tinted one cannot be a
    // backdrop; being opaque, it still covers what is below.
    const bool untinted = channel(quad.tint.r) == 255 && channel(quad.tint.g) == 255 && channel(quad.tint.b) == 255;
    full.role = untinted ? BackdropPlan::Role::Backdrop : BackdropPlan::Role::Cover;
    return full;
}

// Gives the whole placed picture with the given translucent fills already blended over it. The
// fills cover the full copy, not just one band, so bands with the same colours share it. The key
// must hold the colours as well as the picture, since a hit returns without looking at either.
const DrawListExecutor::Scaled* DrawListExecutor::foldedCopy(SDL_Texture* base, SDL_Rect from,
                                                             const std::vector<std::uint32_t>& key,
                                                             const std::vector<std::uint32_t>& colours) {
    if (auto it = folded_.find(key); it != folded_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    SDL_Texture* previous = nullptr;
    SDL_Texture* target = openTarget(from.w, from.h, previous);
    if (!target) return nullptr;
    // The same copy and fills the frame would make, so every pixel comes out the same.
    SDL_SetTextureBlendMode(base, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(base, 255, 255, 255);
    SDL_SetTextureAlphaMod(base, 255);
    SDL_RenderCopy(renderer_, base, &from, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Blending depends on order, so the fills go on in the order of the list they came in.
    for (std::uint32_t c : colours) {
        SDL_SetRenderDrawColor(renderer_, c >> 24, (c >> 16) & 0xff, (c >> 8) & 0xff, c & 0xff);
        SDL_RenderFillRect(renderer_, nullptr);
    }
    SDL_SetRenderTarget(renderer_, previous);
    scaledPixels_ += static_cast<std::size_t>(from.w) * from.h;
    ++stats_.scaledCopiesMade;
    return &(folded_[key] = Scaled{target, from.w, from.h, frame_});
}

// Draws a picture the plan marked as a backdrop together with the fills folded onto it. False
// means nothing was drawn and execute must draw both the picture and the fills; true means the
// fills are done as well.
bool DrawListExecutor::drawBackdrop(const DrawQuad& quad, const TextureStore* store) {
    const Vec2* c = quad.corners;
    const Vec2* uv = quad.uv;
    const PixelImage* image = store ? store->image(quad.texture) : nullptr;
    const Uploaded* up = image ? textureFor(quad.texture, store) : nullptr;
    if (!up) return false;
    const std::uint64_t version = store->version(quad.texture);
    const SDL_Rect placed{static_cast<int>(std::lround(c[0].x)), static_cast<int>(std::lround(c[0].y)),
                          static_cast<int>(std::lround(c[1].x - c[0].x)),
                          static_cast<int>(std::lround(c[3].y - c[0].y))};
    const SDL_Rect source{static_cast<int>(std::lround(uv[0].x)), static_cast<int>(std::lround(uv[0].y)),
                          static_cast<int>(std::lround(uv[1].x - uv[0].x)),
                          static_cast<int>(std::lround(uv[3].y - uv[0].y))};
    const SDL_Rect screen{0, 0, logicalWidth_, logicalHeight_};
    SDL_Rect visible;
    if (!SDL_IntersectRect(&placed, &screen, &visible)) return true;
    SDL_Texture* base = nullptr;
    // Where the placed picture sits in base: at the source offset within a page, or at 0, 0 in a
    // stretched copy.
    SDL_Rect whole{0, 0, placed.w, placed.h};
    if (placed.w == source.w && placed.h == source.h) {
        base = up->texture;
        whole.x = source.x;
        whole.y = source.y;
    } else if (const Scaled* copy = scaledCopy(quad.texture, *image, version, source, placed.w, placed.h)) {
        base = copy->texture;
    } else {
        return false;
    }
    // Bands of rows that the same folded fills lie over.
    std::vector<int> edges{visible.y, visible.y + visible.h};
    // Each fold edge inside the visible rows starts a new band. Rows 0 to 100 with a fill over 20
    // to 60 give edges 0, 20, 60, 100: plain, filled, plain.
    for (const BackdropPlan::FoldedFill& f : plan_.folds())
        for (int e : {f.top, f.bottom})
            if (e > visible.y && e < visible.y + visible.h) edges.push_back(e);
    std::sort(edges.begin(), edges.end());
    // Fills that share an edge would otherwise give bands of no height.
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    flush();
    std::vector<std::uint32_t> colours, key;
    for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
        const int top = edges[k], bottom = edges[k + 1];
        colours.clear();
        // No fold edge lies inside a band, so a fill covers the band completely or not at all.
        for (const BackdropPlan::FoldedFill& f : plan_.folds())
            if (f.top <= top && f.bottom >= bottom) colours.push_back(f.colour);
        SDL_Texture* texture = base;
        // Turns screen rows into rows of base: with the picture placed at y = -30, a band starting
        // at screen row 20 reads from row 50, plus the page offset.
        SDL_Rect from{whole.x + visible.x - placed.x, whole.y + top - placed.y, visible.w, bottom - top};
        if (!colours.empty()) {
            // The picture's identity and sizes first, always eight values, then the colours, so
            // keys with different numbers of fills cannot be mistaken for each other.
            key.assign({static_cast<std::uint32_t>(quad.texture), static_cast<std::uint32_t>(version),
                        static_cast<std::uint32_t>(source.x), static_cast<std::uint32_t>(source.y),
                        static_cast<std::uint32_t>(source.w), static_cast<std::uint32_t>(source.h),
                        static_cast<std::uint32_t>(placed.w), static_cast<std::uint32_t>(placed.h)});
            key.insert(key.end(), colours.begin(), colours.end());
            const Scaled* copy = foldedCopy(base, whole, key, colours);
            if (copy) {
                texture = copy->texture;
                // The folded copy starts at 0, 0, so the offset within the page is taken out
                // again.
                from.x -= whole.x;
                from.y -= whole.y;
            }
            if (!copy) {
                // No room for a copy: the band and its fills drawn as the list has them.
                const SDL_Rect to{visible.x, top, visible.w, bottom - top};
                SDL_SetTextureBlendMode(base, SDL_BLENDMODE_NONE);
                SDL_SetTextureColorMod(base, 255, 255, 255);
                SDL_SetTextureAlphaMod(base, 255);
                SDL_RenderCopy(renderer_, base, &from, &to);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                for (std::uint32_t col : colours) {
                    SDL_SetRenderDrawColor(renderer_, col >> 24, (col >> 16) & 0xff, (col >> 8) & 0xff, col & 0xff);
                    SDL_RenderFillRect(renderer_, &to);
                }
                stats_.drawCalls += 1 + static_cast<int>(colours.size());
                continue;
            }
        }
        const SDL_Rect to{visible.x, top, visible.w, bottom - top};
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_RenderCopy(renderer_, texture, &from, &to);
        ++stats_.drawCalls;
    }
    ++stats_.quads;
    return true;
}

// Draws one frame. The stats start from zero here and describe this list alone, including uploads
// made while planning.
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

    // The batch is empty at this point, but the texture it last used may have been destroyed since
    // the previous frame, so its pointer must not be compared against.
    batchSdlTexture_ = nullptr;
    batchBlend_ = Blend::Alpha;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(renderer_, &sx, &sy);
    // A logical size that differs from the output shows up as a scale other than 1.
    oneToOne_ = sx == 1.0f && sy == 1.0f;
    // Swept before planning and drawing, so no copy is destroyed while a command still holds it.
    if (++frame_ % 60 == 0) dropUnusedScaled();
    // Planned only where copies land one to one; elsewhere every command is drawn.
    const bool planning = software_ && oneToOne_ && shortcuts_;
    if (planning) {
        planInput_.clear();
        // One entry per command, those that draw nothing included, because actions and planInput_
        // are read below by the command's own index. The list is planned as a whole since a later
        // layer decides whether an earlier one is hidden.
        for (const DrawCommand& command : list.commands) planInput_.push_back(planned(command, textures));
        plan_.plan(planInput_);
    }
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& command = list.commands[i];
        const BackdropPlan::Action action = planning ? plan_.actions()[i] : BackdropPlan::Action::Draw;
        if (action == BackdropPlan::Action::Hidden) {
            ++stats_.hidden;
            continue;
        }
        // The fill's colour reaches the screen with the backdrop beneath it; drawing it here too
        // would tint the rows twice.
        if (action == BackdropPlan::Action::Folded) {
            ++stats_.folded;
            continue;
        }
        if (const auto* quad = std::get_if<DrawQuad>(&command)) {
            // On false the picture goes the ordinary way, and the block below adds the fills that
            // were skipped as Folded.
            if (action == BackdropPlan::Action::Backdrop && drawBackdrop(*quad, textures)) continue;
            addQuad(*quad, textures);
            if (action == BackdropPlan::Action::Backdrop) {
                // No copy could be made: the folded fills go over this picture's rows as they were.
                flush();
                const BackdropPlan::Command& rows = planInput_[i];
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                for (const BackdropPlan::FoldedFill& f : plan_.folds()) {
                    // Kept to the picture's own rows: a fill over 20 to 60 on a picture of rows 0
                    // to 50 is drawn over 20 to 50.
                    const int top = std::max(f.top, rows.top), bottom = std::min(f.bottom, rows.bottom);
                    if (bottom <= top) continue;
                    const SDL_Rect band{0, top, logicalWidth_, bottom - top};
                    SDL_SetRenderDrawColor(renderer_, f.colour >> 24, (f.colour >> 16) & 0xff, (f.colour >> 8) & 0xff,
                                           f.colour & 0xff);
                    SDL_RenderFillRect(renderer_, &band);
                    ++stats_.drawCalls;
                }
            }
        } else if (const auto* text = std::get_if<DrawText>(&command)) {
            // Text is drawn outside the batch, so the quads listed before it have to go first.
            flush();
            if (text_.draw(*text, textScale_)) {
                ++stats_.texts;
                ++stats_.drawCalls;
            }
        }
    }
    // The last batch has no following change of texture or blend to push it out.
    flush();
}

}  // namespace engine
