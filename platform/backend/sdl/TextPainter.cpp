/*
 * Rasterises text boxes with SDL_ttf and copies them to one renderer as textures. A draw builds a
 * key from the text and its pixel layout and looks it up in an LRU list indexed by a hash map; a
 * miss opens a face, renders white glyphs and uploads them. Glyphs are sized in output pixels,
 * then divided by the scale so that placement stays in logical units. Textures do not depend on
 * the faces that made them, so either store can be emptied alone.
 */
#include "platform/backend/sdl/TextPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace engine {

namespace {

// Faces are cheap to reopen; the bound only keeps a long session from collecting them.
constexpr std::size_t kFaceLimit = 24;

// Rounds to nearest after clamping: 0.5 gives 127.5 and so 128, while 1.2 gives 255.
Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255.0f)); }

// Opening a face is the whole test, so SDL_ttf must already be started.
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
    // Records that the destructor owes a TTF_Quit; a failed start owes none.
    ttfReady_ = true;
    regularOk_ = opens(fonts_.path);
    boldOk_ = regularOk_ && opens(fonts_.boldPath);
    if (!regularOk_) {
        logError("Font not found: " + fonts_.path + " (set NEBULA_FONT or --font); text is not drawn");
    }
}

// Declared with the settings; it needs SDL_ttf, so it lives with the painter.
bool FontSettings::canOpen(const std::string& path) {
    // SDL_ttf counts its starts, so this pair leaves a living painter's library running.
    if (TTF_Init() != 0) return false;
    const bool ok = opens(path);
    TTF_Quit();
    return ok;
}

TextPainter::~TextPainter() {
    dropTextures();
    closeFonts();
    if (ttfReady_) TTF_Quit();
}

void TextPainter::closeFonts() {
    // Faces must be closed before TTF_Quit, hence the order in the destructor.
    for (auto& [key, face] : faces_) TTF_CloseFont(face);
    faces_.clear();
}

void TextPainter::dropTextures() {
    for (auto& e : cache_) SDL_DestroyTexture(e.texture);
    cache_.clear();
    // The index holds iterators into the list, so both are emptied together.
    index_.clear();
}

TTF_Font* TextPainter::font(int pixelSize, bool bold) {
    const auto key = std::make_pair(pixelSize, bold);
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    // Drops all faces at once, so a face pointer must not be kept across calls.
    if (faces_.size() >= kFaceLimit) closeFonts();
    const bool ownBold = bold && boldOk_;
    TTF_Font* face = TTF_OpenFont((ownBold ? fonts_.boldPath : fonts_.path).c_str(), pixelSize);
    if (!face) return nullptr;
    // Without a bold file the regular face is thickened; its own key keeps the style off regular
    // text.
    if (bold && !ownBold) TTF_SetFontStyle(face, TTF_STYLE_BOLD);
    faces_[key] = face;
    return face;
}

TextPainter::Entry* TextPainter::lookup(const std::string& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    // Splicing moves the node to the front without invalidating the iterator held in the index.
    cache_.splice(cache_.begin(), cache_, it->second);
    return &*it->second;
}

bool TextPainter::draw(const DrawText& text, float scale) {
    if (!regularOk_ || text.text.empty() || text.fontSize <= 0 || text.color.a <= 0) return false;
    // Written as a negation so that NaN also falls back to 1.
    if (!(scale > 0)) scale = 1;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
    const int wrap = text.width > 0 ? static_cast<int>(std::lround(text.width * scale)) : 0;
    // Colour and alpha are applied when drawing, so fading text reuses one texture.
    std::string key = text.text;
    // The separator keeps text and size apart: "a1" at 2 and "a" at 12 would otherwise both begin
    // "a12".
    key += '\x1f';
    key += std::to_string(pixelSize) + ',' + std::to_string(wrap) + ',' + (text.bold ? 'b' : 'r') + ',' +
           std::to_string(static_cast<int>(text.align));

    Entry* entry = lookup(key);
    if (!entry) {
        TTF_Font* face = font(pixelSize, text.bold);
        if (!face) return false;
        // Set before each render because one face serves all alignments.
        TTF_SetFontWrappedAlign(face, text.align == TextAlign::Left     ? TTF_WRAPPED_ALIGN_LEFT
                                      : text.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                        : TTF_WRAPPED_ALIGN_CENTER);
        // White glyphs let the colour modulation below produce the exact text colour.
        SDL_Surface* surface =
            TTF_RenderUTF8_Blended_Wrapped(face, text.text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
        if (!surface) return false;  // only whitespace or an unknown glyph run
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        const int w = surface->w, h = surface->h;
        SDL_FreeSurface(surface);
        if (!texture) return false;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        cache_.push_front(Entry{key, texture, w, h});
        index_[key] = cache_.begin();
        // The new entry sits at the front, so eviction from the back spares it. The index is
        // erased first because the key lives in the entry.
        while (cache_.size() > kCacheLimit) {
            SDL_DestroyTexture(cache_.back().texture);
            index_.erase(cache_.back().key);
            cache_.pop_back();
        }
        entry = &cache_.front();
    }

    // At scale 1.5 a 150 pixel texture is 100 wide; centred in a box 200 wide at x 10, it starts
    // at 60.
    const float w = static_cast<float>(entry->width) / scale;
    const float h = static_cast<float>(entry->height) / scale;
    SDL_FRect dst{text.x, text.y, w, h};
    if (text.align == TextAlign::Center) dst.x = text.x + (text.width - w) / 2;
    if (text.align == TextAlign::Right) dst.x = text.x + text.width - w;
    if (text.valign == TextVAlign::Middle) dst.y = text.y + (text.height - h) / 2;
    if (text.valign == TextVAlign::Bottom) dst.y = text.y + text.height - h;
    // Modulation stays on the texture, so each draw sets it afresh.
    SDL_SetTextureColorMod(entry->texture, channel(text.color.r), channel(text.color.g), channel(text.color.b));
    SDL_SetTextureAlphaMod(entry->texture, channel(text.color.a));
    return SDL_RenderCopyF(renderer_, entry->texture, nullptr, &dst) == 0;
}

}  // namespace engine
