#pragma once
// Pictures in memory (RGBA bytes in memory order) and the store the backends upload from.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes: R, G, B, A
};

// A region of a texture shown as one picture.
struct Sprite {
    std::string name;
    int texture = -1;
    int x = 0, y = 0, width = 0, height = 0;  // pixels in the texture, origin top left
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};  // 0,0 bottom left .. 1,1 top right of the region
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};
using SpritePtr = std::shared_ptr<const Sprite>;

// Every texture the game made, by id. Backends upload lazily and again after a device reset.
class TextureStore {
public:
    int add(const std::string& name, PixelImage image);
    // A picture several runtimes show: the pixels are shared, never copied.
    int add(const std::string& name, std::shared_ptr<const PixelImage> image);
    // A picture whose pixels are only made (or read) when a backend first asks for them: a
    // headless run that draws nothing never pays for them. A loader that gives nothing
    // leaves the texture missing.
    using ImageLoader = std::function<std::shared_ptr<const PixelImage>()>;
    int addLazy(const std::string& name, ImageLoader load);
    const PixelImage* image(int id) const;
    const std::string& name(int id) const;
    int count() const { return static_cast<int>(images_.size()); }
    // Grows when a texture is replaced, so backends know to upload it again.
    std::uint64_t version(int id) const;
    void replace(int id, PixelImage image);

    // Named sprites made from the textures.
    SpritePtr addSprite(Sprite sprite);
    SpritePtr sprite(const std::string& name) const;
    const std::vector<SpritePtr>& sprites() const { return sprites_; }

private:
    struct Entry {
        std::string name;
        mutable std::shared_ptr<const PixelImage> image;
        mutable ImageLoader load;
        std::uint64_t version = 1;
    };
    std::vector<Entry> images_;
    std::vector<SpritePtr> sprites_;
};

}  // namespace engine
