#pragma once
// Draws text boxes with SDL2_ttf and keeps the rendered lines as textures in an LRU cache.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/backend/RenderSettings.h"
#include "platform/render/DrawList.h"

namespace engine {

// Text boxes on one SDL renderer.
class TextPainter {
public:
    static constexpr std::size_t kCacheLimit = 256;

    TextPainter(SDL_Renderer* renderer, FontSettings fonts);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // scale: output pixels per logical pixel, so text stays sharp in a big window.
    // Returns false when nothing was drawn (no font, empty text).
    bool draw(const DrawText& text, float scale = 1.0f);
    // Where draw would put the text's picture (making it now if it is not cached); false when
    // it would draw nothing.
    bool placement(const DrawText& text, float scale, SDL_FRect& out);
    // After a device reset every texture is gone; they are made again on use.
    void dropTextures();

    bool fontAvailable() const { return regularOk_; }
    // Lines made from now on keep only their ink (the default) or their whole picture.
    void setInkOnly(bool on) { inkOnly_ = on; }
    std::size_t cachedCount() const { return cache_.size(); }

private:
    struct Entry {
        std::string key;
        SDL_Texture* texture;
        int width, height;          // the texture, output pixels
        int inkX, inkY;             // where it sits in the whole line's picture
        int fullWidth, fullHeight;  // the whole line's picture, which the alignment uses
    };
    static void inkBounds(SDL_Surface* surface, Entry& entry);
    TTF_Font* font(int pixelSize, bool bold);
    Entry* lookup(const std::string& key);
    Entry* entryFor(const DrawText& text, float scale);
    static SDL_FRect placeOf(const Entry& entry, const DrawText& text, float scale);
    void closeFonts();

    SDL_Renderer* renderer_;
    FontSettings fonts_;
    bool ttfReady_ = false;
    bool regularOk_ = false;
    bool boldOk_ = false;
    bool inkOnly_ = true;
    std::map<std::pair<int, bool>, TTF_Font*> faces_;
    std::list<Entry> cache_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace engine
