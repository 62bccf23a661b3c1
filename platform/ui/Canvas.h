#pragma once
// The root of a user-interface tree: drawn over the world (screen overlay) or placed in the
// world like a sprite. Canvases with a higher sorting order draw, and take touches, on top.
#include "platform/engine/Component.h"
#include "platform/render/Affine2.h"
#include "platform/render/Screen.h"
#include "platform/ui/Rect.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    void onCreate() override;

    // The outermost canvas above (or at) this one; nested canvases draw with their root.
    Canvas* rootCanvas();
    bool isRootCanvas() const;
    Screen screen() const;

    // The canvas's own frame -> screen points (origin bottom left, y up), and its rectangle
    // in that frame. An overlay canvas covers the whole screen; a world-space canvas takes
    // its size and pivot from its RectTransform and its place from the object's transform.
    Affine2 frameToScreen() const;
    Rect rect() const;
    // Order among canvases when drawing and hit testing: sorting order, then creation.
    std::uint64_t sequence() const { return sequence_; }

private:
    std::uint64_t sequence_ = 0;
};

}  // namespace engine
