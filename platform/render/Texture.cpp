/*
 * Keeps textures in a list that only grows, so an id is an index that stays valid for the store's
 * life. Lookups with an unknown id return an empty answer instead of failing.
 */
#include "platform/render/Texture.h"

namespace engine {

int TextureStore::add(const std::string& name, PixelImage image) {
    return add(name, std::make_shared<const PixelImage>(std::move(image)));
}

int TextureStore::add(const std::string& name, std::shared_ptr<const PixelImage> image) {
    // A null picture becomes an empty 0 by 0 one, so image() still returns a pointer for it.
    if (!image) image = std::make_shared<const PixelImage>();
    images_.push_back(Entry{name, std::move(image), nullptr, 1});
    return static_cast<int>(images_.size()) - 1;
}

int TextureStore::addLazy(const std::string& name, ImageLoader load) {
    images_.push_back(Entry{name, nullptr, std::move(load), 1});
    return static_cast<int>(images_.size()) - 1;
}

const PixelImage* TextureStore::image(int id) const {
    if (id < 0 || id >= count()) return nullptr;
    const Entry& e = images_[static_cast<std::size_t>(id)];
    // The loader runs once. It is dropped even when it gave nothing, so later calls return null
    // without trying again.
    if (e.load) {
        e.image = e.load();
        e.load = nullptr;
    }
    return e.image.get();
}

const std::string& TextureStore::name(int id) const {
    static const std::string none;
    if (id < 0 || id >= count()) return none;
    return images_[static_cast<std::size_t>(id)].name;
}

std::uint64_t TextureStore::version(int id) const {
    if (id < 0 || id >= count()) return 0;
    return images_[static_cast<std::size_t>(id)].version;
}

void TextureStore::replace(int id, PixelImage image) {
    if (id < 0 || id >= count()) return;
    auto& e = images_[static_cast<std::size_t>(id)];
    e.image = std::make_shared<const PixelImage>(std::move(image));
    // A loader still waiting would otherwise overwrite the replacement on the next image() call.
    e.load = nullptr;
    ++e.version;
}

SpritePtr TextureStore::addSprite(Sprite sprite) {
    auto p = std::make_shared<const Sprite>(std::move(sprite));
    sprites_.push_back(p);
    return p;
}

SpritePtr TextureStore::sprite(const std::string& name) const {
    // When names repeat, the sprite added first is found.
    for (const auto& s : sprites_)
        if (s->name == name) return s;
    return nullptr;
}

}  // namespace engine
