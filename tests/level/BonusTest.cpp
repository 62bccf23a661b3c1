/*
 * Checks the pickups in three settings: many seeds for the odds of each kind, a running level for
 * what each kind grants, and a bare runtime for what still works without a level. Most tests set
 * the kind by hand and call the trigger callback directly, which leaves chance and physics out;
 * one lets a real contact happen. A collected pickup is only marked for destruction during the
 * contact and disappears in a later step, so the tests check the request or step first.
 */
#include <gtest/gtest.h>

#include <array>

#include "level/AssistantDroneController.h"
#include "level/Bonus.h"
#include "platform/engine/Log.h"
#include "platform/services/Vibration.h"
#include "tests/level/LevelTestKit.h"

using leveltest::frameAfterStart;
using leveltest::LevelKit;
using nebula::Bonus;

namespace {

// The odds as the player reads them: Patty 3 in 10, Mayyo 2 in 10, electrocution never, and
// 1 in 10 for each of weapon power, shield, double bullets, Burger and the helper drones.
TEST(BonusDrawTest, PickupsComeOutInTheirTenthsAndElectrocutionNever) {
    // Indexed by powerupNo, in tenths that add up to 10. Index 3 is electrocution, 4 Patty and 5
    // Mayyo.
    constexpr std::array<int, 8> kTenths{1, 1, 1, 0, 3, 2, 1, 1};
    engine::LogCapture quiet;
    LevelKit kit;  // only for its pickup template
    // Enough draws that ninths (0.111 for a 1) would stand out from tenths.
    constexpr int kSeeds = 20000;
    std::array<int, 8> seen{};
    for (int seed = 1; seed <= kSeeds; ++seed) {
        // Each pickup gets a runtime with its own seed. The seeds are fixed, so the counts do not
        // change from run to run.
        engine::Runtime rt(static_cast<std::uint64_t>(seed));
        engine::SceneObject* pickup = rt.instantiate(kit.powerUp);
        // Read without a step in between: the kind and its picture must already be settled when
        // instantiate returns.
        const auto& bonus = *pickup->getComponent<Bonus>();
        ASSERT_GE(bonus.powerupNo, 0);
        ASSERT_LT(bonus.powerupNo, 8);
        ++seen[static_cast<std::size_t>(bonus.powerupNo)];
        EXPECT_EQ(pickup->getComponent<engine::SpriteRenderer>()->sprite,
                  bonus.powerupImage[static_cast<std::size_t>(bonus.powerupNo)]);
    }
    EXPECT_EQ(seen[3], 0);
    // A kind with one tenth must land between 0.094 and 0.106, or 1880 to 2120 of the 20000 draws.
    // One in nine would give about 2222 and fail.
    for (std::size_t k = 0; k < 8; ++k)
        EXPECT_NEAR(static_cast<double>(seen[k]) / kSeeds, kTenths[k] / 10.0, 0.006) << "kind " << k;
}

// One fresh level per kind: the level manager is a singleton, so no other level may run.
TEST(BonusKindsTest, EachKindGrantsItsPower) {
    struct Case {
        int kind;
        std::function<bool(nebula::LevelManager&)> granted;
    };
    // Kinds 0 and 7 are left to the BonusTest fixture, since they act on the weapon pips and the
    // helper controller.
    const Case cases[] = {
        {1, [](nebula::LevelManager& l) { return l.isShield; }},
        {2, [](nebula::LevelManager& l) { return l.isDoubleBullets && l.playerShooting->weaponPower == 2; }},
        {3, [](nebula::LevelManager& l) { return l.isElectricutuion; }},
        {4, [](nebula::LevelManager& l) { return l.PattyBurgersValues[0] == 1; }},
        {5, [](nebula::LevelManager& l) { return l.PattyBurgersValues[1] == 1; }},
        {6, [](nebula::LevelManager& l) { return l.PattyBurgersValues[2] == 1; }},
    };
    for (const Case& c : cases) {
        engine::LogCapture quiet;
        LevelKit run;
        run.start();
        run.runToFrame(frameAfterStart(4));
        engine::SceneObject* o = run.rt.instantiate(run.powerUp, {4, 6, 0}, 0);
        auto& bonus = *o->getComponent<Bonus>();
        // Replaces the kind drawn at instantiate. This has to happen before the contact, which
        // reads it.
        bonus.powerupNo = c.kind;
        // Checked beforehand so that a power already active cannot pass for one granted by the
        // pickup.
        EXPECT_FALSE(c.granted(run.level())) << c.kind;
        bonus.onTriggerEnter(*run.drone()->getComponent<engine::BoxCollider2D>());
        EXPECT_TRUE(c.granted(run.level())) << c.kind;
        // The runtime is new for each case, so the count starts from zero and one pickup means
        // exactly one buzz.
        EXPECT_EQ(engine::Vibrator::of(run.rt).count(), 1) << c.kind;
        EXPECT_TRUE(o->destroyRequested()) << c.kind;
    }
}

// Gives each test its own level, already started and run a little way in, so the drone, its guns
// and the HUD exist before a pickup touches anything.
class BonusTest : public ::testing::Test {
protected:
    engine::LogCapture log;
    LevelKit kit;

    void SetUp() override {
        kit.start();
        kit.runToFrame(frameAfterStart(4));
    }
    nebula::LevelManager& lm() { return kit.level(); }
    nebula::PlayerShooting& guns() { return *kit.drone()->getComponent<nebula::PlayerShooting>(); }
    engine::Collider2D& droneCollider() { return *kit.drone()->getComponent<engine::BoxCollider2D>(); }
    int buzzes() { return engine::Vibrator::of(kit.rt).count(); }

    // A pickup of the given kind away from the drone, so only the test's contacts reach it.
    Bonus& pickup(int kind) {
        engine::SceneObject* o = kit.rt.instantiate(kit.powerUp, {4, 6, 0}, 0);
        auto& bonus = *o->getComponent<Bonus>();
        bonus.powerupNo = kind;
        return bonus;
    }
    const engine::Color& pip(int k) { return kit.hud.bulletCount->child(k)->getComponent<engine::Image>()->color; }
};

TEST_F(BonusTest, ExtraPowerRaisesTheWeaponAndItsPips) {
    guns().weaponPower = 3;
    // Tests compare against this count instead of assuming that the level has not buzzed yet.
    const int before = buzzes();
    Bonus& bonus = pickup(0);
    bonus.onTriggerEnter(droneCollider());
    EXPECT_EQ(guns().weaponPower, 4);
    // Children count from 0, so pip 4 is the fifth and last lit one and pip 5 the first grey one.
    EXPECT_EQ(pip(4), *engine::Color::fromHtml("#FFFFFF"));  // power 4 lights 5 pips
    EXPECT_EQ(pip(5), *engine::Color::fromHtml("#727272"));
    EXPECT_EQ(buzzes(), before + 1);
    EXPECT_TRUE(bonus.object().destroyRequested());
}

TEST_F(BonusTest, ExtraPowerAtTheTopChangesNothingButStillBuzzesAndGoes) {
    guns().weaponPower = guns().maxweaponPower;
    const int before = buzzes();
    Bonus& bonus = pickup(0);
    // Taken before the contact because `bonus` refers into the object and must not be touched
    // after the step that removes it.
    engine::Ref<engine::SceneObject> object = &bonus.object();
    bonus.onTriggerEnter(droneCollider());
    EXPECT_EQ(guns().weaponPower, guns().maxweaponPower);
    EXPECT_EQ(buzzes(), before + 1);
    kit.step();
    EXPECT_FALSE(object);
}

TEST_F(BonusTest, DoubleBulletsShowTheDoubledPowerOnThePips) {
    guns().weaponPower = 3;
    pickup(2).onTriggerEnter(droneCollider());
    // The doubling changes the stored power itself, 3 to 6, and not just the display.
    EXPECT_EQ(guns().weaponPower, 6);
    // Power 4 lit five pips but power 6 lights eight, so the number of pips is not simply the
    // power plus one.
    EXPECT_EQ(pip(7), *engine::Color::fromHtml("#FFFFFF"));  // power 6 lights 8 pips
    EXPECT_EQ(pip(8), *engine::Color::fromHtml("#727272"));
}

TEST_F(BonusTest, HelperDronePickupCallsTheHelperController) {
    auto& holder = kit.rt.createObject("Helpers");
    // Left without a ship or templates, so no helpers can appear. The test looks only for the log
    // line and for the pickup being used up.
    holder.addComponent<nebula::AssistantDroneController>();
    Bonus& bonus = pickup(7);
    bonus.onTriggerEnter(droneCollider());
    EXPECT_TRUE(log.contains("Helper Drone"));
    EXPECT_TRUE(bonus.object().destroyRequested());
}

TEST_F(BonusTest, OnlyTheDroneCollectsAndOnlyOnce) {
    auto& stranger = kit.rt.createObject("HelperDrone");
    // The collider is real but its tag is not the drone's, so the contact must neither grant nor
    // use up the pickup.
    stranger.tag = "HelperDrone";
    auto& strangerBox = stranger.addComponent<engine::BoxCollider2D>();
    Bonus& bonus = pickup(4);
    bonus.onTriggerEnter(strangerBox);
    EXPECT_EQ(lm().PattyBurgersValues[0], 0);
    EXPECT_FALSE(bonus.object().destroyRequested());

    bonus.onTriggerEnter(droneCollider());
    // The object still exists until a step removes it, so a second contact can reach it. The
    // counter must stay at 1 instead of going to 2.
    bonus.onTriggerEnter(droneCollider());  // a second collider of the drone in the same frame
    EXPECT_EQ(lm().PattyBurgersValues[0], 1);
}

TEST_F(BonusTest, ThePickupIsCollectedByTouchingTheDrone) {
    // Placed right on the drone so the physics step reports the contact itself, unlike the tests
    // that call the callback.
    engine::SceneObject* o = kit.rt.instantiate(kit.powerUp, kit.drone()->transform().position(), 0);
    engine::Ref<engine::SceneObject> ref = o;
    // Set before any step, since the very first one may already bring the contact.
    o->getComponent<Bonus>()->powerupNo = 5;
    kit.step(2);
    EXPECT_EQ(lm().PattyBurgersValues[1], 1);
    EXPECT_FALSE(ref);
}

TEST(BonusWithoutLevelTest, OnlyTheExtraPowerIsGrantedAndThePickupStays) {
    engine::LogCapture quiet;
    LevelKit kit;  // templates only; no scene is loaded
    engine::Runtime& rt = kit.rt;
    auto& drone = rt.createObject("Drone");
    // This tag is what makes a hand-built object count as the drone.
    drone.tag = "Player";
    auto& box = drone.addComponent<engine::BoxCollider2D>();
    auto& weapon = drone.addComponent<nebula::PlayerShooting>();
    weapon.weaponPower = 2;

    // Kind 0 needs only the drone's own weapon, while 1 and 4 change the level's state. None of
    // the three is used up or buzzes without a level.
    for (int kind : {0, 1, 4}) {
        engine::SceneObject* o = rt.instantiate(kit.powerUp, {3, 3, 0}, 0);
        auto& bonus = *o->getComponent<Bonus>();
        bonus.powerupNo = kind;
        bonus.onTriggerEnter(box);
        EXPECT_FALSE(o->destroyRequested()) << kind;
    }
    // Starts at 2 and gains 1 from kind 0 alone; the other two kinds leave it as it is.
    EXPECT_EQ(weapon.weaponPower, 3);
    EXPECT_EQ(engine::Vibrator::of(rt).count(), 0);
}

}  // namespace
