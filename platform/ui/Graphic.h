#pragma once
// Base of the things a canvas draws (images, text); they can also be hit by touches.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/render/Affine2.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Rect.h"

namespace engine {

// What a graphic needs to draw itself.
struct UiDrawArgs {
    Affine2 toScreen;   // own frame -> screen points (y up)
    Rect rect;          // own rect in that frame
    float alpha = 1;    // canvas groups above
    float screenHeight = 0;  // to flip into draw-list pixels (y down)
    bool clipped = false;    // a mask above limits drawing to `clip`
    Rect clip;               // in screen points (y up)
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    virtual void draw(DrawList& out, const UiDrawArgs& args) const = 0;

    // Colour multiplied in by a selectable's transition (pressed, disabled); not scene data.
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    Color drawColor(float alpha) const {
        return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * alpha};
    }

    // Adds the quad, cut to the mask's rectangle when there is one (uv cut to match).
    static void pushQuad(DrawList& out, const UiDrawArgs& args, const DrawQuad& quad);

    // Screen points -> draw-list pixels.
    static Vec2 toPixels(const UiDrawArgs& args, Vec2 framePoint) {
        const Vec2 s = args.toScreen.apply(framePoint);
        return {s.x, args.screenHeight - s.y};
    }

private:
    Color tint_ = Color::white();
};

}  // namespace engine
