#pragma once
// The game's generated pictures, packed on atlas pages, and its sounds: made by their code on
// several threads, or read back from the asset cache. Both ways give the same bytes.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"

namespace nebula {

class AssetCache;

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
    struct Pictures {
        std::vector<std::shared_ptr<const engine::PixelImage>> pages;
        std::vector<Region> regions;  // one per catalogue picture, in catalogue order
    };
    // One clip per catalogue sound, in catalogue order.
    using Sounds = std::vector<engine::AudioClipPtr>;

    static Pictures makePictures(int threads);
    static Sounds makeSounds(int threads);

    // The cache's file contents; decoding checks every count, size and name against the
    // catalogues and gives nothing when one is off.
    static std::vector<std::byte> encode(const Pictures& pictures);
    static std::vector<std::byte> encode(const Sounds& sounds);
    static std::optional<Pictures> decodePictures(const std::vector<std::byte>& bytes);
    static std::optional<Sounds> decodeSounds(const std::vector<std::byte>& bytes);

    // What a cache file must carry to be used: the version of the painters (or sound makers),
    // the compiler that built them and the byte order.
    static std::string picturesKey();
    static std::string soundsKey();
    static constexpr const char* kPicturesFile = "pictures.bin";
    static constexpr const char* kSoundsFile = "sounds.bin";

    // Both, from the cache where it holds good copies (a missing, stale or damaged file is
    // made again and rewritten); without a cache, made on `threads` workers.
    static GeneratedAssets load(const AssetCache* cache, int threads);

    Pictures pictures;
    Sounds sounds;
    bool picturesFromCache = false;
    bool soundsFromCache = false;
};

}  // namespace nebula
