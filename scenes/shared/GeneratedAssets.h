#pragma once
// The game's generated pictures, packed on atlas pages, and its sounds: made by their code on
// several threads, or read back from the asset cache. Both ways give the same bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"
#include "scenes/shared/AssetCache.h"

namespace nebula {

class GeneratedAssets {
public:
    // Where one catalogue picture sits on its page, with the art's own numbers (the pivot
    // counts from the top left).
    struct Region {
        std::string name;
        int page = -1;  // -1: larger than a page and left out
        int x = 0, y = 0, w = 0, h = 0;
        float pixelsPerUnit = 100, pivotX = 0.5f, pivotY = 0.5f;
        bool operator==(const Region&) const = default;
    };
    struct PageSize {
        int width = 0, height = 0;
        bool operator==(const PageSize&) const = default;
    };
    struct Pictures {
        std::vector<PageSize> sizes;
        std::vector<std::shared_ptr<const engine::PixelImage>> pages;  // null until first asked for
        // Pages as painted (RGBA bytes in memory order, as the textures want them), turned
        // into textures when first asked for.
        std::vector<std::shared_ptr<const std::vector<std::uint32_t>>> painted;
        std::vector<Region> regions;  // one per catalogue picture, in catalogue order
        std::shared_ptr<const AssetCache::File> file;  // where the missing pages are
    };
    // One clip per catalogue sound, in catalogue order.
    using Sounds = std::vector<engine::AudioClipPtr>;

    static Pictures makePictures(int threads);
    static Sounds makeSounds(int threads);

    // The cache files' sections. Decoding checks every count, size and name against the
    // catalogues and gives nothing when one is off; the pages of pictures stay in the file,
    // each checked when it is first asked for.
    struct Encoded {
        std::vector<std::vector<std::byte>> owned;  // the numbers; the pixels and samples are only viewed
        std::vector<AssetCache::Bytes> sections;
    };
    static Encoded encode(const Pictures& pictures);
    static Encoded encode(const Sounds& sounds);
    static std::optional<Pictures> decodePictures(std::shared_ptr<const AssetCache::File> file);
    static std::optional<Sounds> decodeSounds(const AssetCache::File& file);

    // What a cache file must carry to be used: the version of the painters (or sound makers),
    // the compiler that built them and the byte order.
    static std::string picturesKey();
    static std::string soundsKey();
    static constexpr const char* kPicturesFile = "pictures.bin";
    static constexpr const char* kSoundsFile = "sounds.bin";

    // Both, from the cache where it holds good copies (a missing, stale or damaged file is
    // made again and rewritten); without a cache, made on `threads` workers.
    // Made assets are written to the cache beside the game; the process waits for them at exit.
    static std::unique_ptr<GeneratedAssets> load(std::optional<AssetCache> cache, int threads);
    // Until every cache write started so far has finished.
    static void waitForCacheWrites();

    int pageCount() const { return static_cast<int>(pictures_.sizes.size()); }
    // A page's pixels; one from the cache file is read (and checked) on the first call. A page
    // found damaged then is painted again with all the others, and the file rewritten.
    std::shared_ptr<const engine::PixelImage> page(int index) const;
    const std::vector<Region>& regions() const { return pictures_.regions; }
    const Sounds& sounds() const { return sounds_; }
    bool picturesFromCache() const { return picturesFromCache_; }
    bool soundsFromCache() const { return soundsFromCache_; }

private:
    std::optional<AssetCache> cache_;
    int threads_ = 1;
    mutable std::mutex mutex_;
    mutable Pictures pictures_;
    Sounds sounds_;
    bool picturesFromCache_ = false;
    bool soundsFromCache_ = false;
};

}  // namespace nebula
