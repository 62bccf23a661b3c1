#include "scenes/shared/GameAssets.h"

#include <cstring>
#include <mutex>

#include "art/Atlas.h"
#include "art/Catalogue.h"
#include "audio/Catalogue.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace nebula {
namespace {

// Art and sound are pure functions of their seed: make them once, share them read-only.
struct Generated {
    std::vector<art::Picture> pictures;
    art::Atlas atlas;
    std::vector<std::pair<std::string, audio::Pcm>> sounds;
};

const Generated& generated() {
    static const Generated g = [] {
        Generated out;
        out.pictures = art::generateAll();
        out.atlas = art::packAtlas(out.pictures);
        out.sounds = audio::generateAll();
        return out;
    }();
    return g;
}

engine::PixelImage toPixels(const art::Image& image) {
    engine::PixelImage out;
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(image.pixels.size() * 4);
    std::memcpy(out.rgba.data(), image.pixels.data(), out.rgba.size());
    return out;
}

}  // namespace

GameAssets& GameAssets::of(engine::Runtime& runtime) {
    if (auto* existing = runtime.service<GameAssets>()) return *existing;
    auto& assets = runtime.setService(std::make_shared<GameAssets>());
    auto* store = runtime.service<engine::TextureStore>();
    if (!store) store = &runtime.setService(std::make_shared<engine::TextureStore>());

    const Generated& g = generated();
    std::vector<int> pages;
    for (std::size_t i = 0; i < g.atlas.pages.size(); ++i)
        pages.push_back(store->add("atlas_" + std::to_string(i), toPixels(g.atlas.pages[i])));
    for (const auto& name : g.atlas.unplaced) engine::logWarning(name + " is larger than an atlas page");
    for (std::size_t i = 0; i < g.pictures.size() && i < g.atlas.regions.size(); ++i) {
        const art::AtlasRegion& r = g.atlas.regions[i];
        if (r.page < 0) continue;
        engine::Sprite s;
        s.name = g.pictures[i].name;
        s.texture = pages[static_cast<std::size_t>(r.page)];
        s.x = r.x;
        s.y = r.y;
        s.width = r.w;
        s.height = r.h;
        s.pixelsPerUnit = g.pictures[i].pixelsPerUnit;
        s.pivot = {g.pictures[i].pivotX, 1.0f - g.pictures[i].pivotY};  // art counts from the top
        assets.sprites_[s.name] = store->addSprite(s);
    }
    for (const auto& [name, pcm] : g.sounds) {
        if (auto clip = engine::AudioClip::fromPcm(name, pcm.samples, pcm.sampleRate, pcm.channels))
            assets.clips_[name] = clip;
    }
    return assets;
}

engine::SpritePtr GameAssets::sprite(const std::string& name) const {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    engine::logError("No picture named " + name + ".");
    return nullptr;
}

engine::AudioClipPtr GameAssets::clip(const std::string& name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    engine::logError("No sound named " + name + ".");
    return nullptr;
}

std::vector<std::string> GameAssets::spriteNames() const {
    std::vector<std::string> out;
    for (const auto& [name, s] : sprites_) out.push_back(name);
    return out;
}

std::vector<std::string> GameAssets::clipNames() const {
    std::vector<std::string> out;
    for (const auto& [name, c] : clips_) out.push_back(name);
    return out;
}

std::vector<engine::SpritePtr> GameAssets::spriteSeries(const std::string& prefix) const {
    std::vector<engine::SpritePtr> out;
    for (int i = 0;; ++i) {
        auto it = sprites_.find(prefix + std::to_string(i));
        if (it == sprites_.end()) break;
        out.push_back(it->second);
    }
    return out;
}

}  // namespace nebula
