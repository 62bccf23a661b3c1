/*
 * Follows the player's drone through hits, death, its shield visual and the take-off after a win.
 * Each test builds its scene from two helpers, a level flow and a drone, and leaves the level out
 * to see the drone cope alone. A fatal hit does its work inside GetDamage, handing the weapon
 * power to the level, taking the revive, buzzing and spawning the explosion, while the drone
 * itself goes in the next step. The player preferences are shared by the whole process, so they
 * are reset around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "level/Player.h"
#include "level/PlayerShooting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/Vibration.h"
#include "platform/ui/Text.h"
#include "tests/level/QuietLevel.h"

using engine::Vec3;
using leveltest::QuietLevel;
using nebula::Player;
using nebula::PlayerPreference;
using nebula::PlayerShooting;

namespace {

// A drone with its shield, guns and explosion, beside a level flow with its timer display
// and revive offer; the vibration setting is on so the buzz can be counted.
class PlayerTest : public ::testing::Test {
protected:
    engine::Runtime rt{3};
    // Null until addLevel has run; the drone pointers below are likewise null until addDrone.
    QuietLevel* level = nullptr;
    engine::SceneObject* timer = nullptr;
    engine::SceneObject* revive = nullptr;
    engine::SceneObject* droneObject = nullptr;
    Player* player = nullptr;
    PlayerShooting* shooting = nullptr;
    engine::Template boom = engine::makeTemplate("Boom", nullptr);

    void SetUp() override {
        PlayerPreference::ResetForTests();
        // Comes after the reset, which would otherwise undo it.
        PlayerPreference::vibration(1);
    }
    void TearDown() override { PlayerPreference::ResetForTests(); }

    void addLevel() {
        auto& root = rt.createObject("Level");
        level = &root.addComponent<QuietLevel>();
        level->timeForDoubleBullets = 4;
        timer = &rt.createObject("TimeCounter");
        revive = &rt.createObject("RevivePanel");
        // Starts hidden while the timer starts shown, so a death must flip both and a harmless hit
        // neither.
        revive->setActive(false);
        level->timeCounter = timer;
        level->revivePanel = revive;
    }

    // May be called more than once in a test: the member pointers then follow the newest drone,
    // and earlier ones stay in the scene. The build bracket holds the hooks back until the shield
    // and explosion are assigned.
    void addDrone(Vec3 at = {1, -4, 0}, float rotation = 0) {
        rt.beginBuild();
        droneObject = &rt.createObject("Drone");
        droneObject->tag = "Player";
        droneObject->transform().setPosition(at);
        droneObject->transform().setRotation(rotation);
        auto& shield = rt.createObject("Shield", droneObject);
        shield.setActive(false);
        player = &droneObject->addComponent<Player>();
        player->destructionFX = boom;
        player->shieldObject = &shield;
        shooting = &droneObject->addComponent<PlayerShooting>();
        // Keeps volleys out of tests that step through several seconds.
        shooting->shootingIsActive = false;
        rt.endBuild();
    }

    // Copies are found by the engine's name for them, template name plus "(Clone)". Destroyed
    // objects may still be listed, so only live ones count.
    int explosions() const {
        int n = 0;
        for (const auto& o : rt.objects()) n += o->alive() && o->name == "Boom(Clone)";
        return n;
    }
    int buzzes() { return engine::Vibrator::of(rt).count(); }
};

TEST_F(PlayerTest, ShieldedHitLeavesNoTrace) {
    addLevel();
    addDrone();
    level->isShield = true;
    shooting->weaponPower = 5;
    engine::LogCapture log;
    // The shield is checked before anything else happens: the level keeps its weapon power of 0
    // rather than taking the 5, and its single revive is left.
    player->GetDamage(3);
    rt.step();
    EXPECT_TRUE(log.contains("can die; shield active"));
    EXPECT_TRUE(Player::instance == player);
    EXPECT_EQ(explosions(), 0);
    EXPECT_TRUE(timer->activeSelf());
    EXPECT_EQ(level->weaponPower, 0);
    EXPECT_EQ(level->reviveCount, 1);
    EXPECT_EQ(buzzes(), 0);
}

TEST_F(PlayerTest, UnshieldedHitDestroysTheDroneAndHandsOverToTheLevel) {
    addLevel();
    addDrone({1, -4, 0});
    shooting->weaponPower = 6;
    // A reference that turns false once the object is destroyed, where the raw pointer would
    // dangle.
    engine::Ref<engine::SceneObject> drone(droneObject);
    player->GetDamage(1);
    EXPECT_EQ(level->weaponPower, 6);
    EXPECT_FALSE(timer->activeSelf());
    EXPECT_EQ(level->reviveCount, 0);  // the revive check took the one revive
    EXPECT_TRUE(revive->activeSelf());
    EXPECT_EQ(buzzes(), 1);
    ASSERT_EQ(explosions(), 1);
    const engine::SceneObject* fx = rt.find("Boom(Clone)");
    EXPECT_EQ(fx->transform().position(), (Vec3{1, -4, 0}));
    EXPECT_FLOAT_EQ(fx->transform().rotation(), 0);

    // Destruction takes effect in this step; until then the drone and the registered instance
    // remain reachable.
    rt.step();
    EXPECT_FALSE(drone);
    EXPECT_FALSE(Player::instance);
}

TEST_F(PlayerTest, DeathDuringDoubleBulletsHandsOverThePowerFromBefore) {
    addLevel();
    addDrone();
    shooting->weaponPower = 3;
    shooting->DoubleTheBulletsPowerUp();
    ASSERT_EQ(shooting->weaponPower, 6);
    rt.runSeconds(1);
    player->GetDamage(1);
    EXPECT_EQ(level->weaponPower, 3);
    // Six seconds in total, well beyond the four of the effect, so a surviving timer would have
    // shown itself.
    rt.runSeconds(5);  // the end of the effect died with the drone
    EXPECT_EQ(level->weaponPower, 3);
}

TEST_F(PlayerTest, WithoutLevelFlowTheDroneStillDies) {
    addDrone();
    engine::Ref<engine::SceneObject> drone(droneObject);
    engine::LogCapture log;
    // The error replaces the handover, and there is no buzz even though vibration is on.
    player->GetDamage(1);
    rt.step();
    EXPECT_FALSE(drone);
    EXPECT_EQ(explosions(), 1);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(buzzes(), 0);
}

TEST_F(PlayerTest, ShieldVisualFollowsTheSwitch) {
    addDrone();
    player->ActivateDeactivateShield(true);
    EXPECT_TRUE(player->shieldObject->activeSelf());
    player->ActivateDeactivateShield(false);
    EXPECT_FALSE(player->shieldObject->activeSelf());
    player->shieldObject = nullptr;
    engine::LogCapture log;
    player->ActivateDeactivateShield(true);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(PlayerTest, TakeOffWaitsThreeSecondsThenClimbsAlongItsUpAxis) {
    struct Case {
        float rotation;
        Vec3 direction;
    };
    // Turning by 90 degrees counter-clockwise takes the up axis from (0, 1) to (-1, 0), so that
    // drone climbs to the left.
    for (const Case c : {Case{0, {0, 1, 0}}, Case{90, {-1, 0, 0}}}) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation));
        // Each case gets its own runtime, separate from the fixture's, so clocks and drones don't
        // mix.
        engine::Runtime local{4};
        // The routine runs on the level flow's component, as the win starts it.
        auto& flow = local.createObject("Level").addComponent<QuietLevel>();
        auto& drone = local.createObject("Drone");
        drone.transform().setRotation(c.rotation);
        auto& body = drone.addComponent<Player>();
        const Vec3 start = drone.transform().position();
        flow.startRoutine(body.PlayTakeOffAnimation());

        local.runSeconds(2.95);
        EXPECT_EQ(drone.transform().position(), start);
        local.runSeconds(0.1);
        // Measuring from here, 3.05 seconds in, makes the exact frame in which the climb began
        // irrelevant. One second later the drone must be 25 units further on.
        const Vec3 climbStart = drone.transform().position();
        local.runSeconds(1);
        const Vec3 moved = drone.transform().position() - climbStart;
        EXPECT_NEAR(moved.x, 25 * c.direction.x, 0.01f);
        EXPECT_NEAR(moved.y, 25 * c.direction.y, 0.01f);
    }
}

TEST_F(PlayerTest, TakeOffEndsWhenTheDroneIsGone) {
    addLevel();
    addDrone();
    const engine::RoutineHandle takeOff = level->startRoutine(player->PlayTakeOffAnimation());
    // Half a second into the climb, so the drone is lost while the routine is actively moving it.
    // The level flow that runs the routine lives on, so the routine has to notice by itself.
    rt.runSeconds(3.5);
    ASSERT_TRUE(takeOff.running());
    rt.destroy(droneObject);
    rt.runFrames(2);  // the routine must not touch the destroyed drone
    EXPECT_FALSE(takeOff.running());
}

TEST_F(PlayerTest, FirstLiveDroneIsRegisteredAndALostOneIsReplaced) {
    addDrone();
    // Saved because the next addDrone overwrites the member.
    Player* first = player;
    EXPECT_TRUE(Player::instance == first);
    addDrone();
    EXPECT_TRUE(Player::instance == first);
    rt.destroy(&first->object());
    rt.step();
    // The second drone is still alive but was not promoted when the first one went; the newcomer
    // finds the place empty and takes it.
    addDrone();
    EXPECT_TRUE(Player::instance == player);
}

}  // namespace
