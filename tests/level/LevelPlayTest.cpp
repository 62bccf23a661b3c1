// Plays a short real level end to end: real waves fly real enemies along their paths, the
// real drone is dragged by a scripted finger and shoots them down with real bullets, and the
// level ends on the result screen, once won and once lost.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/PlayerPreference.h"
#include "level/DirectMoving.h"
#include "level/Enemy.h"
#include "level/Projectile.h"
#include "level/Wave.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/services/Vibration.h"
#include "tests/level/LevelTestKit.h"

using leveltest::LevelKit;
using nebula::PlayerPreference;

namespace {

constexpr int kEnemiesPerWave = 4;

// Screen pixels per world unit of the kit's camera (540 px across 10 world units).
float pixelsPerUnit() {
    const engine::Camera* camera = engine::Camera::main();
    return camera ? camera->pixelsPerUnit() : 54.0f;
}

class LevelPlayTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    LevelKit kit{11};
    engine::Template playerBullet, enemyBullet, enemy, wave, explosion;

    void SetUp() override {
        explosion = engine::makeTemplate(
            "Explosion", [](engine::SceneObject& o) { o.addComponent<leveltest::KitExpire>().after = 0.5; });
        playerBullet = engine::makeTemplate("PlayerBullet", [](engine::SceneObject& o) {
            o.tag = "Projectile";
            o.addComponent<engine::BoxCollider2D>(engine::Vec2{0.15f, 0.4f}).setIsTrigger(true);
            auto& p = o.addComponent<nebula::Projectile>();
            p.damage = 1;
            p.destroyedByCollision = true;
            o.addComponent<nebula::DirectMoving>().speed = 14;
            o.addComponent<leveltest::KitExpire>().after = 1.5;  // well past the top of the view
        });
        enemyBullet = engine::makeTemplate("EnemyBullet", [](engine::SceneObject& o) {
            o.tag = "Projectile";
            auto& p = o.addComponent<nebula::Projectile>();
            p.damage = 1;
            p.enemyBullet = true;
            p.destroyedByCollision = true;
        });
        enemy = engine::makeTemplate("Enemy", [this](engine::SceneObject& o) {
            o.tag = "Enemy";
            o.addComponent<engine::SpriteRenderer>();
            o.addComponent<engine::BoxCollider2D>(engine::Vec2{0.8f, 0.8f}).setIsTrigger(true);
            auto& e = o.addComponent<nebula::Enemy>();
            e.Projectiles = {enemyBullet};
            e.destructionVFX = explosion;
            e.hitEffect = explosion;
        });
        wave = engine::makeTemplate(
            "Wave",
            [this](engine::SceneObject& o) {
                auto& w = o.addComponent<nebula::Wave>();
                w.enemy = enemy;
                w.count = kEnemiesPerWave;
                w.speed = 6;
                w.timeBetween = 0.4f;
                w.shooting = {0, 1, 2};  // they never fire: the test decides how the drone dies
                auto path = [&o](const char* name, std::initializer_list<engine::Vec3> points) {
                    std::vector<engine::Ref<engine::Transform>> out;
                    for (engine::Vec3 p : points) {
                        auto& point = o.runtime().createObject(name, &o);
                        point.transform().setLocalPosition(p);
                        out.push_back(&point.transform());
                    }
                    return out;
                };
                w.pathPoints = path("Left", {{-4, 7, 0}, {-2, 2, 0}, {-1, 0, 0}});
                w.pathPoints2 = path("Right", {{4, 7, 0}, {2, 2, 0}, {1, 0, 0}});
            },
            engine::Vec3{0, 3, 0});
        kit.levelNo = 2;  // three waves of difficulty 1 (4 hits each), and the offer panel after
        kit.waves = {wave};
        kit.configureDrone = [this](engine::SceneObject& drone) {
            auto* guns = drone.getComponent<nebula::PlayerShooting>();
            guns->projectileObject = playerBullet;
            guns->fireRate = fireRate;
            guns->weaponPower = weaponPower;
        };
        kit.start();
        kit.gm->enemiesSet1 = {leveltest::LevelKit::pickupSprite(0)};
        input = std::make_unique<engine::ScriptedInput>(engine::Input::of(kit.rt));
    }

    // Steps with the script's finger until the result screen is up or the time runs out.
    bool playUntilResult(double maxSeconds) {
        const auto frames = static_cast<long long>(maxSeconds * 60);
        for (long long i = 0; i < frames; ++i) {
            input->run(kit.rt, 1);
            if (kit.hud.winlosePanel->activeSelf()) return true;
        }
        return false;
    }
    // A finger sweeping the drone left and right under the formation, starting `from` now.
    void sweep(long long sweeps) {
        const float unit = pixelsPerUnit();
        long long at = input->frame() + 1;
        input->drag(at, 1, {270, 200}, {270 - 2.5f * unit, 200}, 40, &at);
        for (long long i = 0; i < sweeps; ++i) {
            const bool right = i % 2 == 0;
            const float to = right ? 270 + 5 * unit : 270 - 5 * unit;
            input->drag(at + 2, 1, {270, 200}, {to, 200}, 150, &at);
        }
    }
    // A finger pushing the drone up by `units` world units.
    void climb(float units) {
        long long at = input->frame() + 1;
        input->drag(at, 2, {270, 200}, {270, 200 + units * pixelsPerUnit()}, 60, &at);
    }

    float fireRate = 8;
    int weaponPower = 3;
    std::unique_ptr<engine::ScriptedInput> input;
};

TEST_F(LevelPlayTest, APlayerShootsDownEveryWaveAndWins) {
    const int coins = PlayerPreference::Coin();
    sweep(60);
    ASSERT_TRUE(playUntilResult(120)) << "the level did not end";

    EXPECT_TRUE(kit.gm->levelWin);
    EXPECT_EQ(kit.gm->scoreLevel, 3 * kEnemiesPerWave * 5);
    EXPECT_EQ(kit.hud.score->text, std::to_string(3 * kEnemiesPerWave * 5));
    EXPECT_EQ(kit.prefs().getInt(nebula::keys::kTotalKills.name, 0), 3 * kEnemiesPerWave);
    EXPECT_EQ(kit.prefs().getInt(nebula::keys::kTotalWavesFaced.name, 0), 3);
    EXPECT_EQ(PlayerPreference::Coin(), coins + 700);  // level 2's first win
    EXPECT_TRUE(kit.hud.offerPanel->activeSelf());
    EXPECT_FALSE(kit.hud.revivePanel->activeSelf());
    EXPECT_TRUE(kit.sounds().dailyRewardsPanel->isPlaying());
    kit.step();
    EXPECT_FALSE(kit.drone());
    EXPECT_TRUE(kit.rt.findComponents<nebula::Enemy>().empty());
    // The result screen shows what the level gave.
    auto& results = *kit.hud.results;
    EXPECT_TRUE(results.TitleWin->activeSelf());
    EXPECT_TRUE(results.next->activeSelf());
    EXPECT_FALSE(results.retry->activeSelf());
    EXPECT_EQ(results.coinText->text, "700");
    EXPECT_EQ(results.scoreText->text, std::to_string(3 * kEnemiesPerWave * 5));
    EXPECT_EQ(PlayerPreference::levelCleared(), 1);  // one more level unlocked on the map
    for (const auto& line : log.lines(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

TEST_F(LevelPlayTest, ADroneThatRamsTheEnemiesTwiceLosesAfterItsOneRevive) {
    // A weak gun, so the formation is still there when the drone flies into it.
    PlayerPreference::vibration(1);
    input->run(kit.rt, 60 * 8);  // the first wave flies in
    auto* guns = kit.drone()->getComponent<nebula::PlayerShooting>();
    guns->weaponPower = 1;
    guns->fireRate = 0.2f;
    climb(8);
    for (int i = 0; i < 60 * 10 && !kit.hud.revivePanel->activeSelf(); ++i) input->run(kit.rt, 1);
    ASSERT_TRUE(kit.hud.revivePanel->activeSelf()) << "the drone never met an enemy";
    EXPECT_FALSE(kit.hud.winlosePanel->activeSelf());
    EXPECT_EQ(kit.level().weaponPower, 1);

    // The revive screen's coin revive.
    input->run(kit.rt, 30);
    kit.hud.revivePanel->setActive(false);
    kit.level().RespawnDrone();
    ASSERT_TRUE(kit.drone());
    EXPECT_TRUE(kit.level().isShield);
    input->run(kit.rt, 60 * 11);  // past the 10 s shield
    EXPECT_FALSE(kit.level().isShield);
    kit.drone()->getComponent<nebula::PlayerShooting>()->fireRate = 0.2f;
    climb(10);  // the front pair is gone by now; the back pair sways round y = 5
    ASSERT_TRUE(playUntilResult(15)) << "the second crash did not end the level";

    EXPECT_FALSE(kit.hud.revivePanel->activeSelf());
    EXPECT_FALSE(kit.gm->levelWin);
    EXPECT_TRUE(kit.sounds().levelFailed->isPlaying());
    EXPECT_EQ(kit.level().levelRewardsCoins, 0);
    EXPECT_TRUE(kit.hud.offerPanel->activeSelf());  // level 2, won or lost
    EXPECT_GE(engine::Vibrator::of(kit.rt).count(), 2);
    kit.step();
    EXPECT_TRUE(kit.hud.results->TitleLose->activeSelf());
    EXPECT_TRUE(kit.hud.results->retry->activeSelf());
    EXPECT_EQ(kit.hud.results->coinText->text, "0");
    for (const auto& line : log.lines(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

}  // namespace
