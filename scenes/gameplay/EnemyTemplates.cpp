/*
 * Builds the templates for the ordinary enemy and the boss out of the finished effect and bullet
 * templates, which therefore have to be made first. Both ships share one shape: an enemy tag, a
 * sprite renderer, a trigger box, a kinematic body and an Enemy component holding what to fire and
 * which effects to show. The boss adds movement components and a health bar on a canvas of its
 * own, which its Enemy reaches through a pointer.
 */
#include "scenes/gameplay/EnemyTemplates.h"

#include <string>

#include "level/BossManoeuvre.h"
#include "level/Enemy.h"
#include "level/FollowThePath.h"
#include "level/Tags.h"
#include "platform/engine/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "scenes/shared/UiKit.h"

namespace nebula {

namespace {

using engine::Vec2;

// The wave's pictures are 96 px at 96 px per unit: one world unit across.
constexpr Vec2 kEnemyHitbox{0.78f, 0.72f};
// Both ships sort below bullets (15) and the drone's thruster (19), so enemy fire shows over the
// ship that shoots it.
constexpr int kEnemySorting = 10;
constexpr int kBossSorting = 11;
constexpr int kBossBarSorting = 5;  // under the HUD canvas

// The boss's bar, at the top of the screen under the HUD strip (screen points).
constexpr Vec2 kBarPosition{0, -108};
// The HUD strip takes the top 88 points. Centred at -108 and 18 high, the bar runs from -99 to
// -117, which leaves 11 points free beneath the strip.
constexpr Vec2 kBarSize{360, 18};

// The canvas is a child of the boss, so the bar belongs to that one boss and the slider returned
// lives under the same object as the Enemy that points to it.
engine::Slider& bossBar(engine::SceneObject& boss) {
    engine::Runtime& rt = boss.runtime();
    auto& canvasObject = rt.createObject("BossBar", &boss);
    canvasObject.addComponent<engine::Canvas>().sortingOrder = kBossBarSorting;
    canvasObject.addComponent<engine::RectTransform>().stretch();

    auto& bar = ui::node(rt, "Bar", canvasObject, ui::anchor::kTop, kBarPosition, kBarSize);
    ui::image(bar, "ui_slider_bar", engine::Color{1, 0.55f, 0.55f, 1});
    auto& fillArea = ui::fill(rt, "Fill Area", bar, 4, 3, 4, 3);
    auto& fill = ui::fill(rt, "Fill", fillArea);
    ui::image(fill, "ui_white", engine::Color{1, 0.25f, 0.3f, 1});
    ui::labelNode(rt, "Name", bar, ui::anchor::kBottom, {0, -14}, {200, 20}, "BOSS", 15, ui::colors::kDanger,
                  engine::TextAlign::Center, true);

    auto& slider = bar.addComponent<engine::Slider>();
    slider.interactable = false;  // a display, not a control
    slider.tintOnPress = false;
    slider.fillRect = &ui::rectOf(fill);
    // Sets the starting value without running change listeners, since nothing has been hit yet.
    slider.setValueWithoutNotify(1);
    return slider;
}

}  // namespace

EnemyTemplates makeEnemyTemplates(const EffectTemplates& effects, const EnemyBulletTemplates& bullets) {
    EnemyTemplates t;
    // The lambdas below capture by value. Picking out single templates first means each copies
    // just the ones it names, not the whole effect and bullet sets, and neither depends on the
    // arguments outliving this call.
    const engine::Template shot = bullets.enemyVolley;
    const engine::Template volley = bullets.bossVolley;
    const engine::Template explosion = effects.explosion;
    const engine::Template bigExplosion = effects.bigExplosion;
    const engine::Template hit = effects.hitSpark;

    t.enemy = engine::makeTemplate("Enemy", [=](engine::SceneObject& o) {
        o.tag = std::string(tags::kEnemy);
        o.addComponent<engine::SpriteRenderer>().sortingOrder = kEnemySorting;
        o.addComponent<engine::BoxCollider2D>(kEnemyHitbox).setIsTrigger(true);
        // Moved by setting its position; kinematic, so a blast's push does not set it drifting.
        o.addComponent<engine::Rigidbody2D>().setKinematic(true);
        auto& e = o.addComponent<Enemy>();
        // The list holds a volley, not a bullet: the object fired is a BulletSpread that has its
        // own bullet template.
        e.Projectiles = {shot};
        e.destructionVFX = explosion;
        e.hitEffect = hit;
    });

    t.boss = engine::makeTemplate("Boss", [=](engine::SceneObject& o) {
        o.tag = std::string(tags::kEnemy);
        o.addComponent<engine::SpriteRenderer>().sortingOrder = kBossSorting;
        o.addComponent<engine::BoxCollider2D>().setIsTrigger(true);  // sized by BossManoeuvre
        o.addComponent<engine::Rigidbody2D>().setKinematic(true);
        auto& e = o.addComponent<Enemy>();
        e.isBoss = true;
        e.Projectiles = {volley};
        e.destructionVFX = bigExplosion;
        e.hitEffect = hit;
        // The bar is built inside the recipe, so each boss made from the template gets its own.
        e.healthSlider = &bossBar(o);
        o.addComponent<FollowThePath>();
        o.addComponent<BossManoeuvre>();
    });
    return t;
}

}  // namespace nebula
