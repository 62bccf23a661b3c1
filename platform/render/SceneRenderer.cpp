/*
 * Turns the live components of a runtime into one ordered list of quads and UI draw commands. A
 * build first collects sprites, particle systems and root canvases, then sorts them, then appends
 * their commands, so list order alone decides what covers what. World things need a main camera,
 * whose map to y-down pixels is worked out once and passed to the drawing helpers; screen canvases
 * come last and need none. The collecting vectors are members that keep their storage between
 * frames, and a blend shifts only the poses drawn, not the scene.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/ComponentKinds.h"
#include "platform/render/DrawStyle.h"
#include "platform/render/MotionHistory.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasTree.h"
#include "platform/ui/Graphic.h"

namespace engine {

namespace {
// Lays the quad out around the pivot at the local origin, then maps it to pixels. A size of 2 by 1
// with a centred pivot spans x -1..1 and y -0.5..0.5. Flipping negates positions while the uv
// order stays the same, which mirrors the picture about its pivot.
void pushSprite(DrawList& out, const Affine2& toPixels, const Sprite* sprite, Vec2 size, Vec2 pivot, bool flipX,
                bool flipY, Color tint, bool additive) {
    const float x0 = -pivot.x * size.x, x1 = x0 + size.x;
    const float y0 = -pivot.y * size.y, y1 = y0 + size.y;
    const float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
    DrawQuad q;
    q.texture = sprite ? sprite->texture : -1;
    q.tint = tint;
    q.additive = additive;
    // The picture's own corners: top left, top right, bottom right, bottom left.
    q.corners[0] = toPixels.apply({x0 * fx, y1 * fy});
    q.corners[1] = toPixels.apply({x1 * fx, y1 * fy});
    q.corners[2] = toPixels.apply({x1 * fx, y0 * fy});
    q.corners[3] = toPixels.apply({x0 * fx, y0 * fy});
    // Texture rows count downward from the top left, so v0 belongs to the upper corners, those
    // using y1. With no sprite the texture stays -1 and the quad is solid, so its uv is left at
    // the default.
    if (sprite) {
        const float u0 = static_cast<float>(sprite->x), v0 = static_cast<float>(sprite->y);
        const float u1 = u0 + static_cast<float>(sprite->width), v1 = v0 + static_cast<float>(sprite->height);
        q.uv[0] = {u0, v0};
        q.uv[1] = {u1, v0};
        q.uv[2] = {u1, v1};
        q.uv[3] = {u0, v1};
    }
    out.commands.emplace_back(q);
}

// Where a sprite is drawn: where it is, or between its last two steps when a blend is asked
// and it moved there smoothly.
Pose spritePose(const SpriteRenderer& sr, const FrameBlend* blend) {
    const Transform& t = sr.transform();
    const Pose now{t.position().xy(), t.rotation()};
    if (!blend || !blend->history || blend->alpha >= 1) return now;
    Pose before;
    // The lookup must come first: it fills the earlier pose that the jump test then reads.
    if (!blend->history->previous(sr, before) || isJump(before, now, MotionHistory::kJumpDistance)) return now;
    return blendPose(before, now, blend->alpha);
}

void drawSpriteRenderer(DrawList& out, const Affine2& world, const SpriteRenderer& sr, const FrameBlend* blend,
                        const DrawStyle& style) {
    const Sprite* s = sr.sprite.get();
    if (!s || sr.color.a <= 0) return;
    const Vec3 sc = sr.transform().lossyScale();
    const Pose pose = spritePose(sr, blend);
    // The product applies its right side first: sprite to world, then world to pixels.
    const Affine2 m = world * Affine2::trs(pose.position, pose.rotation, {sc.x, sc.y});
    Color tint = sr.color;
    if (style.highContrast) {
        // Pushed before the sprite so that it lies behind. Its size and pivot come from the main
        // sprite, not from the ring, to keep the two aligned, and it shares the sprite's alpha so
        // both fade together.
        if (const Sprite* ring = sr.outline.get())
            pushSprite(out, m, ring, s->worldSize() * sr.outlineScale, s->pivot, false, false,
                       Color{1, 1, 1, sr.color.a}, false);
        // Only the colour is scaled, not alpha: at a level of 0.45, a red of 0.8 becomes 0.36.
        if (sr.backdrop) {
            tint.r *= style.backdropLevel;
            tint.g *= style.backdropLevel;
            tint.b *= style.backdropLevel;
        }
    }
    pushSprite(out, m, s, s->worldSize(), s->pivot, sr.flipX, sr.flipY, tint, sr.additive);
}

void drawParticles(DrawList& out, const Affine2& world, const ParticleSystem& ps, const FrameBlend* blend) {
    const Sprite* s = ps.sprite.get();
    const bool blended = blend && blend->alpha < 1;
    for (const Particle& p : ps.particles()) {
        const float f = p.lifeFraction();
        // Size and alpha run from their full value at birth to the end factor at death. With an
        // endAlpha of 0, a particle a quarter through its life keeps 0.75 of its alpha.
        const float size = p.size * lerp(1, ps.endSizeFactor, f);
        Color c = p.color;
        c.a *= lerp(1, ps.endAlpha, f);
        if (c.a <= 0 || size <= 0) continue;
        // No captured history is needed here, since the earlier pose is worked back from the
        // particle's own velocity.
        const Pose pose = blended ? particlePose(p, blend->delta, blend->alpha) : Pose{p.position, p.rotation};
        const Affine2 m = world * Affine2::trs(pose.position, pose.rotation, {size, size});
        // A centred unit square, because the scale in the matrix already holds the particle's side
        // length; the sprite's own world size and pivot play no part.
        pushSprite(out, m, s, {1, 1}, {0.5f, 0.5f}, false, false, c, ps.additive);
    }
}

void drawCanvas(DrawList& out, Canvas& canvas, float screenHeight) {
    walkCanvas(canvas, [&](const CanvasNode& n) {
        if (n.alpha <= 0) return false;  // nothing below can show
        if (n.clipped && (n.clip.width <= 0 || n.clip.height <= 0)) return false;
        if (!n.graphic) return true;
        const UiDrawArgs args{n.frame, n.rect, n.alpha, screenHeight, n.clipped, n.clip};
        if (!n.moreGraphics) {
            n.graphic->draw(out, args);
            return true;
        }
        // This loop also reaches the node's first graphic, so that one must not be drawn
        // separately as well.
        for (const auto& c : n.object->components()) {
            const void* part = nullptr;
            // The 2 is the position of Graphic in the kind list, so reordering the list means
            // changing the number.
            if (componentKind<RectMask2D, CanvasGroup, Graphic>(c.get(), part) != 2) continue;
            if (auto* g = static_cast<const Graphic*>(part); g->enabled()) g->draw(out, args);
        }
        return true;
    });
}
}  // namespace

Screen SceneRenderer::screenOf(const Runtime& runtime) {
    if (auto* s = runtime.service<Screen>()) return *s;
    return Screen{};
}

Camera* SceneRenderer::mainCamera(Runtime& runtime) {
    // The static lookup answers for the current runtime only; for another one, the first enabled
    // camera marked as main is taken.
    if (Runtime::current() == &runtime) return Camera::main();
    for (Camera* c : runtime.findComponents<Camera>())
        if (c->isMain && c->enabled()) return c;
    return nullptr;
}

Affine2 SceneRenderer::worldToScreenPoints(const Camera& camera, Screen screen) {
    const float ppu = camera.pixelsPerUnit();
    const Vec3 c = camera.transform().position();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    // Puts the camera's position at the screen centre. On a 540 by 960 screen at 50 pixels per
    // unit, a camera at x = 1 gives tx = 270 - 50 = 220, and world x = 1 lands on 50 + 220 = 270.
    return {ppu, 0, 0, ppu, w * 0.5f - c.x * ppu, h * 0.5f - c.y * ppu};
}

Affine2 SceneRenderer::worldToPixels(const Camera& camera, Screen screen) {
    const float h = static_cast<float>(screen.height);
    // Maps y to h - y; it stands on the left of the product so that it acts last.
    const Affine2 flip{1, 0, 0, -1, 0, h};
    return flip * worldToScreenPoints(camera, screen);
}

const DrawList& SceneRenderer::build(Runtime& runtime, const FrameBlend* blend) {
    build(runtime, list_, blend);
    return list_;
}

void SceneRenderer::build(Runtime& runtime, DrawList& out, const FrameBlend* blend) {
    out.clear();
    const Screen screen = screenOf(runtime);
    Camera* cam = mainCamera(runtime);
    out.clearColor = cam ? cam->background : Color::black();
    items_.clear();
    overlays_.clear();

    std::uint64_t seq = 0;
    for (const auto& obj : runtime.objects()) {
        if (!obj->alive() || !obj->activeInHierarchy()) continue;
        for (const auto& comp : obj->components()) {
            Component* c = comp.get();
            if (!c->enabled()) continue;
            const void* part = nullptr;
            // The result follows the order of the template list: 0 sprite, 1 particles, 2 canvas.
            const int kind = componentKind<SpriteRenderer, ParticleSystem, Canvas>(c, part);
            if (kind < 0) continue;
            if (kind == 0) {
                // The item keeps this as a void pointer, so it must be stored as exactly the type
                // that its Kind is cast back to when drawn.
                auto* sr = const_cast<SpriteRenderer*>(static_cast<const SpriteRenderer*>(part));
                if (cam && sr->sprite) items_.push_back({sr->sortingOrder, ++seq, Kind::Sprite, sr});
            } else if (kind == 1) {
                auto* ps = const_cast<ParticleSystem*>(static_cast<const ParticleSystem*>(part));
                if (cam && ps->particleCount() > 0) items_.push_back({ps->sortingOrder, ++seq, Kind::Particles, ps});
            } else {
                auto* cv = const_cast<Canvas*>(static_cast<const Canvas*>(part));
                if (!cv->isRootCanvas()) continue;
                if (cv->renderMode == RenderMode::WorldSpace) {
                    if (cam) items_.push_back({cv->sortingOrder, ++seq, Kind::WorldCanvas, cv});
                } else {
                    overlays_.push_back(cv);
                }
            }
        }
    }
    // Sequences are unique, so the plain sort is stable and needs no scratch memory.
    std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    });
    const float h = static_cast<float>(screen.height);
    const DrawStyle* shared = runtime.service<DrawStyle>();
    const DrawStyle style = shared ? *shared : DrawStyle{};
    if (cam) {
        const Affine2 world = worldToPixels(*cam, screen);
        for (const Item& it : items_) {
            switch (it.kind) {
                case Kind::Sprite:
                    drawSpriteRenderer(out, world, *static_cast<const SpriteRenderer*>(it.ptr), blend, style);
                    break;
                case Kind::Particles:
                    drawParticles(out, world, *static_cast<const ParticleSystem*>(it.ptr), blend);
                    break;
                case Kind::WorldCanvas: drawCanvas(out, *static_cast<Canvas*>(it.ptr), h); break;
            }
        }
    }
    // Equal sorting orders keep creation order.
    std::sort(overlays_.begin(), overlays_.end(), [](const Canvas* a, const Canvas* b) {
        // Overlays carry no number from the collecting pass, so ties use the canvas's own
        // sequence.
        return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->sequence() < b->sequence();
    });
    for (Canvas* cv : overlays_) drawCanvas(out, *cv, h);
}

}  // namespace engine
