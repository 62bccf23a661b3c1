/*
 * Turns the process-wide generated art and sound into lookups by name for each runtime. The first
 * call to of() on a runtime creates the GameAssets service, gives the texture store its page
 * loaders and sprites, and indexes the clips; later calls return that same service. The source
 * data is one GeneratedAssets object, built on first need and shared between runtimes, so the
 * cache folder has to be set before then. After that the lookups only read the two maps.
 */
#include "scenes/shared/GameAssets.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "scenes/shared/AssetCache.h"
#include "scenes/shared/GeneratedAssets.h"

namespace nebula {
namespace {

// An empty path stands for no cache at all; generated() tests for it before it opens one.
std::filesystem::path& cacheFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Art and sound are pure functions of their seed: make them once, share them read-only.
// They live until the process ends; handing their memory back at exit only costs time.
const GeneratedAssets& generated() {
    static const GeneratedAssets* g = [] {
        const auto t0 = std::chrono::steady_clock::now();
        // hardware_concurrency() may report 0 when it cannot tell, which the clamp raises to 1; a
        // machine with 16 threads gets 8.
        const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
        std::optional<AssetCache> cache;
        if (!cacheFolder().empty()) cache.emplace(cacheFolder());
        std::unique_ptr<GeneratedAssets> out = GeneratedAssets::load(std::move(cache), threads);
        const std::chrono::duration<double, std::milli> ms = std::chrono::steady_clock::now() - t0;
        char text[160];
        std::snprintf(text, sizeof text, "Assets ready in %.1f ms: pictures %s, sounds %s", ms.count(),
                      out->picturesFromCache() ? "from the cache" : "made",
                      out->soundsFromCache() ? "from the cache" : "made");
        engine::logInfo(text);
        // Given up by its owner and never deleted, because the page loaders registered in of()
        // keep a reference to this object and may run much later.
        return out.release();
    }();
    return *g;
}

}  // namespace

void GameAssets::useCacheFolder(std::filesystem::path folder) {
    static std::once_flag once;
    std::call_once(once, [&] { cacheFolder() = std::move(folder); });
}

GameAssets& GameAssets::of(engine::Runtime& runtime) {
    if (auto* existing = runtime.service<GameAssets>()) return *existing;
    auto& assets = runtime.setService(std::make_shared<GameAssets>());
    auto* store = runtime.service<engine::TextureStore>();
    if (!store) store = &runtime.setService(std::make_shared<engine::TextureStore>());

    const GeneratedAssets& g = generated();
    // pages[i] is the store's number for atlas page i. Regions name their page by i, so this list
    // has to be complete before the loop over them.
    std::vector<int> pages;
    for (int i = 0; i < g.pageCount(); ++i)
        pages.push_back(store->addLazy("atlas_" + std::to_string(i), [&g, i] { return g.page(i); }));
    for (const GeneratedAssets::Region& r : g.regions()) {
        if (r.page < 0) {
            engine::logWarning(r.name + " is larger than an atlas page");
            continue;
        }
        engine::Sprite s;
        s.name = r.name;
        s.texture = pages[static_cast<std::size_t>(r.page)];
        s.x = r.x;
        s.y = r.y;
        s.width = r.w;
        s.height = r.h;
        s.pixelsPerUnit = r.pixelsPerUnit;
        // A pivotY of 0.25, a quarter down from the top, becomes 0.75 measured from the bottom.
        s.pivot = {r.pivotX, 1.0f - r.pivotY};  // art counts from the top
        assets.sprites_[s.name] = store->addSprite(s);
    }
    // Clips are immutable: every runtime plays the same ones.
    for (const auto& clip : g.sounds()) assets.clips_[clip->name()] = clip;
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

// Counting starts at 0 and ends at the first gap: with numbers 0, 1 and 3 present, only 0 and 1
// come back. No match at 0 gives an empty list, without an error line.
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
