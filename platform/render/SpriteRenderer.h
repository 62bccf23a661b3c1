#pragma once
// Draws one sprite at its object's world transform, around the sprite's pivot.
#include <atomic>
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Texture.h"

namespace engine {

class SpriteRenderer : public Component {
public:
    SpritePtr sprite;  // nothing is drawn while empty
    Color color = Color::white();
    int sortingOrder = 0;  // higher draws on top; equal orders keep creation order
    bool flipX = false;    // mirrors about the pivot
    bool flipY = false;
    bool additive = false;
    // With the runtime's DrawStyle in high contrast: a picture drawn just behind the sprite,
    // at outlineScale times the sprite's size (a ring that makes a small shot stand out)...
    SpritePtr outline;
    float outlineScale = 1;
    // ...and a backdrop (sky, passing planets) drawn darker.
    bool backdrop = false;

    // World-space size of the sprite before the object's scale (zero when empty).
    Vec2 size() const { return sprite ? sprite->worldSize() : Vec2{}; }

    // Different each time the renderer is switched on, so drawing can tell an object that
    // was reused or made anew from one that moved.
    std::uint64_t enableSerial() const { return enableSerial_; }
    void onEnable() override { enableSerial_ = ++nextSerial_; }

private:
    std::uint64_t enableSerial_ = 0;
    static inline std::atomic<std::uint64_t> nextSerial_{0};
};

}  // namespace engine
