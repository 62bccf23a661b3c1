/*
 * Tests what a projectile does on contact: whom it hurts, when it disappears, and how far a bomb's
 * blast reaches. An arena builds each target and bullet alone, and most tests pass the contact
 * straight to the bullet's trigger hook, so the result can be read at once without running frames.
 * Damage is read from enemies with plenty of health, while drones and helpers show a hit through a
 * destroy request. The last test lets the physics produce the contacts instead, with a moving
 * bullet.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/PlayerPreference.h"
#include "level/DirectMoving.h"
#include "level/Enemy.h"
#include "level/LevelManager.h"
#include "level/Player.h"
#include "level/Projectile.h"
#include "level/Tags.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/level/QuietLevel.h"

using engine::Vec2;
using engine::Vec3;
using nebula::Enemy;
using nebula::PlayerPreference;
using nebula::Projectile;

namespace {

constexpr int kFullHealth = 1000;  // enemies here never die, so every hit shows in their health

// The defaults describe a plain player bullet that flies through what it hits and is no bomb.
// Tests name only what differs; designated initialisers must keep the order of the fields here.
struct BulletSpec {
    int damage = 3;
    bool enemyBullet = false;
    bool destroyedByCollision = false;
    bool patty = false, mayyo = false, burger = false;
    float radius = 0;
    Vec2 force{0, 10};
};

// A few targets and a bullet, each alone on its object; contacts are handed to the bullet
// directly unless a test flies it through the physics.
class Arena {
public:
    // Preferences outlive an arena, so they are reset on both sides to keep one case from
    // affecting the next.
    Arena() { PlayerPreference::ResetForTests(); }
    ~Arena() { PlayerPreference::ResetForTests(); }

    engine::Runtime rt{7};
    engine::LogCapture log;  // enemies outside a wave complain about it
    engine::Template enemyShot = engine::makeTemplate("EnemyShot", nullptr);

    // With more than one collider, identical boxes are stacked on the same object, which lets a
    // blast find the same enemy several times. A body is added only where a push is to be
    // measured.
    Enemy& enemy(Vec3 at, int colliders = 1, bool body = false) {
        rt.beginBuild();  // the enemy's hooks run once it is set up, as for a template
        engine::SceneObject& o = rt.createObject("Enemy");
        o.tag = nebula::tags::kEnemy;
        o.transform().setPosition(at);
        for (int i = 0; i < colliders; ++i)
            o.addComponent<engine::BoxCollider2D>(Vec2{0.5f, 0.5f}).setIsTrigger(true);
        if (body) o.addComponent<engine::Rigidbody2D>();
        auto& e = o.addComponent<Enemy>();
        e.Projectiles = {enemyShot};
        // Far longer than any test runs, so no enemy fires a shot that could disturb the count.
        e.shotTimeMin = e.shotTimeMax = 100;
        e.health = kFullHealth;
        // Added after the enemy component but still inside the build, so it is there when the
        // enemy's hooks run.
        o.addComponent<engine::SpriteRenderer>();
        rt.endBuild();
        return e;
    }
    engine::SceneObject& drone(Vec3 at, bool body = false) {
        engine::SceneObject& o = rt.createObject("Drone");
        o.tag = nebula::tags::kPlayer;
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider2D>(Vec2{0.5f, 0.5f}).setIsTrigger(true);
        if (body) o.addComponent<engine::Rigidbody2D>();
        o.addComponent<nebula::Player>();
        return o;
    }
    // An object with just a tag and a trigger box. It serves as a helper, pickup or rock, and also
    // as a target whose tag promises a component it doesn't have.
    engine::SceneObject& tagged(std::string_view tag, Vec3 at = {}) {
        engine::SceneObject& o = rt.createObject(std::string(tag));
        o.tag = tag;
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider2D>(Vec2{0.5f, 0.5f}).setIsTrigger(true);
        return o;
    }
    // The bullet gets no collider and no movement, so the physics never reports a contact for it.
    // Tests call touch, or add both parts to let it fly.
    Projectile& bullet(const BulletSpec& s, Vec3 at = {}) {
        engine::SceneObject& o = rt.createObject("Bullet");
        o.tag = nebula::tags::kProjectile;
        o.transform().setPosition(at);
        auto& p = o.addComponent<Projectile>();
        p.damage = s.damage;
        p.enemyBullet = s.enemyBullet;
        p.destroyedByCollision = s.destroyedByCollision;
        p.Patty = s.patty;
        p.Mayyo = s.mayyo;
        p.Burger = s.burger;
        p.PattyGranaderadius = s.radius;
        p.force = s.force;
        return p;
    }
    // Only the level flow's shield flag is read by the drone's hit.
    void shieldUp() { rt.createObject("Level").addComponent<leveltest::QuietLevel>().isShield = true; }

    // The other object must have a collider, as the result is followed unchecked. With several
    // colliders, this still reports a single contact.
    static void touch(Projectile& p, engine::SceneObject& other) {
        p.onTriggerEnter(*other.getComponent<engine::Collider2D>());
    }
    static int taken(const Enemy& e) { return kFullHealth - e.health; }
};

TEST(ProjectileContact, WhoIsHurtAndWhenTheBulletGoes) {
    enum class Target { Enemy, Drone, Helper, Bonus };
    struct Case {
        const char* name;
        bool enemyBullet;
        bool destroyedByCollision;
        Target target;
        bool targetHurt;  // enemy lost health, drone or helper destroyed
        bool bulletGone;
    };
    // The side decides first: bullets ignore their own side and pickups. A hit then removes the
    // bullet only if it is destroyed by collision, except on a helper, where the helper goes and
    // the bullet stays either way.
    const Case cases[] = {
        {"enemy bullet on an enemy", true, true, Target::Enemy, false, false},
        {"player bullet on the drone", false, true, Target::Drone, false, false},
        {"player bullet on a helper", false, true, Target::Helper, false, false},
        {"player bullet on a pickup", false, true, Target::Bonus, false, false},
        {"enemy bullet on the drone, destroyed by collision", true, true, Target::Drone, true, true},
        {"enemy bullet on the drone, flies through", true, false, Target::Drone, true, false},
        {"enemy bullet on a helper, destroyed by collision", true, true, Target::Helper, true, false},
        {"enemy bullet on a helper, flies through", true, false, Target::Helper, true, false},
        {"player bullet on an enemy, destroyed by collision", false, true, Target::Enemy, true, true},
        {"player bullet on an enemy, flies through", false, false, Target::Enemy, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena a;
        Enemy* enemy = nullptr;
        engine::SceneObject* other = nullptr;
        switch (c.target) {
            case Target::Enemy:
                enemy = &a.enemy({0, 1});
                other = &enemy->object();
                break;
            case Target::Drone:
                other = &a.drone({0, 1});
                break;
            case Target::Helper:
                other = &a.tagged(nebula::tags::kHelperDrone, {0, 1});
                break;
            case Target::Bonus:
                other = &a.tagged(nebula::tags::kBonus, {0, 1});
                break;
        }
        Projectile& p = a.bullet({.damage = 3, .enemyBullet = c.enemyBullet, .destroyedByCollision = c.destroyedByCollision});
        Arena::touch(p, *other);

        // An enemy must have lost exactly the bullet's 3. The others have no health to read here,
        // so a pending destroy request counts as hurt; it is visible before any frame runs.
        const bool hurt = enemy ? Arena::taken(*enemy) == 3 : other->destroyRequested();
        EXPECT_EQ(hurt, c.targetHurt);
        // Without this, an enemy that lost some amount other than 3 would pass as unhurt.
        if (enemy && !c.targetHurt) {
            EXPECT_EQ(Arena::taken(*enemy), 0);
        }
        EXPECT_EQ(p.object().destroyRequested(), c.bulletGone);
    }
}

TEST(ProjectileContact, ShieldedDroneSurvivesButTheBulletStillGoes) {
    Arena a;
    // The shield belongs to the level flow, not to the drone, so a level is needed here. It spares
    // the drone and has no say over the bullet.
    a.shieldUp();
    engine::SceneObject& drone = a.drone({0, 0});
    Projectile& p = a.bullet({.enemyBullet = true, .destroyedByCollision = true});
    engine::Ref<engine::SceneObject> shot = &p.object();
    Arena::touch(p, drone);
    EXPECT_FALSE(drone.destroyRequested());
    EXPECT_TRUE(shot->destroyRequested());
    // Carries out the requests: the bullet's reference turns empty, while the drone is still
    // alive.
    a.rt.step();
    EXPECT_FALSE(shot);
    EXPECT_TRUE(drone.alive());
}

TEST(ProjectileContact, MissingPieceIsLoggedNotCrashed) {
    Arena a;
    engine::LogCapture& log = a.log;
    // A drone tagged object without a live drone behind it, and an "Enemy" without the component.
    engine::SceneObject& fakeDrone = a.tagged(nebula::tags::kPlayer);
    engine::SceneObject& fakeEnemy = a.tagged(nebula::tags::kEnemy);
    // Both bullets are destroyed by collision, to show that a hit which finds nobody to hurt still
    // uses the bullet up.
    Projectile& enemyShot = a.bullet({.enemyBullet = true, .destroyedByCollision = true});
    Projectile& playerShot = a.bullet({.destroyedByCollision = true});
    Arena::touch(enemyShot, fakeDrone);
    Arena::touch(playerShot, fakeEnemy);
    EXPECT_TRUE(log.contains("Player is not assigned: the enemy bullet hurts nobody."));
    EXPECT_TRUE(log.contains("Object tagged Enemy has no Enemy component: the hit does nothing."));
    EXPECT_TRUE(enemyShot.object().destroyRequested());
    EXPECT_TRUE(playerShot.object().destroyRequested());
}

// The trigger enemy sits on the bullet; "near" ones reach just into the circle, "far" ones
// just miss it (boxes of half a unit, so their edge is a quarter unit from their centre).
TEST(ProjectileBomb, BlastRadiusFollowsTheBombKind) {
    struct Case {
        const char* name;
        bool patty, mayyo, burger;
        // The blast radius is this factor times the bomb's own radius.
        float multiple;
    };
    const Case cases[] = {
        {"Patty", true, false, false, 2},
        {"Mayyo", false, true, false, 1},
        {"Burger", false, false, true, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Arena a;
        const float base = 1.5f;
        // For Patty this is 2 times 1.5, or 3. The near enemy's box then begins at 2.75, inside
        // the circle, and the far one's at 3.25, outside it. Enemies are placed on both axes so
        // the reach is checked sideways and vertically.
        const float reach = c.multiple * base;
        Enemy& trigger = a.enemy({0, 0});
        Enemy& nearRight = a.enemy({reach, 0});
        Enemy& nearBelow = a.enemy({0, -reach});
        Enemy& farRight = a.enemy({reach + 0.5f, 0});
        Enemy& farAbove = a.enemy({0, reach + 0.5f});
        Projectile& bomb = a.bullet(
            {.damage = 4, .destroyedByCollision = true, .patty = c.patty, .mayyo = c.mayyo, .burger = c.burger, .radius = base});
        Arena::touch(bomb, trigger.object());

        // The enemy that sets the bomb off is inside its own circle, so it takes 4 from the
        // contact and 4 from the blast.
        EXPECT_EQ(Arena::taken(trigger), 8) << "once directly, once in the blast";
        EXPECT_EQ(Arena::taken(nearRight), 4);
        EXPECT_EQ(Arena::taken(nearBelow), 4);
        EXPECT_EQ(Arena::taken(farRight), 0);
        EXPECT_EQ(Arena::taken(farAbove), 0);
        EXPECT_TRUE(bomb.object().destroyRequested());
    }
}

TEST(ProjectileBomb, BlastHitsOncePerColliderAndOnlyOnAnEnemy) {
    Arena a;
    Enemy& trigger = a.enemy({0, 0});
    // Both boxes lie within the blast radius of 2, and the blast deals its damage for each
    // collider it finds.
    Enemy& twoColliders = a.enemy({1, 0}, 2);
    engine::SceneObject& pickup = a.tagged(nebula::tags::kBonus, {0, 0.5f});
    Projectile& bomb = a.bullet({.damage = 1, .mayyo = true, .radius = 2});

    // Touching anything but an enemy sets nothing off.
    Arena::touch(bomb, pickup);
    EXPECT_EQ(Arena::taken(trigger), 0);
    EXPECT_EQ(Arena::taken(twoColliders), 0);

    Arena::touch(bomb, trigger.object());
    EXPECT_EQ(Arena::taken(trigger), 2);
    // Twice 1 from the blast alone, as this enemy was never touched directly. The trigger's 2 is
    // made up differently: one from the contact and one from the blast.
    EXPECT_EQ(Arena::taken(twoColliders), 2);
    EXPECT_FALSE(bomb.object().destroyRequested()) << "flies on when not destroyed by collision";
}

TEST(ProjectileBomb, BlastPushesEveryBodyInTheCircle) {
    Arena a;
    Enemy& trigger = a.enemy({0, 0}, 1, true);
    engine::SceneObject& drone = a.drone({0, -1.5f}, true);
    engine::SceneObject& rock = a.tagged("Untagged", {1.5f, 0});
    auto& rockBody = rock.addComponent<engine::Rigidbody2D>();
    engine::SceneObject& farRock = a.tagged("Untagged", {6, 0});
    auto& farBody = farRock.addComponent<engine::Rigidbody2D>();
    // Burger triples the radius: 0.6 becomes 1.8. The drone and the near rock, centred 1.5 away,
    // are inside it; the rock at 6 is not.
    Projectile& bomb = a.bullet({.damage = 1, .burger = true, .radius = 0.6f, .force = {3, 7}});

    Arena::touch(bomb, trigger.object());

    const Vec2 push{3, 7};
    // Read before any physics step, while the force is still waiting on the body. Each body gets
    // the same force as set on the bomb, whatever its direction or distance from the centre.
    EXPECT_EQ(trigger.object().getComponent<engine::Rigidbody2D>()->pendingForce(), push);
    EXPECT_EQ(drone.getComponent<engine::Rigidbody2D>()->pendingForce(), push);
    EXPECT_EQ(rockBody.pendingForce(), push);
    EXPECT_EQ(farBody.pendingForce(), Vec2{});
    EXPECT_FALSE(drone.destroyRequested()) << "a blast pushes the drone but never hurts it";
}

// Flown through the physics: a bullet rising through a column of three enemies.
TEST(ProjectileFlight, PassThroughBulletHitsEachEnemyOfARow) {
    struct Case {
        bool destroyedByCollision;
        int hitEnemies;
    };
    // The first case flies on through all three enemies; the second is used up by the first one it
    // meets.
    for (const Case c : {Case{false, 3}, Case{true, 1}}) {
        SCOPED_TRACE(c.destroyedByCollision ? "destroyed by collision" : "passes through");
        Arena a;
        std::vector<Enemy*> row = {&a.enemy({0, 1}), &a.enemy({0, 2}), &a.enemy({0, 3})};
        Projectile& p = a.bullet({.damage = 2, .destroyedByCollision = c.destroyedByCollision});
        // In the second case the bullet is gone after the run, so later checks go through this
        // reference and not through p.
        engine::Ref<engine::SceneObject> shot = &p.object();
        shot->addComponent<engine::CircleCollider2D>(0.1f).setIsTrigger(true);
        // At speed 12 for half a second the bullet covers six units, enough to clear the last
        // enemy at 3.
        shot->addComponent<nebula::DirectMoving>().speed = 12;

        a.rt.runSeconds(0.5);

        int hit = 0;
        for (Enemy* e : row) {
            // Overlapping an enemy lasts several frames but may cost it health only once, so 4 or
            // more would mean repeated hits.
            EXPECT_TRUE(Arena::taken(*e) == 0 || Arena::taken(*e) == 2) << "one hit per contact";
            hit += Arena::taken(*e) == 2 ? 1 : 0;
        }
        EXPECT_EQ(hit, c.hitEnemies);
        // The total alone would accept any single enemy; this pins the nearest one as the one that
        // was hit.
        EXPECT_EQ(Arena::taken(*row[0]), 2);
        EXPECT_EQ(static_cast<bool>(shot), !c.destroyedByCollision);
    }
}

}  // namespace
