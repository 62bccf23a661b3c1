// Every object template a level uses builds and runs on its own without an error line, with
// the parts the game's classes expect; the drones differ; a broken template fails cleanly.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "level/Bonus.h"
#include "level/BossManoeuvre.h"
#include "level/DirectMoving.h"
#include "level/Enemy.h"
#include "level/FollowThePath.h"
#include "level/HelperDroneMount.h"
#include "level/Player.h"
#include "level/PlayerMoving.h"
#include "level/PlayerShooting.h"
#include "level/Projectile.h"
#include "level/Wave.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Animation.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/gameplay/BulletTemplates.h"
#include "scenes/gameplay/LevelTemplates.h"
#include "scenes/shared/DroneTemplates.h"
#include "scenes/shared/GameManagerTemplate.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

using nebula::levelTemplates;

// A template with a label for it. The label goes into SCOPED_TRACE, so a failure inside a loop
// over many templates says which one it came from.
struct NamedTemplate {
    std::string name;
    engine::Template tmpl;
};

// Templates that make sense alone (enemies need a wave: they are run through the waves).
std::vector<NamedTemplate> standaloneTemplates() {
    const auto& t = levelTemplates();
    std::vector<NamedTemplate> out = {
        {"explosion", t.effects.explosion},       {"bigExplosion", t.effects.bigExplosion},
        {"hitSpark", t.effects.hitSpark},         {"electricSpark", t.effects.electricSpark},
        {"bombBlast", t.effects.bombBlast},       {"enemyBullet", t.enemyBullets.enemyBullet},
        {"bossBullet", t.enemyBullets.bossBullet}, {"bossVolley", t.enemyBullets.bossVolley},
        {"enemyVolley", t.enemyBullets.enemyVolley},
        {"helperDrone", t.helperDrone},           {"pickup", t.pickup},
        {"tutorialWave", t.waves.tutorial},       {"bossWave", t.waves.boss},
    };
    // The labels follow the index, "bomb0", "bomb1" and so on, and the loops follow the size of
    // each family, so a template added to a family is run without a change here.
    for (std::size_t i = 0; i < t.bombs.size(); ++i) out.push_back({"bomb" + std::to_string(i), t.bombs[i]});
    for (std::size_t i = 0; i < t.planets.size(); ++i) out.push_back({"planet" + std::to_string(i), t.planets[i]});
    for (std::size_t i = 0; i < t.drones.size(); ++i) out.push_back({"drone" + std::to_string(i), t.drones[i]});
    for (std::size_t i = 0; i < t.waves.waves.size(); ++i)
        out.push_back({"wave" + std::to_string(i), t.waves.waves[i]});
    return out;
}

class TemplatesTest : public scenetest::SceneTest {};

// Each template gets a scene of its own: an emptied runtime and log, a camera and a game manager,
// then three seconds of frames. An error of one entry can't be counted against the next, and the
// run also catches errors that come up only once the object is updating or has spawned something.
TEST_F(TemplatesTest, EveryTemplateBuildsAndRunsWithoutAnError) {
    setTutorialDone(true);
    for (const NamedTemplate& entry : standaloneTemplates()) {
        SCOPED_TRACE(entry.name);
        // The scene is cleared before the log, so lines written while the last template's objects
        // are torn down are dropped as well.
        rt.clear();
        log.clear();
        addCamera();
        nebula::ensureGameManager(rt);  // waves read the picture sets from it
        // An empty template ends the whole test here, and the entries after it in the list are not
        // run.
        ASSERT_TRUE(entry.tmpl) << entry.name;
        engine::SceneObject* o = rt.instantiate(entry.tmpl);
        ASSERT_NE(o, nullptr);
        rt.runSeconds(3);
        EXPECT_EQ(log.errorCount(), 0) << errors();
    }
}

// No frame is run, so this checks the wiring that building alone leaves: the tag, the references
// on the enemy and its kinematic body. The path and manoeuvre components and the health slider are
// asked for only where isBoss is set.
TEST_F(TemplatesTest, EnemyAndBossCarryWhatTheWavesExpect) {
    const auto& t = levelTemplates();
    for (const engine::Template& tmpl : {t.enemies.enemy, t.enemies.boss}) {
        engine::SceneObject* o = rt.instantiate(tmpl);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag, "Enemy");
        auto* enemy = o->getComponent<nebula::Enemy>();
        ASSERT_NE(enemy, nullptr);
        EXPECT_TRUE(enemy->Projectile);
        EXPECT_TRUE(enemy->destructionVFX);
        EXPECT_TRUE(enemy->hitEffect);
        EXPECT_TRUE(enemy->thisSprite);
        // This has to be an ASSERT, because the next line goes through rb.
        ASSERT_TRUE(enemy->rb);
        EXPECT_TRUE(enemy->rb->isKinematic());  // a blast's push must not set a formation drifting
        EXPECT_NE(o->getComponent<engine::Collider2D>(), nullptr);
        if (enemy->isBoss) {
            EXPECT_TRUE(enemy->healthSlider);
            EXPECT_NE(o->getComponent<nebula::FollowThePath>(), nullptr);
            EXPECT_NE(o->getComponent<nebula::BossManoeuvre>(), nullptr);
        }
    }
    EXPECT_EQ(log.errorCount(), 0) << errors();
    rt.clear();  // before their start: alone they belong to no wave
}

// Three things are checked in turn: the lists the waves are picked from, the sound sources with
// their mixer, and that asking for the manager again gives back the one that already exists.
TEST_F(TemplatesTest, TheGameManagerCarriesWavesBossPicturesStarsAndSounds) {
    nebula::GameManager* gm = nebula::ensureGameManager(rt);
    ASSERT_NE(gm, nullptr);
    // A frame is run before the checks, because some of them look at what the manager does once it
    // is running, such as playing the menu music, and not just at what the template put in its
    // fields.
    rt.step();
    EXPECT_EQ(nebula::GameManager::instance.get(), gm);
    EXPECT_GE(gm->enemyWaves.size(), 8u);
    EXPECT_TRUE(gm->enemyBoss);
    // The list holds pointers, since an initializer list of the sets themselves would copy all
    // five.
    for (const auto* set : {&gm->enemiesSet1, &gm->enemiesSet2, &gm->enemiesSet3, &gm->enemiesSet4, &gm->enemiesSet5})
        EXPECT_FALSE(set->empty());
    EXPECT_EQ(gm->bossSet.size(), 5u);  // one per planet
    EXPECT_EQ(gm->noOfStars, 3);
    ASSERT_TRUE(gm->audioManager);
    const auto& a = *gm->audioManager;
    ASSERT_NE(a.audioMixer, nullptr);
    ASSERT_NE(a.audioMixerGroup, nullptr);
    // Only the return value counts, which tells whether the mixer knows the parameter name. The
    // level written to db may be anything.
    float db = 1;
    EXPECT_TRUE(a.audioMixer->getFloat("all_Sounds", db));
    // With playOnAwake on, these nine sources would all sound together as the scene wakes. The
    // shared group keeps each of them under the one mixer checked above, and the two ASSERTs on
    // the mixer and its group keep the comparison from passing on two nulls.
    for (const auto* source : {&a.mainMenu_BGM, &a.gamePlay_BGM, &a.clickMusic, &a.dailyRewardsPanel, &a.levelFailed,
                               &a.revivePanel, &a.offerPanel, &a.bossDie, &a.DroneUnlocked}) {
        ASSERT_TRUE(*source);
        EXPECT_TRUE((*source)->clip);
        EXPECT_FALSE((*source)->playOnAwake);
        EXPECT_EQ((*source)->outputAudioMixerGroup, a.audioMixerGroup);
    }
    // Background music has to go on for as long as the scene lasts, while the boss's death sound
    // must be heard once and end.
    EXPECT_TRUE(a.mainMenu_BGM->loop);
    EXPECT_TRUE(a.gamePlay_BGM->loop);
    EXPECT_FALSE(a.bossDie->loop);
    EXPECT_TRUE(a.mainMenu_BGM->isPlaying());  // the game manager starts the menu music

    // A second call (a later visit of the menu) makes no second manager.
    EXPECT_EQ(nebula::ensureGameManager(rt), gm);
    // The pointer check above would still pass if a second manager had been made beside the first,
    // so the scene is searched too.
    EXPECT_EQ(rt.findComponents<nebula::GameManager>().size(), 1u);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// All the drones are built into one scene and each is compared with the tuning at the same index,
// so the template list and droneTunings() must keep the same order. After the loop the weapons are
// switched on together for a second round of checks.
TEST_F(TemplatesTest, EveryDroneHasTheBodyGunsAndControlsTheLevelExpects) {
    addCamera();
    const auto& drones = levelTemplates().drones;
    ASSERT_EQ(drones.size(), 12u);
    std::set<std::string> pictures;
    std::set<float> rates;
    for (std::size_t i = 0; i < drones.size(); ++i) {
        SCOPED_TRACE(i);
        const nebula::DroneTuning& tuning = nebula::droneTunings()[i];
        engine::SceneObject* o = rt.instantiate(drones[i]);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag, "Player");
        EXPECT_NE(o->getComponent<nebula::PlayerMoving>(), nullptr);
        EXPECT_NE(o->getComponent<engine::Animation>(), nullptr);
        EXPECT_NE(o->getComponent<engine::BoxCollider2D>(), nullptr);
        auto* body = o->getComponent<nebula::Player>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->destructionFX);
        ASSERT_TRUE(body->shieldObject);
        // The shield must be there for the level to switch on, but a new drone starts without it.
        EXPECT_FALSE(body->shieldObject->activeSelf());
        auto* guns = o->getComponent<nebula::PlayerShooting>();
        ASSERT_NE(guns, nullptr);
        EXPECT_FALSE(guns->enabled());  // the level flow starts it after the entry
        EXPECT_TRUE(guns->projectileObject);
        EXPECT_TRUE(guns->firing);
        EXPECT_FLOAT_EQ(guns->fireRate, tuning.fireRate);
        const nebula::Guns& g = guns->guns;
        // Each mount needs a particle system of its own, because the weapon's flashes are taken
        // from the mounts further down.
        for (const auto* mount : {&g.centralGun, &g.rightGun, &g.leftGun, &g.rightDownGun, &g.leftDownGun}) {
            ASSERT_TRUE(*mount);
            EXPECT_NE((*mount)->getComponent<engine::ParticleSystem>(), nullptr);
        }
        EXPECT_EQ(g.centralGun->transform().localPosition(), tuning.centralGun);
        EXPECT_EQ(g.rightGun->transform().localPosition(), tuning.rightGun);
        // The left gun mirrors the right one: a right gun at x 0.5 needs the left one at x -0.5.
        EXPECT_FLOAT_EQ(g.leftGun->transform().localPosition().x, -tuning.rightGun.x);
        auto* mount = o->getComponent<nebula::HelperDroneMount>();
        ASSERT_NE(mount, nullptr);
        EXPECT_TRUE(mount->leftPoint && mount->rightPoint);
        auto* sprite = o->getComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(sprite && sprite->sprite);
        // Names are gathered in a set, so two drones with the same picture leave fewer than 12
        // entries and fail the count after the loop.
        pictures.insert(sprite->sprite->name);
        rates.insert(tuning.fireRate);
    }
    // Switched on, the weapon takes its flashes from the mounts.
    for (auto* guns : rt.findComponents<nebula::PlayerShooting>()) guns->setEnabled(true);
    // The weapons have been disabled until now. This frame lets them start before their flash
    // fields are read, and one central and one side field are checked for all five.
    rt.step();
    for (auto* guns : rt.findComponents<nebula::PlayerShooting>()) {
        EXPECT_TRUE(guns->guns.centralGunVFX);
        EXPECT_TRUE(guns->guns.leftDownGunVFX);
    }
    EXPECT_EQ(pictures.size(), 12u);
    // Twelve drones with at least ten different rates leave room for two repeats, for example two
    // pairs that share a rate.
    EXPECT_GE(rates.size(), 10u);  // a player feels the difference
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// The index decides the kind of bomb: 0 is Patty, 1 is Mayyo and 2 is Burger. Code that picks a
// bomb by its place in the array depends on this order.
TEST_F(TemplatesTest, BombsCarryTheirFlagAndBlastRadius) {
    const auto& bombs = levelTemplates().bombs;
    struct Case {
        bool patty, mayyo, burger;
    };
    // Row i belongs to bombs[i]. Each row sets exactly one flag and all three flags are compared,
    // so a bomb with two flags fails just as one with none does.
    const Case cases[3] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (std::size_t i = 0; i < 3; ++i) {
        engine::SceneObject* o = rt.instantiate(bombs[i]);
        ASSERT_NE(o, nullptr);
        auto* p = o->getComponent<nebula::Projectile>();
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->Patty, cases[i].patty);
        EXPECT_EQ(p->Mayyo, cases[i].mayyo);
        EXPECT_EQ(p->Burger, cases[i].burger);
        EXPECT_FALSE(p->enemyBullet);
        EXPECT_GT(p->PattyGranaderadius, 0);
        EXPECT_GT(o->getComponent<nebula::DirectMoving>()->speed, 0);  // thrown up the screen
        EXPECT_EQ(o->tag, "Projectile");
    }
}

// For shots the direction is read from the sign of the speed, negative being down. The pickup is
// instead run for a second and its position compared with where it started.
TEST_F(TemplatesTest, EnemyFireFliesDownAndPickupsDriftDown) {
    const auto& t = levelTemplates();
    for (const engine::Template& tmpl : {t.enemyBullets.enemyBullet, t.enemyBullets.bossBullet}) {
        engine::SceneObject* o = rt.instantiate(tmpl);
        auto* p = o->getComponent<nebula::Projectile>();
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->enemyBullet);
        EXPECT_LT(o->getComponent<nebula::DirectMoving>()->speed, 0);
    }
    // The pickup starts at y 2. After one second it must lie between 0 and 2, so it has moved down
    // but at an average of less than 2 units a second.
    engine::SceneObject* pickup = rt.instantiate(t.pickup, {0, 2, 0}, 0);
    auto* bonus = pickup->getComponent<nebula::Bonus>();
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->powerupImage.size(), 8u);
    EXPECT_EQ(pickup->tag, "Bonus");
    rt.runSeconds(1);
    EXPECT_LT(pickup->transform().position().y, 2.0f);
    EXPECT_GT(pickup->transform().position().y, 0.0f);  // slowly
}

// Everything is placed at the same point and held there, so each pair overlaps and only the
// collision filters can decide whether it is reported as touching.
TEST_F(TemplatesTest, ShotsMeetDronesAndEnemiesButNotEachOther) {
    const auto& t = levelTemplates();
    auto at = [&](const engine::Template& tmpl) { return rt.instantiate(tmpl, {0, 0, 0}, 0); };
    engine::SceneObject* playerShot =
        at(nebula::makePlayerBullet("TestShot", {"bullet_player", 1, 0, engine::Color::white()}));
    engine::SceneObject* enemyShot = at(t.enemyBullets.enemyBullet);
    engine::SceneObject* bomb = at(t.bombs[0]);
    // Bodies with the everyday filter, under a tag no shot acts on, so every shot lives on.
    auto body = [&](const char* name) {
        auto& o = rt.createObject(name);
        // A box of 2 by 2 units around the object's own position covers the point where the shots
        // lie.
        o.addComponent<engine::BoxCollider2D>(engine::Vec2{2, 2});
        return &o;
    };
    // The speed must be zero before the first step, or the shots would fly apart and the checks
    // below that expect no contact would pass for the wrong reason.
    for (engine::SceneObject* o : {playerShot, enemyShot, bomb}) o->getComponent<nebula::DirectMoving>()->speed = 0;
    engine::SceneObject* enemy = body("Enemy body");
    engine::SceneObject* drone = body("Drone body");
    // The physics world needs a step with all the colliders in it before it can be asked about
    // contacts.
    rt.step();
    const auto& world = engine::PhysicsWorld::of(rt);
    auto touch = [&](engine::SceneObject* a, engine::SceneObject* b) {
        return world.touching(*a->getComponent<engine::Collider2D>(), *b->getComponent<engine::Collider2D>());
    };
    for (engine::SceneObject* shot : {playerShot, enemyShot, bomb}) {
        EXPECT_TRUE(touch(shot, enemy)) << shot->name;
        EXPECT_TRUE(touch(shot, drone)) << shot->name;
    }
    // The shots lie on top of each other, so a false here comes from their filters and not from
    // distance.
    EXPECT_FALSE(touch(playerShot, enemyShot));
    EXPECT_FALSE(touch(playerShot, bomb));
    EXPECT_FALSE(touch(enemyShot, bomb));
}

// A broken template shows its class's error line and returns early; nothing crashes.
TEST_F(TemplatesTest, AWaveWithoutItsEnemyTemplateReportsAndStops) {
    addCamera();
    nebula::ensureGameManager(rt);
    // The wave template itself is valid and only the enemy inside it is empty. That is why
    // instantiate still returns an object, and the error shows only when the wave tries to spawn.
    const engine::Template broken = nebula::makeWaveTemplate(nebula::waveSetups().front(), engine::Template{});
    engine::SceneObject* wave = rt.instantiate(broken);
    ASSERT_NE(wave, nullptr);
    rt.runSeconds(2);
    // The error line is the expected result here, so the error count is not required to be zero as
    // it is in the other tests. The search for enemies shows that the wave stopped after
    // reporting.
    EXPECT_TRUE(log.contains("Wave enemy template is not assigned."));
    EXPECT_TRUE(rt.findComponents<nebula::Enemy>().empty());
}

}  // namespace
