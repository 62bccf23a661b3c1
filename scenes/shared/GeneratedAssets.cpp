#include "scenes/shared/GeneratedAssets.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <thread>
#include <type_traits>

#include "AssetVersion.h"
#include "art/Atlas.h"
#include "art/Catalogue.h"
#include "audio/Catalogue.h"
#include "platform/engine/Log.h"
#include "scenes/shared/AssetCache.h"

namespace nebula {

namespace {

// Bumped when the layout of the files below changes.
constexpr int kFormat = 1;
constexpr std::uint32_t kMaxSide = 8192;
constexpr std::uint32_t kMaxName = 256;
constexpr std::uint64_t kMaxSamples = 1ull << 26;

// Float results, and so pixels and samples, may differ with another compiler or with fused
// multiply-adds; such a build keeps caches of its own.
std::string buildKey(const char* sourceHash) {
    std::string key = std::string(sourceHash) + " format " + std::to_string(kFormat) + " " + __VERSION__;
    key += std::endian::native == std::endian::little ? " le" : " be";
#ifdef __FMA__
    key += " fma";
#endif
#ifdef __FAST_MATH__
    key += " fast-math";
#endif
    return key;
}

class Writer {
public:
    template <class T>
    void put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void name(std::string_view s) {
        put(static_cast<std::uint32_t>(s.size()));
        bytes(s.data(), s.size());
    }
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const std::byte*>(p);
        out.insert(out.end(), b, b + n);
    }
    std::vector<std::byte> out;
};

// Every read is bounds-checked; the first failure sticks and the result is thrown away.
class Reader {
public:
    explicit Reader(const std::vector<std::byte>& in) : in_(in) {}
    template <class T>
    T get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v{};
        bytes(&v, sizeof v);
        return v;
    }
    bool bytes(void* out, std::size_t n) {
        if (!ok_ || in_.size() - at_ < n) return ok_ = false;
        if (n) std::memcpy(out, in_.data() + at_, n);
        at_ += n;
        return true;
    }
    // A name, which must be the one expected here.
    bool name(std::string_view expected) {
        const auto n = get<std::uint32_t>();
        if (!ok_ || n != expected.size() || n > kMaxName || in_.size() - at_ < n ||
            std::memcmp(in_.data() + at_, expected.data(), n) != 0)
            return ok_ = false;
        at_ += n;
        return true;
    }
    bool fail() { return ok_ = false; }
    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && at_ == in_.size(); }
    std::size_t left() const { return in_.size() - at_; }

private:
    const std::vector<std::byte>& in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

bool finite(float v) { return std::isfinite(v); }

engine::PixelImage toPixels(const art::Image& image) {
    engine::PixelImage out;
    out.width = image.width;
    out.height = image.height;
    out.rgba.resize(image.pixels.size() * 4);
    std::memcpy(out.rgba.data(), image.pixels.data(), out.rgba.size());
    return out;
}

}  // namespace

GeneratedAssets::Pictures GeneratedAssets::makePictures(int threads) {
    const std::vector<art::Picture> made = art::generateAll(1, threads);
    const art::Atlas atlas = art::packAtlas(made);
    Pictures out;
    for (const art::Image& page : atlas.pages) out.pages.push_back(std::make_shared<const engine::PixelImage>(toPixels(page)));
    for (std::size_t i = 0; i < made.size() && i < atlas.regions.size(); ++i) {
        const art::AtlasRegion& r = atlas.regions[i];
        out.regions.push_back(Region{made[i].name, r.page, r.x, r.y, r.w, r.h, made[i].pixelsPerUnit, made[i].pivotX,
                                     made[i].pivotY});
    }
    return out;
}

GeneratedAssets::Sounds GeneratedAssets::makeSounds(int threads) {
    Sounds out;
    const auto& table = audio::catalogue();
    auto made = audio::generateAll(threads);
    for (std::size_t i = 0; i < made.size(); ++i) {
        auto& [name, pcm] = made[i];
        auto clip = engine::AudioClip::fromPcm(name, std::move(pcm.samples), pcm.sampleRate, pcm.channels);
        // A sound its maker got wrong stays silent; the list keeps the catalogue's order.
        if (!clip) clip = engine::AudioClip::fromPcm(std::string(table[i].name), {}, 44100, 1);
        out.push_back(std::move(clip));
    }
    return out;
}

std::vector<std::byte> GeneratedAssets::encode(const Pictures& pictures) {
    Writer w;
    std::size_t total = 0;
    for (const auto& page : pictures.pages) total += page->rgba.size() + 8;
    w.out.reserve(total + pictures.regions.size() * 64 + 16);
    w.put(static_cast<std::uint32_t>(pictures.pages.size()));
    for (const auto& page : pictures.pages) {
        w.put(static_cast<std::uint32_t>(page->width));
        w.put(static_cast<std::uint32_t>(page->height));
        w.bytes(page->rgba.data(), page->rgba.size());
    }
    w.put(static_cast<std::uint32_t>(pictures.regions.size()));
    for (const Region& r : pictures.regions) {
        w.name(r.name);
        for (int v : {r.page, r.x, r.y, r.w, r.h}) w.put(static_cast<std::int32_t>(v));
        for (float v : {r.pixelsPerUnit, r.pivotX, r.pivotY}) w.put(v);
    }
    return std::move(w.out);
}

std::optional<GeneratedAssets::Pictures> GeneratedAssets::decodePictures(const std::vector<std::byte>& bytes) {
    Reader r(bytes);
    Pictures out;
    const auto pageCount = r.get<std::uint32_t>();
    if (!r.ok() || pageCount > 64) return std::nullopt;
    for (std::uint32_t p = 0; p < pageCount; ++p) {
        engine::PixelImage page;
        const auto w = r.get<std::uint32_t>(), h = r.get<std::uint32_t>();
        if (!r.ok() || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
        const std::size_t size = static_cast<std::size_t>(w) * h * 4;
        if (r.left() < size) return std::nullopt;
        page.width = static_cast<int>(w);
        page.height = static_cast<int>(h);
        page.rgba.resize(size);
        if (!r.bytes(page.rgba.data(), size)) return std::nullopt;
        out.pages.push_back(std::make_shared<const engine::PixelImage>(std::move(page)));
    }
    const std::vector<std::string>& names = art::catalogue();
    const auto count = r.get<std::uint32_t>();
    if (!r.ok() || count != names.size()) return std::nullopt;
    for (const std::string& name : names) {
        Region g;
        g.name = name;
        if (!r.name(name)) return std::nullopt;
        g.page = r.get<std::int32_t>();
        g.x = r.get<std::int32_t>();
        g.y = r.get<std::int32_t>();
        g.w = r.get<std::int32_t>();
        g.h = r.get<std::int32_t>();
        g.pixelsPerUnit = r.get<float>();
        g.pivotX = r.get<float>();
        g.pivotY = r.get<float>();
        if (!r.ok() || g.page < -1 || g.page >= static_cast<int>(pageCount)) return std::nullopt;
        if (!finite(g.pixelsPerUnit) || g.pixelsPerUnit <= 0 || !finite(g.pivotX) || !finite(g.pivotY))
            return std::nullopt;
        if (g.page >= 0) {
            const engine::PixelImage& page = *out.pages[static_cast<std::size_t>(g.page)];
            if (g.x < 0 || g.y < 0 || g.w <= 0 || g.h <= 0 || g.w > page.width - g.x || g.h > page.height - g.y)
                return std::nullopt;
        }
        out.regions.push_back(std::move(g));
    }
    if (!r.atEnd()) return std::nullopt;
    return out;
}

std::vector<std::byte> GeneratedAssets::encode(const Sounds& sounds) {
    Writer w;
    std::size_t total = 0;
    for (const auto& clip : sounds) total += clip->samples().size() * sizeof(float) + 64;
    w.out.reserve(total + 8);
    w.put(static_cast<std::uint32_t>(sounds.size()));
    for (const auto& clip : sounds) {
        w.name(clip->name());
        w.put(static_cast<std::int32_t>(clip->sampleRate()));
        w.put(static_cast<std::int32_t>(clip->channels()));
        w.put(static_cast<std::uint64_t>(clip->samples().size()));
        w.bytes(clip->samples().data(), clip->samples().size() * sizeof(float));
    }
    return std::move(w.out);
}

std::optional<GeneratedAssets::Sounds> GeneratedAssets::decodeSounds(const std::vector<std::byte>& bytes) {
    Reader r(bytes);
    const auto& table = audio::catalogue();
    const auto count = r.get<std::uint32_t>();
    if (!r.ok() || count != table.size()) return std::nullopt;
    Sounds out;
    for (const audio::SoundEntry& entry : table) {
        if (!r.name(entry.name)) return std::nullopt;
        const auto rate = r.get<std::int32_t>(), channels = r.get<std::int32_t>();
        const auto n = r.get<std::uint64_t>();
        if (!r.ok() || rate <= 0 || rate > engine::AudioClip::kMaxSampleRate || channels < 1 ||
            channels > engine::AudioClip::kMaxChannels || n > kMaxSamples || n % static_cast<std::uint64_t>(channels) != 0 ||
            r.left() < n * sizeof(float))
            return std::nullopt;
        std::vector<float> samples(static_cast<std::size_t>(n));
        if (!r.bytes(samples.data(), samples.size() * sizeof(float))) return std::nullopt;
        auto clip = engine::AudioClip::fromPcm(std::string(entry.name), std::move(samples), rate, channels);
        if (!clip) return std::nullopt;
        out.push_back(std::move(clip));
    }
    if (!r.atEnd()) return std::nullopt;
    return out;
}

std::string GeneratedAssets::picturesKey() { return buildKey(kArtSourceHash); }
std::string GeneratedAssets::soundsKey() { return buildKey(kSoundSourceHash); }

GeneratedAssets GeneratedAssets::load(const AssetCache* cache, int threads) {
    GeneratedAssets out;
    // The sounds are read or made beside the pictures; the longest tune is about as long as
    // the pictures on the other workers.
    auto sounds = [&] {
        if (cache) {
            if (auto bytes = cache->read(kSoundsFile, soundsKey())) {
                if (auto decoded = decodeSounds(*bytes)) {
                    out.sounds = std::move(*decoded);
                    out.soundsFromCache = true;
                    return;
                }
            }
        }
        out.sounds = makeSounds(std::min(threads, 3));
        if (cache) cache->write(kSoundsFile, soundsKey(), encode(out.sounds));
    };
    std::thread soundWorker;
    if (threads > 1)
        soundWorker = std::thread(sounds);
    else
        sounds();

    if (cache) {
        if (auto bytes = cache->read(kPicturesFile, picturesKey())) {
            if (auto decoded = decodePictures(*bytes)) {
                out.pictures = std::move(*decoded);
                out.picturesFromCache = true;
            }
        }
    }
    if (!out.picturesFromCache) {
        out.pictures = makePictures(threads);
        if (cache) cache->write(kPicturesFile, picturesKey(), encode(out.pictures));
    }
    if (soundWorker.joinable()) soundWorker.join();
    return out;
}

}  // namespace nebula
