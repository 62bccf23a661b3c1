#pragma once
// Draws DrawLists into memory with SDL's software renderer: no window and no video driver.
// Used for screenshots in the headless run (and by the window, so both save the same picture).
#include <memory>
#include <string>

#include "platform/backend/RenderSettings.h"
#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"

namespace engine {

// A software renderer drawing into a surface in memory.
class OffscreenRenderer {
public:
    // Nothing (and the reason in error) when the surface or the renderer cannot be made.
    static std::unique_ptr<OffscreenRenderer> create(int width, int height, const FontSettings& fonts,
                                                     std::string* error = nullptr);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    void draw(const DrawList& list, const TextureStore* textures);
    // See DrawListExecutor::setShortcuts: off draws every command as listed, for comparing.
    void setShortcuts(bool on);
    // What the last draw left, as a player would see it (opaque).
    PixelImage pixels() const;
    // Writes the last draw as a PNG; false and one log line when it cannot.
    bool savePng(const std::string& path) const;

    int width() const;
    int height() const;
    const DrawStats& stats() const;
    bool fontAvailable() const;

private:
    struct Impl;
    explicit OffscreenRenderer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
