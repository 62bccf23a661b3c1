#pragma once
// Draws one sprite at its object's world transform, around the sprite's pivot.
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

    // World-space size of the sprite before the object's scale (zero when empty).
    Vec2 size() const { return sprite ? sprite->worldSize() : Vec2{}; }
};

}  // namespace engine
