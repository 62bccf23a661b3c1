#pragma once
// Builds one frame's draw list from a runtime: world sprites and particles through the main
// camera, sorted by sorting order then creation order, then the screen-space canvases, in the
// runtime's DrawStyle when it has one.
#include <cstdint>
#include <vector>

#include "platform/render/Affine2.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"

namespace engine {

class Runtime;
class Camera;
class SpriteRenderer;
class ParticleSystem;
class Canvas;
struct FrameBlend;

class SceneRenderer {
public:
    // Rebuilds the renderer's own list (its storage is reused frame to frame). With a blend,
    // sprites and particles are drawn part of the way from their last step to this one
    // (canvases always as they are); without one, everything where it is.
    const DrawList& build(Runtime& runtime, const FrameBlend* blend = nullptr);
    // Appends into the given list after clearing it.
    void build(Runtime& runtime, DrawList& out, const FrameBlend* blend = nullptr);
    const DrawList& drawList() const { return list_; }

    // World -> logical pixels (y down) for the given camera and screen.
    static Affine2 worldToPixels(const Camera& camera, Screen screen);
    // World -> screen points (origin bottom left, y up).
    static Affine2 worldToScreenPoints(const Camera& camera, Screen screen);
    // The runtime's main camera (Camera::main() asks the current runtime; this asks the given one).
    static Camera* mainCamera(Runtime& runtime);
    static Screen screenOf(const Runtime& runtime);

private:
    enum class Kind : std::uint8_t { Sprite, Particles, WorldCanvas };
    struct Item {
        int order;
        std::uint64_t sequence;
        Kind kind;
        void* ptr;
    };
    std::vector<Item> items_;
    std::vector<Canvas*> overlays_;
    DrawList list_;
};

}  // namespace engine
