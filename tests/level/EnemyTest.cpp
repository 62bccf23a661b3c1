/*
 * Checks the life and death of an enemy in a small scene built by hand: health, damage, kill
 * bookkeeping, the boss's extra duties, shooting, touch and the shared instance. The fixture sets
 * up the managers, the pickup decider and a wave, and spawn places enemies among them. Pickups,
 * bullets and effects are counting templates, so a test reads counters rather than searching the
 * scene. GetDamage takes effect at once, but an enemy's first-frame setup and the removal of
 * objects need rt.step or rt.runSeconds, so the order of steps and checks matters. Saved progress
 * is static state, hence the reset before and after each test.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "level/Enemy.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "level/Player.h"
#include "level/Wave.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/services/Vibration.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/level/QuietLevel.h"

using engine::Vec3;
using leveltest::QuietLevel;
using nebula::Enemy;
using nebula::GameManager;
using nebula::LevelController;
using nebula::LevelManager;
using nebula::PlayerPreference;
using nebula::Wave;

namespace {

// The pickup decider without its timers or planets.
class QuietLevelController : public LevelController {
public:
    void onStart() override {}
};

// Settings for one spawned enemy. The default shot chance of 0 keeps an enemy silent unless a test
// asks for fire, and difficulty has no effect on a boss, which spawn puts in class 3.
struct EnemySpec {
    int difficulty = 0;
    bool isBoss = false;
    int shotChance = 0;
    float shotTimeMin = 1;
    float shotTimeMax = 2;
    Vec3 position{1, 2};
};

// A gameplay scene around the enemies: game manager with the selected drone (number 3) and the
// boss sound, a level flow with its labels and panels, the pickup decider, and a wave to belong to.
class EnemyTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPreference::ResetForTests();
        // With 1 stored here, kills take the normal path through score and wave. The tutorial test
        // writes 0 after spawning nothing yet, which sends them to the tutorial count instead.
        PlayerPreference::writeInt(nebula::keys::kTutorialLevel, 1);
        PlayerPreference::levelNo(4);

        auto& gmObject = rt.createObject("GameManager");
        auto& sounds = gmObject.addComponent<nebula::AudioManager>();
        auto& audio = rt.createObject("BossDie", &gmObject);
        auto& bossDie = audio.addComponent<engine::AudioSource>();
        // Must stay off, or the boss test could not tell a sound started by the death from one
        // started by the scene.
        bossDie.playOnAwake = false;
        // 8000 silent samples at a rate of 8000 last one second, so the sound is still playing
        // when the boss test looks one frame after the death.
        bossDie.clip = engine::AudioClip::fromPcm("boom", std::vector<float>(8000, 0.0f), 8000);
        sounds.bossDie = &bossDie;
        auto& gm = gmObject.addComponent<GameManager>();
        gm.audioManager = &sounds;
        auto& entry = rt.createObject("Drone3", &gmObject);
        auto& data = entry.addComponent<nebula::DronesData>();
        data.droneNo = 3;
        gm.selectedDroneData = &data;

        auto& levelObject = rt.createObject("LevelManager");
        auto& lm = levelObject.addComponent<QuietLevel>();
        auto& score = rt.createObject("Score", &levelObject);
        lm.ASText = &score.addComponent<engine::Text>();
        lm.LetsPlayPanel = &rt.createObject("LetsPlayPanel", &levelObject);
        lm.LetsPlayPanel->setActive(false);
        lm.winlosePanel = &rt.createObject("Results", &levelObject);
        lm.winlosePanel->setActive(false);
        lm.selectedDrone = &rt.createObject("Drone");
        // An amount that is easy to recognise: the boss test expects the coins to grow by exactly
        // 900, so a second payment would show as 1800.
        lm.levelRewardsCoins = 900;
        lm.gameManager = &gm;
        level = &lm;

        auto& controllerObject = rt.createObject("LevelController");
        auto& controller = controllerObject.addComponent<QuietLevelController>();
        // Every request drops a pickup, so the pickups count the requests.
        controller.powerUp = counting("Pickup", pickups, [&controller] { controller.isTimed = true; });
        controller.isTimed = true;

        auto& waveObject = rt.createObject("Wave");
        waveObject.setActive(false);  // a holder only: no spawning of its own
        wave = &waveObject.addComponent<Wave>();
        formation = &rt.createObject("Formation");
        wave->count = 99;
        wave->enemySelectedSprite = picture;

        bullet = counting("Bullet", bullets);
        boom = counting("Boom", explosions);
        spark = counting("Spark", sparks);
    }
    // Progress written by one test would otherwise be loaded by the enemies of the next.
    void TearDown() override { PlayerPreference::ResetForTests(); }

    // Builds a template that counts its own instantiations. The counter is held by reference and
    // must outlive the template, which the fixture's fields do; the extra action is copied and
    // runs while the object is being built.
    engine::Template counting(const std::string& name, int& counter, std::function<void()> also = {}) {
        return engine::makeTemplate(name, [&counter, also, this, name](engine::SceneObject& root) {
            ++counter;
            // All the counting templates share this list, so a test that reads it must clear it
            // first and make sure nothing but the object it times gets created.
            createdAt.push_back(rt.time().time);
            if (also) also();
            root.tag = name;
        });
    }

    // As the wave does: create, belong, health class, shooting settings.
    Enemy& spawn(const EnemySpec& spec = {}) {
        // Tag, components and references are set while the object is built; the wave, health class
        // and shooting settings follow after instantiation, yet before the enemy's first frame,
        // which reads the wave's picture.
        engine::Template tmpl = engine::makeTemplate("Enemy", [this, spec](engine::SceneObject& root) {
            root.tag = "Enemy";
            root.addComponent<engine::SpriteRenderer>();
            root.addComponent<engine::Rigidbody2D>();
            root.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1}).setIsTrigger(true);
            auto& e = root.addComponent<Enemy>();
            e.Projectiles = {bullet};
            e.destructionVFX = boom;
            e.hitEffect = spark;
            e.isBoss = spec.isBoss;
            // Only a boss gets a bar, so healthSlider must not be dereferenced on other enemies.
            if (spec.isBoss) {
                auto& bar = root.runtime().createObject("HealthBar", &root);
                e.healthSlider = &bar.addComponent<engine::Slider>();
            }
        });
        engine::SceneObject* o = rt.instantiate(tmpl, spec.position, 0, formation);
        Enemy& e = *o->getComponent<Enemy>();
        e.thisWave = wave;
        // Class 3 takes its health from the current level, so a test that wants another boss
        // health must set levelNo before calling spawn.
        e.SetDifficulty(spec.isBoss ? 3 : spec.difficulty);
        e.shotChance = spec.shotChance;
        e.shotTimeMin = spec.shotTimeMin;
        e.shotTimeMax = spec.shotTimeMax;
        return e;
    }

    // Writes to the store only. An enemy spawned afterwards loads the value, but for one that
    // already exists the test has to call PlayerPreference::LoadData itself.
    void upgradeDrone(int droneNo, int upgrades) {
        rt.prefs().setInt(nebula::keys::at(nebula::keys::kDroneLevelRow, droneNo), upgrades);
    }
    int totalKills() { return PlayerPreference::readInt(nebula::keys::kTotalKills); }
    GameManager& gm() { return *GameManager::instance; }

    engine::Runtime rt{21};
    engine::LogCapture log;
    LevelManager* level = nullptr;
    Wave* wave = nullptr;
    engine::SceneObject* formation = nullptr;  // where the enemies sit, as under their wave
    engine::SpritePtr picture = std::make_shared<engine::Sprite>();
    int pickups = 0, bullets = 0, explosions = 0, sparks = 0;
    std::vector<double> createdAt;
    engine::Template bullet, boom, spark;
};

// Classes 0 to 2 have fixed health, while class 3 grows with the level. The expected boss values
// fit 100 * ((level + 1) / 5) in whole division: level 23 gives 24 / 5 = 4, so 400, and level 49
// gives 50 / 5 = 10, so 1000.
TEST_F(EnemyTest, HealthFollowsTheClassTable) {
    struct Case {
        int difficulty;
        int levelNo;
        int health;
    };
    const Case cases[] = {
        {0, 4, 2},     {1, 4, 4},    {2, 4, 6},  {3, 4, 100}, {3, 9, 200},
        {3, 49, 1000}, {3, 23, 400}, {4, 4, 77}, {-1, 4, 77},  // any other class leaves the health as it was
    };
    Enemy& e = spawn();
    for (const Case& c : cases) {
        PlayerPreference::levelNo(c.levelNo);
        // Reset for each case, since the same enemy is reused; 77 appears nowhere in the table, so
        // an untouched value cannot pass for a set one.
        e.health = 77;
        e.SetDifficulty(c.difficulty);
        EXPECT_EQ(e.health, c.health) << "class " << c.difficulty << " level " << c.levelNo;
    }
}

// Health 2 minus 1 leaves 1 and shows a spark; the next hit reaches 0, which is already death, and
// shows the explosion instead.
TEST_F(EnemyTest, AClassZeroEnemyDiesOnTheSecondHitOfOne) {
    Enemy& e = spawn();
    rt.step();
    e.GetDamage(1);
    EXPECT_FALSE(e.isDied);
    EXPECT_EQ(sparks, 1);
    e.GetDamage(1);
    EXPECT_TRUE(e.isDied);
    EXPECT_EQ(sparks, 1);  // no hit effect on the killing hit
    EXPECT_EQ(explosions, 1);
}

// The bonus is a flat tenth however many upgrades were bought: 25 with two upgrades counts 27
// (27.5 rounded down), not 30. Small hits gain nothing, as 9 becomes 9.9 and counts 9.
TEST_F(EnemyTest, AnUpgradedDronesHitsCountATenthMoreRoundedDown) {
    struct Case {
        int damage;
        int upgrades;  // of the selected drone, number 3
        int loss;
    };
    const Case cases[] = {{10, 1, 11}, {10, 0, 10}, {9, 1, 9}, {1, 4, 1}, {25, 2, 27}, {100, 1, 110}};
    upgradeDrone(0, 4);  // another drone's upgrades do not count
    for (const Case& c : cases) {
        upgradeDrone(3, c.upgrades);
        Enemy& e = spawn();  // loads the saved progress when created
        // Far above the largest loss of 110, so the enemy survives and the difference shows the
        // full damage counted.
        e.health = 500;
        e.GetDamage(c.damage);
        EXPECT_EQ(500 - e.health, c.loss) << "damage " << c.damage << " upgrades " << c.upgrades;
    }
}

// The first hit of 5 already kills an enemy with 2 health. The object exists until the frame ends,
// so the other three hits still reach it and must not repeat the pickup, explosion, score or kill
// count.
TEST_F(EnemyTest, ManyHitsInTheLastFrameDestroyItOnce) {
    Enemy& e = spawn();
    // A checked reference, because e itself dangles once the object has been removed.
    engine::Ref<engine::SceneObject> object(&e.object());
    rt.step();
    // A bomb's direct hit, its blast and a volley, all in one frame.
    for (int i = 0; i < 4; ++i) e.GetDamage(5);
    EXPECT_TRUE(object);  // removed at the end of the frame
    rt.step();
    EXPECT_FALSE(object);
    EXPECT_EQ(pickups, 1);
    EXPECT_EQ(explosions, 1);
    EXPECT_EQ(sparks, 0);
    EXPECT_EQ(gm().scoreLevel, 5);
    EXPECT_EQ(level->ASText->text, "5");
    EXPECT_EQ(wave->noOfEnemiesDestroyed, 1);
    EXPECT_EQ(totalKills(), 1);
    EXPECT_EQ(engine::Vibrator::of(rt).count(), 0);  // only the boss shakes the phone
}

// Each kill is worth 5 points on top of what was there: 40 + 3 * 5 = 55, and 12 + 3 = 15 saved
// kills. The enemies die before their first frame, so the bookkeeping cannot depend on it.
TEST_F(EnemyTest, KillsAndScoreAddUpOverEnemies) {
    rt.prefs().setInt("TotalKills", 12);
    gm().scoreLevel = 40;
    for (int i = 0; i < 3; ++i) spawn().GetDamage(2);
    EXPECT_EQ(gm().scoreLevel, 55);
    EXPECT_EQ(wave->noOfEnemiesDestroyed, 3);
    EXPECT_EQ(totalKills(), 15);
    EXPECT_EQ(explosions, 3);
}

// The first kill reaches the maximum and the next two must leave it there; a plain increment would
// overflow a signed int.
TEST_F(EnemyTest, TheKillCountStopsAtTheLargestValue) {
    rt.prefs().setInt("TotalKills", std::numeric_limits<int>::max() - 1);
    for (int i = 0; i < 3; ++i) spawn().GetDamage(2);
    EXPECT_EQ(totalKills(), std::numeric_limits<int>::max());
}

TEST_F(EnemyTest, TheBossEndsTheLevelOnceEvenWithOthersAlive) {
    PlayerPreference::levelNo(4);
    PlayerPreference::levelCleared(4);
    const int coins = PlayerPreference::Coin();
    Enemy& other = spawn();
    Enemy& boss = spawn({.isBoss = true});
    rt.step();
    EXPECT_EQ(boss.health, 100);
    // From 100 health the first hit leaves 40, the second kills and the third finds the boss
    // already dead, so rewards and the ending must not be triggered again.
    for (int i = 0; i < 3; ++i) boss.GetDamage(60);  // the last two arrive after its death
    rt.step();
    EXPECT_TRUE(gm().audioManager->bossDie->isPlaying());
    EXPECT_EQ(engine::Vibrator::of(rt).count(), 1);
    EXPECT_EQ(gm().scoreLevel, 5);
    EXPECT_EQ(totalKills(), 1);
    // The results panel and the payment come some time after the death, so the test waits well
    // past it before checking them.
    rt.runSeconds(6);
    EXPECT_FALSE(other.isDied);
    EXPECT_TRUE(level->winlosePanel->activeSelf());
    EXPECT_EQ(PlayerPreference::Coin(), coins + 900);  // paid once
    // Seeing no such message shows that the ending was requested once, rather than requested again
    // and turned down.
    EXPECT_EQ(log.count("The level is already ending."), 0);
    EXPECT_TRUE(gm().levelWin);
}

// Each hit of 10 takes 10 / 200 = 0.05 off the bar. After three hits 170 health is left; the
// upgraded hit of 20 counts 22 and leaves 148, or 0.74 of the bar.
TEST_F(EnemyTest, TheBossBarStartsFullAndStepsDownByDamageOverFullHealth) {
    PlayerPreference::levelNo(9);  // full health 200
    Enemy& boss = spawn({.isBoss = true});
    boss.healthSlider->setValue(0.25f);  // whatever the template left there
    rt.step();
    EXPECT_FLOAT_EQ(boss.healthSlider->value(), 1.0f);
    const float expected[] = {0.95f, 0.9f, 0.85f};
    for (float v : expected) {
        boss.GetDamage(10);
        EXPECT_FLOAT_EQ(boss.healthSlider->value(), v);
    }
    upgradeDrone(3, 1);
    // The boss was created before the upgrade was stored, so the progress has to be loaded again
    // for its next hit to count more.
    PlayerPreference::LoadData();
    boss.GetDamage(20);  // counts 22
    EXPECT_FLOAT_EQ(boss.healthSlider->value(), 148.0f / 200.0f);
    // Takes health far below zero, while the bar has to stop at 0.
    boss.GetDamage(500);
    EXPECT_FLOAT_EQ(boss.healthSlider->value(), 0.0f);
    EXPECT_TRUE(boss.isDied);
}

TEST_F(EnemyTest, NoChanceNeverFires) {
    spawn({.shotChance = 0});
    rt.runSeconds(5);
    EXPECT_EQ(bullets, 0);
    EXPECT_EQ(log.count("A"), 1);
    EXPECT_EQ(log.count("B"), 0);
}

// Several seeds sample the random delay, and running for 4 seconds, twice the longest delay, would
// also reveal a second shot.
TEST_F(EnemyTest, CertainChanceFiresOnceBetweenTheShortestAndLongestDelay) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        rt.random().setSeed(seed);
        bullets = 0;
        // Leaves the bullet's time as the first entry read below.
        createdAt.clear();
        Enemy& e = spawn({.shotChance = 100, .shotTimeMin = 1, .shotTimeMax = 2, .position = {3, -1}});
        rt.step();
        // Read after the step in which the enemy starts, so the measured delay can be off by about
        // a frame; the limits below allow 1/60 of a second either way.
        const double started = rt.time().time;
        rt.runSeconds(4);
        ASSERT_EQ(bullets, 1) << "seed " << seed;
        const double delay = createdAt.at(0) - started;
        EXPECT_GE(delay, 1.0 - 1.0 / 60) << "seed " << seed;
        EXPECT_LE(delay, 2.0 + 1.0 / 60) << "seed " << seed;
        rt.destroy(&e.object());
    }
    const auto shots = rt.findWithTag("Bullet");
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots[0]->transform().position(), (Vec3{3, -1}));
    EXPECT_EQ(shots[0]->transform().rotation(), 0.0f);
    EXPECT_EQ(log.count("B"), 8);
}

// With both limits at 0.5 the delay is fixed: shots come at about 0.5, 1, 1.5, 2 and 2.5 seconds.
// Stopping at 2.6 leaves a margin for frame rounding before the sixth.
TEST_F(EnemyTest, TheBossKeepsShootingUntilDestroyed) {
    Enemy& boss = spawn({.isBoss = true, .shotChance = 100, .shotTimeMin = 0.5f, .shotTimeMax = 0.5f});
    rt.step();
    rt.runSeconds(2.6);
    EXPECT_EQ(bullets, 5);
    boss.GetDamage(1000);
    rt.runSeconds(3);
    EXPECT_EQ(bullets, 5);
}

TEST_F(EnemyTest, TheEnemyWearsItsWavesPicture) {
    Enemy& e = spawn();
    rt.step();
    ASSERT_TRUE(e.thisSprite);
    EXPECT_EQ(e.thisSprite->sprite, picture);
    EXPECT_TRUE(e.rb);
}

// The panel opens on the fifth kill, not before, and the selected drone is destroyed with it.
// Score and wave count stay at 0 throughout.
TEST_F(EnemyTest, TutorialKillsCountTowardsTheLetsPlayPanelOnly) {
    PlayerPreference::writeInt(nebula::keys::kTutorialLevel, 0);
    engine::Ref<engine::SceneObject> drone = level->selectedDrone;
    for (int i = 0; i < 4; ++i) spawn().GetDamage(2);
    rt.step();
    EXPECT_EQ(level->TutorialEnemies, 4);
    EXPECT_TRUE(log.contains("TutorialEnemies dying4"));
    EXPECT_FALSE(level->LetsPlayPanel->activeSelf());
    EXPECT_TRUE(drone);

    spawn().GetDamage(2);
    rt.step();
    EXPECT_EQ(level->TutorialEnemies, 5);
    EXPECT_TRUE(level->LetsPlayPanel->activeSelf());
    EXPECT_FALSE(drone);
    EXPECT_EQ(gm().scoreLevel, 0);
    EXPECT_EQ(wave->noOfEnemiesDestroyed, 0);
    EXPECT_EQ(explosions, 5);
    EXPECT_EQ(totalKills(), 5);  // the profile still counts them
}

// The rock lies on the enemy from the start and the drone is moved onto it later, so the two steps
// tell an ignored tag from one that counts. The touch costs the enemy none of its 2 health.
TEST_F(EnemyTest, TouchingTheDroneHitsIt) {
    auto& drone = rt.createObject("PlayerDrone");
    drone.tag = "Player";
    drone.transform().setPosition({20, 0});
    drone.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1});
    drone.addComponent<nebula::Player>();
    level->isShield = true;  // the hit is then only logged
    auto& rock = rt.createObject("Rock");
    rock.tag = "Projectile";
    rock.transform().setPosition({1, 2});
    rock.addComponent<engine::BoxCollider2D>(engine::Vec2{1, 1});

    Enemy& e = spawn();
    engine::PhysicsWorld::of(rt);
    rt.step();
    EXPECT_EQ(log.count("can die; shield active"), 0);  // the rock does nothing
    drone.transform().setPosition(e.transform().position());
    rt.step();
    EXPECT_EQ(log.count("can die; shield active"), 1);
    EXPECT_EQ(e.health, 2);
}

// An enemy claims the instance when it is created, and only if no live one holds it. The second
// was created while the first held it, so after the first is gone the third takes the place, not
// the second.
TEST_F(EnemyTest, TheFirstLiveEnemyIsTheInstance) {
    Enemy& first = spawn();
    Enemy& second = spawn();
    EXPECT_TRUE(Enemy::Instance.refersTo(&first));
    first.GetDamage(5);
    rt.step();
    Enemy& third = spawn();
    EXPECT_TRUE(Enemy::Instance.refersTo(&third));
    EXPECT_FALSE(Enemy::Instance.refersTo(&second));
}

// No frame runs before rb is used, so the body must already be found when the enemy is created.
TEST_F(EnemyTest, StopMovementHaltsTheBody) {
    Enemy& e = spawn();
    e.rb->setVelocity({3, -2});
    e.StopMovement();
    EXPECT_EQ(e.rb->velocity(), (engine::Vec2{0, 0}));
    EXPECT_TRUE(e.rb->isKinematic());
}

TEST_F(EnemyTest, MissingSceneReferencesAreReportedNotFatal) {
    rt.destroy(&LevelController::Instance->object());
    rt.destroy(&level->object());
    // Lets both objects really go before the boss appears, so that it meets empty references.
    rt.step();
    Enemy& boss = spawn({.isBoss = true});
    rt.step();
    boss.GetDamage(1000);
    rt.step();
    EXPECT_EQ(log.count("Level controller is not assigned: no pickup can drop."), 1);
    EXPECT_EQ(log.count("Level manager is not assigned: the boss cannot end the level."), 1);
    // Score and explosion still happen, so a missing manager must not cut short the rest of the
    // death.
    EXPECT_EQ(gm().scoreLevel, 5);
    EXPECT_EQ(explosions, 1);
}

}  // namespace
