#pragma once
// The generated pictures and sounds, made (or read from the asset cache) once per process and
// handed to each runtime: sprites by name from the runtime's texture store, clips by name.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/render/Texture.h"

namespace engine {
class Runtime;
}

namespace nebula {

class GameAssets {
public:
    // The runtime's assets; the first call on a runtime uploads the pictures into its
    // texture store and wraps the sounds as clips.
    static GameAssets& of(engine::Runtime& runtime);
    // Keeps the generated assets in this folder between runs (the app passes
    // AssetCache::defaultFolder()); without it they are made in memory at every start. Only
    // the first call before the first of() counts.
    static void useCacheFolder(std::filesystem::path folder);

    // A missing name logs one error line and gives nothing.
    engine::SpritePtr sprite(const std::string& name) const;
    engine::AudioClipPtr clip(const std::string& name) const;
    bool hasSprite(const std::string& name) const { return sprites_.count(name) != 0; }
    std::vector<std::string> spriteNames() const;
    std::vector<std::string> clipNames() const;

    // Sprites named prefix + "0", prefix + "1", ... while they exist.
    std::vector<engine::SpritePtr> spriteSeries(const std::string& prefix) const;

private:
    std::map<std::string, engine::SpritePtr> sprites_;
    std::map<std::string, engine::AudioClipPtr> clips_;
};

}  // namespace nebula
