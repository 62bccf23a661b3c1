#include "scenes/gameplay/PickupTemplates.h"

#include <string>

#include "level/Bonus.h"
#include "level/DirectMoving.h"
#include "level/Tags.h"
#include "level/VisualEffect.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/shared/GameAssets.h"

namespace nebula {

namespace {

constexpr int kPickupKinds = 8;
constexpr float kPickupSpeed = -1.4f;  // slow: there is time to reach it
constexpr float kPickupHitbox = 0.85f;  // share of the icon; generous, it is a reward
constexpr int kPickupSorting = 18;
constexpr float kHaloScale = 3;  // the spark picture grown to a halo behind the icon
constexpr int kPlanetSorting = -5;  // in front of the sky, behind everything that plays

// Planets: x where each appears, its scale and how faint it is (far away).
struct PlanetLook {
    float x;
    float scale;
    float alpha;
};
constexpr PlanetLook kPlanets[] = {
    {-2.6f, 1.0f, 0.85f}, {2.2f, 0.8f, 0.8f}, {-1.2f, 1.1f, 0.9f},
    {2.8f, 0.9f, 0.85f},  {-2.2f, 0.7f, 0.75f}, {1.6f, 1.2f, 0.9f},
};
constexpr float kPlanetStartY = 12.5f;   // above the view
constexpr float kPlanetLifetime = 34;    // long enough to cross the whole view at kPlanetSpeed

engine::AnimationClipPtr bobClip() {
    engine::AnimationClip clip;
    clip.name = "bob";
    clip.length = 1.2f;
    clip.wrap = engine::WrapMode::Loop;
    clip.curve(engine::AnimProperty::ScaleX, {{0, kHaloScale}, {0.6f, kHaloScale * 1.2f}, {1.2f, kHaloScale}}, "Icon");
    clip.curve(engine::AnimProperty::ScaleY, {{0, kHaloScale}, {0.6f, kHaloScale * 1.2f}, {1.2f, kHaloScale}}, "Icon");
    return engine::makeClip(std::move(clip));
}

}  // namespace

engine::Template makePickupTemplate() {
    return engine::makeTemplate("Pickup", [](engine::SceneObject& o) {
        o.tag = std::string(tags::kBonus);
        // The Bonus picks its icon on this object's renderer; a pulsing halo sits behind it.
        auto& renderer = o.addComponent<engine::SpriteRenderer>();
        renderer.sortingOrder = kPickupSorting;
        const GameAssets& assets = GameAssets::of(o.runtime());
        o.addComponent<engine::BoxCollider2D>(engine::Vec2{0.7f * kPickupHitbox, 0.7f * kPickupHitbox})
            .setIsTrigger(true);
        auto& bonus = o.addComponent<Bonus>();
        for (int k = 0; k < kPickupKinds; ++k) bonus.powerupImage.push_back(assets.sprite("pickup_" + std::to_string(k)));
        auto& icon = o.runtime().createObject("Icon", &o);
        auto& halo = icon.addComponent<engine::SpriteRenderer>();
        halo.sprite = assets.sprite("spark");
        halo.additive = true;
        halo.color = engine::Color{1, 1, 1, 0.5f};
        halo.sortingOrder = kPickupSorting - 1;
        icon.transform().setLocalScale({kHaloScale, kHaloScale, 1});
        o.addComponent<DirectMoving>().speed = kPickupSpeed;
        o.addComponent<engine::Animation>().addClip(bobClip());
    });
}

std::vector<engine::Template> makePlanetTemplates() {
    std::vector<engine::Template> out;
    for (std::size_t i = 0; i < std::size(kPlanets); ++i) {
        const PlanetLook look = kPlanets[i];
        const std::string sprite = "planet_" + std::to_string(i);
        out.push_back(engine::makeTemplate(
            "Planet" + std::to_string(i),
            [look, sprite](engine::SceneObject& o) {
                o.transform().setLocalScale({look.scale, look.scale, 1});
                auto& r = o.addComponent<engine::SpriteRenderer>();
                r.sprite = GameAssets::of(o.runtime()).sprite(sprite);
                r.color = engine::Color{1, 1, 1, look.alpha};
                r.sortingOrder = kPlanetSorting;
                r.backdrop = true;
                o.addComponent<DirectMoving>();  // the level controller sets its speed
                o.addComponent<VisualEffect>().destructionTime = kPlanetLifetime;
            },
            engine::Vec3{look.x, kPlanetStartY, 0}));
    }
    return out;
}

}  // namespace nebula
