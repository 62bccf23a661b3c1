/*
 * Checks the two timers of the level controller, one permitting pickups and one sending planets.
 * Each test sets the intervals on a LevelKit, starts it and runs to an exact frame, checking just
 * before and at the moment something is due. Both depend on order, so settings must be in place
 * before kit.start.
 */
#include <gtest/gtest.h>

#include <set>

#include "level/Bonus.h"
#include "level/DirectMoving.h"
#include "level/LevelController.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "tests/level/LevelTestKit.h"

using leveltest::frameAfterStart;
using leveltest::KitPlanet;
using leveltest::LevelKit;

namespace {

int livePickups(const LevelKit& kit) { return static_cast<int>(kit.rt.findComponents<nebula::Bonus>().size()); }

// The cycle test takes the order of this list as the order in which the planets came.
std::vector<KitPlanet*> planetsInOrder(const LevelKit& kit) { return kit.rt.findComponents<KitPlanet>(); }

TEST(LevelControllerTest, APickupIsAllowedOnceAnIntervalAndUnusedPermissionsDoNotAddUp) {
    engine::LogCapture quiet;
    LevelKit kit;
    kit.timeForNewPowerup = 10;
    kit.start();
    kit.step();
    auto& lc = kit.controller();
    EXPECT_EQ(lc.mainCamera.get(), engine::Camera::main());

    // One frame too early, so the request must be refused without using up the permission due in
    // the next frame.
    kit.runToFrame(frameAfterStart(10) - 1);
    lc.InstantiatePowerUp({1, 2, 0}, 0);
    EXPECT_EQ(livePickups(kit), 0);
    kit.step();
    EXPECT_TRUE(lc.isTimed);

    // Two whole intervals pass with no enemy destroyed: still one pickup at the next one.
    kit.runToFrame(frameAfterStart(30) + 5);
    // Permissions fell due at 10, 20 and 30 seconds, but isTimed is a flag, not a count. The first
    // request drops a pickup and clears it, and the second, at another place, gets nothing.
    lc.InstantiatePowerUp({1, 2, 0}, 0);
    lc.InstantiatePowerUp({3, 2, 0}, 0);
    ASSERT_EQ(livePickups(kit), 1);
    EXPECT_FALSE(lc.isTimed);
    EXPECT_EQ(kit.rt.findComponents<nebula::Bonus>()[0]->transform().position(), (engine::Vec3{1, 2, 0}));

    kit.runToFrame(frameAfterStart(40));
    lc.InstantiatePowerUp({1, 2, 0}, 0);
    EXPECT_EQ(livePickups(kit), 2);
}

// With a gap of 5 the planets come at 10, 15 and 20 seconds, and these three must all differ. The
// fourth, at 25, has to repeat one, as only three templates exist.
TEST(LevelControllerTest, PlanetsComeFromTenSecondsEachOnceACycleInRandomOrder) {
    std::set<std::vector<int>> orders;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        engine::LogCapture quiet;
        LevelKit kit(seed);
        kit.planetCount = 3;
        kit.timeBetweenPlanets = 5;
        kit.start();
        kit.runToFrame(frameAfterStart(10) - 1);
        EXPECT_TRUE(planetsInOrder(kit).empty());
        kit.step();
        ASSERT_EQ(planetsInOrder(kit).size(), 1u);
        auto* first = planetsInOrder(kit)[0];
        EXPECT_FLOAT_EQ(first->getComponent<nebula::DirectMoving>()->speed, kit.controller().planetsSpeed);

        kit.runToFrame(frameAfterStart(20));
        auto planets = planetsInOrder(kit);
        ASSERT_EQ(planets.size(), 3u);
        std::vector<int> order;
        for (auto* p : planets) order.push_back(p->planetNo);
        EXPECT_EQ(std::set<int>(order.begin(), order.end()), (std::set<int>{0, 1, 2})) << "seed " << seed;
        // Collected over all seeds: a single run cannot show that the order varies.
        orders.insert(order);

        kit.runToFrame(frameAfterStart(25));
        EXPECT_EQ(planetsInOrder(kit).size(), 4u);  // the next cycle begins
    }
    EXPECT_GT(orders.size(), 1u);  // the order is drawn, not fixed
}

// With nothing to draw from, the controller must report it and keep running; 40 seconds covers
// several moments at which a planet could have been due.
TEST(LevelControllerTest, NoPlanetTemplatesMeansNoPlanets) {
    engine::LogCapture log;
    LevelKit kit;
    kit.planetCount = 0;
    kit.start();
    kit.runToFrame(frameAfterStart(40));
    EXPECT_TRUE(planetsInOrder(kit).empty());
    EXPECT_TRUE(log.contains("No planet templates; no planets pass."));
}

}  // namespace
