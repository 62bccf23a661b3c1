/*
 * Turns strings into textures with SDL_ttf and draws them through an SDL renderer. Both drawing
 * and measuring go through entryFor, which finds a finished texture in the cache or rasterises
 * one, and then through placeOf, which turns it into a rectangle. Textures are kept in a list
 * ordered by last use, with an index of list iterators beside it, so the two must change together.
 * Open faces are held separately and can be closed without touching textures already made.
 */
#include "platform/backend/sdl/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

namespace {

// Faces are cheap to reopen; the bound only keeps a long session from collecting them.
constexpr std::size_t kFaceLimit = 24;

// Rounds rather than truncates: 0.5 gives 127.5 and so 128.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

// SDL_ttf must already be started. The size of 16 is arbitrary, as the face is closed again at
// once.
bool opens(const std::string& path) {
    if (path.empty()) return false;
    TTF_Font* f = TTF_OpenFont(path.c_str(), 16);
    if (!f) return false;
    TTF_CloseFont(f);
    return true;
}

}  // namespace

TextPainter::TextPainter(SDL_Renderer* renderer, FontSettings fonts)
    : renderer_(renderer), fonts_(fonts.resolved()) {
    if (TTF_Init() != 0) {
        logError(std::string("Text is not drawn: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
    ttfReady_ = true;
    regularOk_ = opens(fonts_.path);
    // Bold counts only when the regular face opens too; without a bold file, font() thickens the
    // regular one.
    boldOk_ = regularOk_ && opens(fonts_.boldPath);
    if (!regularOk_) {
        logError("Font not found: " + fonts_.path + " (set NEBULA_FONT or --font); text is not drawn");
    }
}

// Declared with the settings; it needs SDL_ttf, so it lives with the painter.
bool FontSettings::canOpen(const std::string& path) {
    // SDL_ttf counts its starts, so this pair leaves a painter that is already running untouched.
    if (TTF_Init() != 0) return false;
    const bool ok = opens(path);
    TTF_Quit();
    return ok;
}

// Faces must be closed before TTF_Quit, and the renderer must still be alive because its textures
// are destroyed here. TTF_Quit runs only if the start succeeded, which keeps the count balanced.
TextPainter::~TextPainter() {
    dropTextures();
    closeFonts();
    if (ttfReady_) TTF_Quit();
}

void TextPainter::closeFonts() {
    for (auto& [key, face] : faces_) TTF_CloseFont(face);
    faces_.clear();
}

// Clears the index as well, since its iterators point into the list. Entry pointers handed out
// earlier are dead afterwards.
void TextPainter::dropTextures() {
    for (auto& e : cache_) SDL_DestroyTexture(e.texture);
    cache_.clear();
    index_.clear();
}

TTF_Font* TextPainter::font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    // At the limit every face goes, not just the oldest, so a face pointer must not be kept across
    // another call to font().
    if (faces_.size() >= kFaceLimit) closeFonts();
    const bool ownBold = bold && boldOk_;
    TTF_Font* face = TTF_OpenFont((ownBold ? fonts_.boldPath : fonts_.path).c_str(), pixelSize);
    if (!face) return nullptr;
    if (bold && !ownBold) TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    faces_[key] = face;
    return face;
}

TextPainter::Entry* TextPainter::lookup(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Splicing moves the node to the front without copying it, so the iterator in the index stays
    // valid.
    cache_.splice(cache_.begin(), cache_, it->second);
    return &*it->second;
}

// Shrinks the entry to the box around pixels with any alpha. The right and bottom edges are
// exclusive: ink in columns 10 to 19 gives inkX 10 and width 10. Surfaces it cannot read directly
// as 32-bit pixels are left whole.
void TextPainter::inkBounds(SDL_Surface* surface, Entry& entry) {
    if (surface->format->BytesPerPixel != 4 || SDL_MUSTLOCK(surface)) return;
    const Uint32 alphaMask = surface->format->Amask;
    if (alphaMask == 0) return;
    int x0 = surface->w, x1 = 0, y0 = surface->h, y1 = 0;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (row[x] & alphaMask) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = y + 1;
            }
    }
    if (x1 <= x0 || y1 <= y0) return;  // nothing to see: kept whole, as before
    entry.inkX = x0;
    entry.inkY = y0;
    entry.width = x1 - x0;
    entry.height = y1 - y0;
}

TextPainter::Entry* TextPainter::entryFor(const DrawText& text, float scale) {
    if (!regularOk_ || text.text.empty() || text.fontSize <= 0 || text.color.a <= 0) return nullptr;
    // Rasterised at output resolution: size 18 at scale 1.5 gives 27 pixels.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
    // With a wrap of 0, SDL_ttf breaks lines only at newlines.
    const int wrap = text.width > 0 ? static_cast<int>(std::lround(text.width * scale)) : 0;
    // Colour and alpha are applied when drawing, so fading text reuses one texture.
    std::string key = text.text;
    key += '\x1f';
    key += std::to_string(pixelSize) + ',' + std::to_string(wrap) + ',' + (text.bold ? 'b' : 'r') + ',' +
           std::to_string(static_cast<int>(text.align));

    Entry* entry = lookup(key);
    if (!entry) {
        TTF_Font* face = font(pixelSize, text.bold);
        if (!face) return nullptr;
        // Alignment is state of the face, which texts with other alignments share, so it is set
        // before each rendering.
        TTF_SetFontWrappedAlign(face, text.align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                      : text.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_CENTER);
        // White, so that the colour modulation in draw() yields exactly the text's colour.
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(face, text.text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
        if (!surface) return nullptr;  // only whitespace or an unknown glyph run
        // Centred lines come as wide as the box; the clear margins blend to nothing, so only the
        // ink is kept (at one output pixel per logical pixel, where the offset stays whole).
        Entry made{key, nullptr, surface->w, surface->h, 0, 0, surface->w, surface->h};
        if (scale == 1.0f && inkOnly_) inkBounds(surface, made);
        // Borrows the pixels of the full surface, keeping its pitch so rows still line up. The
        // full surface may be freed only after the texture is made.
        SDL_Surface* ink = SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<Uint8*>(surface->pixels) + made.inkY * surface->pitch + made.inkX * 4, made.width, made.height,
            32, surface->pitch, surface->format->format);
        SDL_Texture* texture = ink ? SDL_CreateTextureFromSurface(renderer_, ink) : nullptr;
        if (ink) SDL_FreeSurface(ink);
        SDL_FreeSurface(surface);
        if (!texture) return nullptr;
        made.texture = texture;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        cache_.push_front(made);
        index_[key] = cache_.begin();
        while (cache_.size() > kCacheLimit) {
            SDL_DestroyTexture(cache_.back().texture);
            // The key is read from the last entry, so the index goes before the entry does.
            index_.erase(cache_.back().key);
            cache_.pop_back();
        }
        entry = &cache_.front();
    }
    return entry;
}

SDL_FRect TextPainter::placeOf(const Entry& entry, const DrawText& text, float scale) {
    // Back from output pixels to logical units.
    const float w = static_cast<float>(entry.fullWidth) / scale;
    const float h = static_cast<float>(entry.fullHeight) / scale;
    SDL_FRect dst{text.x, text.y, w, h};
    if (text.align == TextAlign::Center) dst.x = text.x + (text.width - w) / 2;
    if (text.align == TextAlign::Right) dst.x = text.x + text.width - w;
    if (text.valign == TextVAlign::Middle) dst.y = text.y + (text.height - h) / 2;
    if (text.valign == TextVAlign::Bottom) dst.y = text.y + text.height - h;
    if (entry.inkX != 0 || entry.inkY != 0 || entry.width != entry.fullWidth || entry.height != entry.fullHeight) {
        // Where the renderer would have put the whole line's pixels (it drops the fraction).
        dst.x = static_cast<float>(static_cast<int>(dst.x) + entry.inkX);
        dst.y = static_cast<float>(static_cast<int>(dst.y) + entry.inkY);
        dst.w = static_cast<float>(entry.width);
        dst.h = static_cast<float>(entry.height);
    }
    return dst;
}

// Rasterises and caches like draw(), so the rectangle is the one draw() would use.
bool TextPainter::placement(const DrawText& text, float scale, SDL_FRect& out) {
    if (!(scale > 0)) scale = 1;
    const Entry* entry = entryFor(text, scale);
    if (!entry) return false;
    out = placeOf(*entry, text, scale);
    return true;
}

bool TextPainter::draw(const DrawText& text, float scale) {
    // Written this way round so that NaN also falls back to 1, along with zero and negatives.
    if (!(scale > 0)) scale = 1;
    Entry* entry = entryFor(text, scale);
    if (!entry) return false;
    const SDL_FRect dst = placeOf(*entry, text, scale);
    // Set on every draw, because texts differing only in colour share the texture and the last
    // values stick to it.
    SDL_SetTextureColorMod(entry->texture, channel(text.color.r), channel(text.color.g), channel(text.color.b));
    SDL_SetTextureAlphaMod(entry->texture, channel(text.color.a));
    return SDL_RenderCopyF(renderer_, entry->texture, nullptr, &dst) == 0;
}

}  // namespace engine
