/*
 * Makes the atlas pages and sound clips, or reads them back from cache files, and hands out page
 * pixels on request. load() fills pictures and sounds, side by side if it has the threads: for
 * each it tries a cache file, makes the data itself if decoding refuses the file, and leaves
 * writing a new one to a background thread. Writer and Reader fix the byte layout of section 0, so
 * an encode and its decode must change together. page() converts a page on first request, under a
 * mutex, and repaints everything if the cached pixels prove damaged.
 */
#include "scenes/shared/GeneratedAssets.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>
#include <type_traits>

#include "AssetVersion.h"
#include "art/Atlas.h"
#include "art/Catalogue.h"
#include "audio/Catalogue.h"
#include "platform/engine/Log.h"

namespace nebula {

namespace {

// Bumped when the layout of the sections below changes.
constexpr int kFormat = 1;
// Limits for numbers read from a file, tested before sizes are computed from them. The largest
// page, 8192 by 8192 at 4 bytes a pixel, is 268,435,456 bytes.
constexpr std::uint32_t kMaxSide = 8192;
constexpr std::uint32_t kMaxPages = 64;
constexpr std::uint32_t kMaxName = 256;
// 67,108,864 samples, which as floats take 268,435,456 bytes.
constexpr std::uint64_t kMaxSamples = 1ull << 26;

// Float results, and so pixels and samples, may differ with another compiler or with fused
// multiply-adds; such a build keeps caches of its own.
std::string buildKey(const char* sourceHash) {
    std::string key = std::string(sourceHash) + " format " + std::to_string(kFormat) + " " + __VERSION__;
    // Byte order is part of the key because Writer copies values as they lie in memory, without
    // converting them.
    key += std::endian::native == std::endian::little ? " le" : " be";
#ifdef __FMA__
    key += " fma";
#endif
#ifdef __FAST_MATH__
    key += " fast-math";
#endif
    return key;
}

// Appends values as raw bytes with no padding or type marks between them, so Reader has to ask for
// the same types in the same order.
class Writer {
public:
    template <class T>
    void put(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        const auto* b = reinterpret_cast<const std::byte*>(&v);
        out.insert(out.end(), b, b + sizeof v);
    }
    // Length first, then the characters without a terminator: "win" takes 4 + 3 = 7 bytes.
    void name(std::string_view s) {
        put(static_cast<std::uint32_t>(s.size()));
        const auto* b = reinterpret_cast<const std::byte*>(s.data());
        out.insert(out.end(), b, b + s.size());
    }
    std::vector<std::byte> out;
};

// Every read is bounds-checked; the first failure sticks and the result is thrown away.
class Reader {
public:
    explicit Reader(AssetCache::Bytes in) : in_(in) {}
    template <class T>
    T get() {
        static_assert(std::is_trivially_copyable_v<T>);
        T v{};
        // at_ never passes the end, so the subtraction cannot wrap. With 10 bytes in all and at_
        // at 8, a 4-byte read fails, and every later get() returns a zero value.
        if (!ok_ || in_.size() - at_ < sizeof v) {
            ok_ = false;
            return v;
        }
        std::memcpy(&v, in_.data() + at_, sizeof v);
        at_ += sizeof v;
        return v;
    }
    // A name, which must be the one expected here.
    bool name(std::string_view expected) {
        const auto n = get<std::uint32_t>();
        // The lengths are compared before the bytes, so memcmp never reads past the end of either
        // side.
        if (!ok_ || n != expected.size() || n > kMaxName || in_.size() - at_ < n ||
            std::memcmp(in_.data() + at_, expected.data(), n) != 0)
            return ok_ = false;
        at_ += n;
        return true;
    }
    bool ok() const { return ok_; }
    // Leftover bytes count as a failure too; both decoders finish with this test, which refuses a
    // header longer than its contents explain.
    bool atEnd() const { return ok_ && at_ == in_.size(); }

private:
    AssetCache::Bytes in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

bool finite(float v) { return std::isfinite(v); }

// A view owns nothing: the vector has to outlive it and must not grow meanwhile.
AssetCache::Bytes view(const std::vector<std::byte>& v) { return {v.data(), v.size()}; }

template <class T>
AssetCache::Bytes view(const std::vector<T>& v) {
    return {reinterpret_cast<const std::byte*>(v.data()), v.size() * sizeof(T)};
}

// count is in bytes, and callers see to it that it equals width * height * 4. The bytes are
// copied, so the source may go away afterwards.
engine::PixelImage toPixels(const GeneratedAssets::PageSize& size, const std::byte* bytes, std::size_t count) {
    engine::PixelImage out;
    out.width = size.width;
    out.height = size.height;
    const auto* b = reinterpret_cast<const std::uint8_t*>(bytes);
    out.rgba.assign(b, b + count);
    return out;
}

// Writing the cache goes on beside the game; the process waits for it at exit so that a file
// is never left half made (a temporary file renamed at the end, so a reader never sees one).
class CacheWriters {
public:
    ~CacheWriters() { wait(); }
    void start(std::function<void()> work) {
        std::lock_guard<std::mutex> lock(mutex_);
        threads_.emplace_back(std::move(work));
    }
    void wait() {
        // The list is swapped out under the lock and joined outside it, so start() is not held up
        // by a slow write. A thread started after the swap is left for the next wait().
        std::vector<std::thread> all;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            all.swap(threads_);
        }
        for (std::thread& t : all) t.join();
    }

private:
    std::mutex mutex_;
    std::vector<std::thread> threads_;
};

CacheWriters& writers() {
    static CacheWriters w;
    return w;
}

}  // namespace

GeneratedAssets::Pictures GeneratedAssets::makePictures(int threads) {
    const std::vector<art::Picture> made = art::generateAll(1, threads);
    art::Atlas atlas = art::packAtlas(made);
    Pictures out;
    // sizes, pages and painted share one index. The null in pages is a placeholder that page()
    // fills on first request, which spares load() the conversion.
    for (art::Image& page : atlas.pages) {
        out.sizes.push_back({page.width, page.height});
        out.pages.push_back(nullptr);
        out.painted.push_back(std::make_shared<const std::vector<std::uint32_t>>(std::move(page.pixels)));
    }
    // Matching is by position: picture i gives the name, scale and pivot, and atlas region i gives
    // the rectangle.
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
    // Clip i and catalogue row i have to be the same sound, since the fallback takes its name from
    // the table and decodeSounds expects the table's order.
    for (std::size_t i = 0; i < made.size(); ++i) {
        auto& [name, pcm] = made[i];
        auto clip = engine::AudioClip::fromPcm(name, std::move(pcm.samples), pcm.sampleRate, pcm.channels);
        // A sound its maker got wrong stays silent (the clip has logged why); the list keeps
        // the catalogue's order.
        if (!clip) clip = engine::AudioClip::fromPcm(std::string(table[i].name), {}, 44100, 1);
        out.push_back(std::move(clip));
    }
    return out;
}

// Section 0: the page sizes and the regions; then one section of pixels per page.
GeneratedAssets::Encoded GeneratedAssets::encode(const Pictures& pictures) {
    Writer w;
    w.put(static_cast<std::uint32_t>(pictures.sizes.size()));
    for (const PageSize& p : pictures.sizes) {
        w.put(static_cast<std::uint32_t>(p.width));
        w.put(static_cast<std::uint32_t>(p.height));
    }
    w.put(static_cast<std::uint32_t>(pictures.regions.size()));
    for (const Region& r : pictures.regions) {
        w.name(r.name);
        // Signed, so that a page of -1 survives the trip. decodePictures reads these five integers
        // and the three floats below in exactly this order.
        for (int v : {r.page, r.x, r.y, r.w, r.h}) w.put(static_cast<std::int32_t>(v));
        for (float v : {r.pixelsPerUnit, r.pivotX, r.pivotY}) w.put(v);
    }
    Encoded out;
    // The header moves into its final home before a view of it is taken. The pixel views added
    // below point into pictures instead, so both the result and pictures must live until the
    // sections are written.
    out.owned.push_back(std::move(w.out));
    out.sections.push_back(view(out.owned.front()));
    // Page p always goes to section p + 1, so a page without pixels still gets an empty section to
    // keep the numbering. decodePictures would refuse such a file, because the section's size
    // cannot match the page.
    for (std::size_t p = 0; p < pictures.sizes.size(); ++p) {
        if (p < pictures.painted.size() && pictures.painted[p])
            out.sections.push_back(view(*pictures.painted[p]));
        else if (p < pictures.pages.size() && pictures.pages[p])
            out.sections.push_back(view(pictures.pages[p]->rgba));
        else
            out.sections.push_back({});
    }
    return out;
}

std::optional<GeneratedAssets::Pictures> GeneratedAssets::decodePictures(std::shared_ptr<const AssetCache::File> file) {
    // Accepts null, so load() can pass on the result of open() without testing it.
    if (!file || file->sections() < 1) return std::nullopt;
    const std::optional<AssetCache::Bytes> head = file->section(0);
    if (!head) return std::nullopt;
    Reader r(*head);
    Pictures out;
    const auto pageCount = r.get<std::uint32_t>();
    // The cap is tested before 1 is added, so the sum cannot wrap. Two pages need three sections.
    if (!r.ok() || pageCount > kMaxPages || file->sections() != pageCount + 1) return std::nullopt;
    for (std::uint32_t p = 0; p < pageCount; ++p) {
        const auto w = r.get<std::uint32_t>(), h = r.get<std::uint32_t>();
        if (!r.ok() || w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
        out.sizes.push_back({static_cast<int>(w), static_cast<int>(h)});
    }
    const std::vector<std::string>& names = art::catalogue();
    const auto count = r.get<std::uint32_t>();
    if (!r.ok() || count != names.size()) return std::nullopt;
    // Names and order come from the catalogue; the file only has to agree. A picture added,
    // removed or moved therefore makes the file unusable.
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
        // -1 marks a picture that has no page, and its rectangle is not checked below.
        if (!r.ok() || g.page < -1 || g.page >= static_cast<int>(pageCount)) return std::nullopt;
        if (!finite(g.pixelsPerUnit) || g.pixelsPerUnit <= 0 || !finite(g.pivotX) || !finite(g.pivotY))
            return std::nullopt;
        if (g.page >= 0) {
            const PageSize& page = out.sizes[static_cast<std::size_t>(g.page)];
            // Subtracting from the page size avoids the overflow that x + w could cause with a
            // wild width. On a page 1024 wide, x = 1000 allows a width of 24 and refuses 25.
            if (g.x < 0 || g.y < 0 || g.w <= 0 || g.h <= 0 || g.w > page.width - g.x || g.h > page.height - g.y)
                return std::nullopt;
        }
        out.regions.push_back(std::move(g));
    }
    if (!r.atEnd()) return std::nullopt;
    // The pixel sections must have the pages' sizes; their checksums are checked on use.
    out.pages.resize(pageCount);
    // The result holds on to the file because page() reads the pixels from it later.
    out.file = std::move(file);
    for (std::uint32_t p = 0; p < pageCount; ++p) {
        const PageSize& s = out.sizes[p];
        // Only the size is looked at, so no pixels are read during loading. A page of 512 by 256
        // needs 524,288 bytes.
        if (out.file->sectionSize(p + 1) != static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height) * 4)
            return std::nullopt;
    }
    return out;
}

// Section 0: per sound its name, rate, channels and sample count; then the samples of each.
GeneratedAssets::Encoded GeneratedAssets::encode(const Sounds& sounds) {
    Writer w;
    w.put(static_cast<std::uint32_t>(sounds.size()));
    for (const auto& clip : sounds) {
        w.name(clip->name());
        w.put(static_cast<std::int32_t>(clip->sampleRate()));
        w.put(static_cast<std::int32_t>(clip->channels()));
        w.put(static_cast<std::uint64_t>(clip->samples().size()));
    }
    Encoded out;
    out.owned.push_back(std::move(w.out));
    out.sections.push_back(view(out.owned.front()));
    // These views point into the clips' own samples, so the clips must outlive the result.
    for (const auto& clip : sounds) out.sections.push_back(view(clip->samples()));
    return out;
}

std::optional<GeneratedAssets::Sounds> GeneratedAssets::decodeSounds(const AssetCache::File& file) {
    const auto& table = audio::catalogue();
    if (file.sections() != table.size() + 1) return std::nullopt;
    const std::optional<AssetCache::Bytes> head = file.section(0);
    if (!head) return std::nullopt;
    Reader r(*head);
    const auto count = r.get<std::uint32_t>();
    if (!r.ok() || count != table.size()) return std::nullopt;
    Sounds out;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string_view name = table[i].name;
        if (!r.name(name)) return std::nullopt;
        const auto rate = r.get<std::int32_t>(), channels = r.get<std::int32_t>();
        const auto n = r.get<std::uint64_t>();
        // n counts the samples of all channels together, so it has to divide evenly: 3 samples in
        // stereo are refused. The cap on n also keeps the byte count computed below from
        // overflowing.
        if (!r.ok() || rate <= 0 || rate > engine::AudioClip::kMaxSampleRate || channels < 1 ||
            channels > engine::AudioClip::kMaxChannels || n > kMaxSamples || n % static_cast<std::uint64_t>(channels) != 0)
            return std::nullopt;
        const std::optional<AssetCache::Bytes> data = file.section(i + 1);
        if (!data || data->size() != n * sizeof(float)) return std::nullopt;
        // The samples are copied, so unlike the pictures the sounds no longer need the file once
        // this returns.
        std::vector<float> samples(static_cast<std::size_t>(n));
        // An empty sound is legal, but its data pointers may be null, which memcpy does not allow
        // even for zero bytes.
        if (n) std::memcpy(samples.data(), data->data(), data->size());
        auto clip = engine::AudioClip::fromPcm(std::string(name), std::move(samples), rate, channels);
        if (!clip) return std::nullopt;
        out.push_back(std::move(clip));
    }
    if (!r.atEnd()) return std::nullopt;
    return out;
}

// Each file has a key with its own source hash, so a change to one hash leaves the other file
// usable.
std::string GeneratedAssets::picturesKey() { return buildKey(kArtSourceHash); }
std::string GeneratedAssets::soundsKey() { return buildKey(kSoundSourceHash); }

std::unique_ptr<GeneratedAssets> GeneratedAssets::load(std::optional<AssetCache> cache, int threads) {
    auto out = std::make_unique<GeneratedAssets>();
    out->cache_ = std::move(cache);
    out->threads_ = std::max(1, threads);
    // Null means no cache: nothing is read, and nothing is written after making.
    const AssetCache* c = out->cache_ ? &*out->cache_ : nullptr;
    GeneratedAssets& g = *out;
    // The sounds are read or made beside the pictures; the longest tune takes about as long
    // as the pictures on the other workers.
    auto sounds = [&g, c] {
        if (c) {
            // A file that cannot be opened and one that fails to decode both fall through to
            // making the sounds, and the new file is then written.
            if (auto file = c->open(kSoundsFile, soundsKey())) {
                if (auto decoded = decodeSounds(*file)) {
                    g.sounds_ = std::move(*decoded);
                    g.soundsFromCache_ = true;
                    return;
                }
            }
        }
        g.sounds_ = makeSounds(std::min(g.threads_, 3));
        // The thread gets a copy of the cache object and its own references to the clips, so it
        // does not depend on this object. The encoded temporary lives until write() returns, which
        // keeps its views valid.
        if (c) writers().start([cache = *c, sounds = g.sounds_] { cache.write(kSoundsFile, soundsKey(), encode(sounds).sections); });
    };
    std::thread soundWorker;
    // The worker and this thread fill different members, so neither takes a lock. With a single
    // thread the sounds are finished before the pictures begin.
    if (g.threads_ > 1)
        soundWorker = std::thread(sounds);
    else
        sounds();

    if (c) {
        if (auto decoded = decodePictures(c->open(kPicturesFile, picturesKey()))) {
            g.pictures_ = std::move(*decoded);
            g.picturesFromCache_ = true;
        }
    }
    if (!g.picturesFromCache_) {
        g.pictures_ = makePictures(g.threads_);
        if (c) {
            // The writer holds its own references to the painted pages.
            writers().start([cache = *c, pictures = g.pictures_] {
                cache.write(kPicturesFile, picturesKey(), encode(pictures).sections);
            });
        }
    }
    // sounds_ and soundsFromCache_ are complete only after this join, so it has to come before the
    // object is handed out.
    if (soundWorker.joinable()) soundWorker.join();
    return out;
}

void GeneratedAssets::waitForCacheWrites() { writers().wait(); }

// Looks in three places in turn: pages already converted, painted pixels, then the cache file. The
// mutex covers all of it, since a const call still changes this state and may come from several
// threads.
std::shared_ptr<const engine::PixelImage> GeneratedAssets::page(int index) const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (index < 0 || index >= pageCount()) return nullptr;
    const auto i = static_cast<std::size_t>(index);
    if (pictures_.pages[i]) return pictures_.pages[i];
    if (i < pictures_.painted.size() && pictures_.painted[i]) {
        const std::vector<std::uint32_t>& painted = *pictures_.painted[i];
        pictures_.pages[i] = std::make_shared<const engine::PixelImage>(
            toPixels(pictures_.sizes[i], reinterpret_cast<const std::byte*>(painted.data()), painted.size() * 4));
        // Gives up this object's share of the painted pixels; the memory is freed once a cache
        // writer still holding them is done.
        pictures_.painted[i].reset();
        return pictures_.pages[i];
    }
    if (pictures_.file) {
        // Section 0 is the header, so page 0 lies in section 1. An empty result leads on to the
        // repaint below.
        if (const std::optional<AssetCache::Bytes> bytes = pictures_.file->section(i + 1)) {
            pictures_.pages[i] =
                std::make_shared<const engine::PixelImage>(toPixels(pictures_.sizes[i], bytes->data(), bytes->size()));
            // Once every page is copied out, the mapping only holds memory.
            if (std::all_of(pictures_.pages.begin(), pictures_.pages.end(), [](const auto& p) { return p != nullptr; }))
                pictures_.file.reset();
            return pictures_.pages[i];
        }
    }
    // The file was damaged after all: paint everything again and keep the good copy.
    engine::logWarning("The cached pictures are damaged; painting them again");
    // One bad page repaints them all, and the lock stays held meanwhile, so other callers of
    // page() wait.
    Pictures made = makePictures(threads_);
    if (made.sizes != pictures_.sizes || made.regions != pictures_.regions) {
        // Cannot happen with the same painters; the sprites already handed out keep their places.
        engine::logError("The pictures painted again do not match the cached layout");
    }
    if (cache_) cache_->write(kPicturesFile, picturesKey(), encode(made).sections);
    // From here on, pages not yet converted come from painted. Those already in pages stay as they
    // are, so images handed out earlier remain in use.
    pictures_.file.reset();
    pictures_.painted = std::move(made.painted);
    // Keeps i a valid index even if the repaint gave fewer pages; the missing ones are null and
    // end in the return below.
    pictures_.painted.resize(pictures_.pages.size());
    if (!pictures_.painted[i]) return nullptr;
    const std::vector<std::uint32_t>& painted = *pictures_.painted[i];
    // Checked against the size the sprites were laid out for, because toPixels labels the bytes
    // with that size whatever their number.
    if (painted.size() != static_cast<std::size_t>(pictures_.sizes[i].width) * pictures_.sizes[i].height) return nullptr;
    pictures_.pages[i] = std::make_shared<const engine::PixelImage>(
        toPixels(pictures_.sizes[i], reinterpret_cast<const std::byte*>(painted.data()), painted.size() * 4));
    pictures_.painted[i].reset();
    return pictures_.pages[i];
}

}  // namespace nebula
