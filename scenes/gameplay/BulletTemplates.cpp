#include "scenes/gameplay/BulletTemplates.h"

#include <algorithm>
#include <cstdint>

#include "core/PlayerPreference.h"
#include "level/BombBlast.h"
#include "level/BulletSpread.h"
#include "level/DirectMoving.h"
#include "level/Projectile.h"
#include "level/Tags.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Animation.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/shared/GameAssets.h"

namespace nebula {

namespace {

using engine::Color;

// Enemy fire: slow enough to dodge, fast enough to matter.
constexpr float kEnemyBulletSpeed = -5.5f;
constexpr float kBossBulletSpeed = -5.0f;
constexpr float kEnemyBulletScale = 1.5f;  // the picture is small; grown to read at a glance
constexpr int kEnemyDamage = 1;  // any unshielded hit destroys the drone anyway
constexpr float kHitboxShare = 0.55f;  // colliders cover the bright core of a bullet picture

// The bombs: picture, flags, direct damage, flight speed up the screen.
struct BombTuning {
    const char* name;
    const char* sprite;
    bool patty, mayyo, burger;
    int damage;
    float speed;
    float radiusFactor;  // of kBombBaseRadius, as the projectile's blast rule uses it
};
constexpr BombTuning kBombs[3] = {
    {"PattyBomb", "bomb_patty", true, false, false, 4, 7.0f, 2},
    {"MayyoBomb", "bomb_mayyo", false, true, false, 6, 8.0f, 1},
    {"BurgerBomb", "bomb_burger", false, false, true, 5, 6.0f, 3},
};

constexpr int kBulletSorting = 15;
// The high-contrast ring round an enemy shot, as a share of the shot's picture: just outside
// its glow's bright part.
constexpr float kOutlineScale = 1.15f;

// The boss's patterns on planet 1, and what each later planet adds.
constexpr int kLastPlanet = 4;
constexpr int kBossFanBase = 7;
constexpr float kBossFanArc = 70;
constexpr float kBossFanArcPerPlanet = 8;
constexpr int kBossAimedBase = 3;
constexpr int kBossRingBase = 12;
constexpr int kBossRingPerPlanet = 2;

engine::SpriteRenderer& bulletSprite(engine::SceneObject& o, const char* sprite, Color tint, bool additive) {
    auto& r = o.addComponent<engine::SpriteRenderer>();
    r.sprite = GameAssets::of(o.runtime()).sprite(sprite);
    r.color = tint;
    r.additive = additive;
    r.sortingOrder = kBulletSorting;
    return r;
}

// No rule reads a shot meeting a shot (bullets and bombs act on drones and enemies only), so
// shots sit in a category of their own that leaves each other out of the contact pairs.
constexpr std::uint16_t kShotCategory = 2;
constexpr std::uint16_t kMeetsAllButShots = engine::Collider2D::kAllCategories & ~kShotCategory;

template <class C>
C& asShot(C& collider) {
    collider.setIsTrigger(true);
    collider.setCollisionFilter(kShotCategory, kMeetsAllButShots);
    return collider;
}

engine::Template enemyBullet(const char* name, const char* sprite, float speed, float scale) {
    return engine::makeTemplate(name, [sprite, speed, scale](engine::SceneObject& o) {
        o.tag = std::string(tags::kProjectile);
        o.transform().setLocalScale({scale, scale, 1});  // the collider grows with it
        auto& r = bulletSprite(o, sprite, Color::white(), false);
        r.outline = GameAssets::of(o.runtime()).sprite("bullet_outline");
        r.outlineScale = kOutlineScale;
        asShot(o.addComponent<engine::CircleCollider2D>(r.size().x * 0.5f * kHitboxShare));
        auto& p = o.addComponent<Projectile>();
        p.damage = kEnemyDamage;
        p.enemyBullet = true;
        p.destroyedByCollision = true;
        o.addComponent<DirectMoving>().speed = speed;
    });
}

engine::AnimationClipPtr spinClip() {
    engine::AnimationClip clip;
    clip.name = "spin";
    clip.length = 0.8f;
    clip.wrap = engine::WrapMode::Loop;
    // Spins a child picture, so the flight direction of the bomb itself stays straight up.
    clip.curve(engine::AnimProperty::Rotation, {{0, 0}, {0.8f, 360}}, "Picture");
    return engine::makeClip(std::move(clip));
}

}  // namespace

engine::Template makePlayerBullet(const std::string& name, const PlayerShotLook& look) {
    return engine::makeTemplate(name, [look](engine::SceneObject& o) {
        o.tag = std::string(tags::kProjectile);
        auto& r = bulletSprite(o, look.sprite, look.tint, true);
        const engine::Vec2 size = r.size();
        asShot(o.addComponent<engine::BoxCollider2D>(engine::Vec2{size.x * kHitboxShare, size.y * 0.8f}));
        auto& p = o.addComponent<Projectile>();
        p.damage = look.damage;
        p.destroyedByCollision = true;
        o.addComponent<DirectMoving>().speed = look.speed;
    });
}

EnemyBulletTemplates makeEnemyBullets() {
    EnemyBulletTemplates t;
    t.enemyBullet = enemyBullet("EnemyBullet", "bullet_enemy", kEnemyBulletSpeed, kEnemyBulletScale);
    t.bossBullet = enemyBullet("BossBullet", "bullet_boss", kBossBulletSpeed, 1.0f);
    const engine::Template single = t.enemyBullet;
    t.enemyVolley = engine::makeTemplate("EnemyVolley", [single](engine::SceneObject& o) {
        auto& spread = o.addComponent<BulletSpread>();
        spread.bullet = single;
        spread.byPlanet = true;
    });
    const engine::Template one = t.bossBullet;
    t.bossVolley = engine::makeTemplate("BossVolley", [one](engine::SceneObject& o) {
        auto& spread = o.addComponent<BulletSpread>();
        spread.bullet = one;
        // Later planets' bosses fill more of the screen with each pattern.
        const int levelNo = PlayerPreference::levelNo();
        const int planet = std::clamp(levelNo < 0 ? 0 : levelNo / 10, 0, kLastPlanet);
        spread.fanCount = kBossFanBase + planet;
        spread.fanArc = kBossFanArc + kBossFanArcPerPlanet * static_cast<float>(planet);
        spread.aimedCount = kBossAimedBase + planet / 2;
        spread.ringCount = kBossRingBase + kBossRingPerPlanet * planet;
    });
    return t;
}

std::array<engine::Template, 3> makeBombs(const EffectTemplates& effects) {
    std::array<engine::Template, 3> out;
    const engine::Template blast = effects.bombBlast;
    for (std::size_t i = 0; i < 3; ++i) {
        const BombTuning bomb = kBombs[i];
        out[i] = engine::makeTemplate(bomb.name, [bomb, blast](engine::SceneObject& o) {
            o.tag = std::string(tags::kProjectile);
            auto& picture = o.runtime().createObject("Picture", &o);
            auto& r = bulletSprite(picture, bomb.sprite, Color::white(), false);
            asShot(o.addComponent<engine::CircleCollider2D>(r.size().x * 0.45f));
            auto& p = o.addComponent<Projectile>();
            p.damage = bomb.damage;
            p.Patty = bomb.patty;
            p.Mayyo = bomb.mayyo;
            p.Burger = bomb.burger;
            p.destroyedByCollision = true;
            p.PattyGranaderadius = kBombBaseRadius;
            auto& fx = o.addComponent<BombBlast>();
            fx.blastEffect = blast;
            fx.radius = kBombBaseRadius * bomb.radiusFactor;
            o.addComponent<DirectMoving>().speed = bomb.speed;
            o.addComponent<engine::Animation>().addClip(spinClip());
        });
    }
    return out;
}

}  // namespace nebula
