/*
 * Runs the helper drone controller in a live runtime, where each SpawnDrones call adds two clones
 * of the first template under the ship, one at each spawn point, for twenty seconds. SetUp wires
 * ship, spawn points and controller; the tests then spawn, collect the clones by tag and advance
 * time in fixed frames. Clones are kept as `Ref`, so a removed helper simply reads as empty. The
 * remaining tests cover early ends, by a shot or with the ship, and the refusal to spawn when
 * something is unassigned.
 */
#include <gtest/gtest.h>

#include <vector>

#include "level/AssistantDroneController.h"
#include "level/Projectile.h"
#include "level/Tags.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/BoxCollider2D.h"

using engine::Vec2;
using engine::Vec3;
using nebula::AssistantDroneController;

namespace {

// The checks on either side of the twenty-second limit stay about 0.1 s away from it, roughly six
// of these frames, so rounding in the summed time cannot tip them.
constexpr double kFrame = 1.0 / 60.0;

// The drone (turned, so "no rotation" shows) with its two spawn points and the controller.
class AssistantDroneControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ship = &rt.createObject("Drone");
        ship->tag = nebula::tags::kPlayer;
        ship->transform().setPosition({1, -4, 0});
        ship->transform().setRotation(30);
        left = &rt.createObject("LeftShip", ship);
        // Local to the ship, so its 30 degree turn also swings the spawn points. The tests
        // therefore compare with their world positions.
        left->transform().setLocalPosition({-1.5f, -0.5f, 0});
        right = &rt.createObject("RightShip", ship);
        right->transform().setLocalPosition({1.5f, -0.5f, 0});

        // The controller's references are all assigned before endBuild, so it is fully wired when
        // the build closes.
        rt.beginBuild();
        auto& c = rt.createObject("Helpers").addComponent<AssistantDroneController>();
        // The second template is a decoy: a clone of it would carry another name and lack the
        // helper tag.
        c.dronePrefabs = {helper, engine::makeTemplate("Unused", nullptr)};
        c.mainShip = &ship->transform();
        c.LeftShip = &left->transform();
        c.RightShip = &right->transform();
        rt.endBuild();
        controller = &c;
    }
    // Searches afresh on each call. EachPickupAddsAPairWithItsOwnTimer relies on the order of the
    // result, with later spawns after earlier ones.
    std::vector<engine::Ref<engine::SceneObject>> helpers() const {
        std::vector<engine::Ref<engine::SceneObject>> out;
        for (engine::SceneObject* o : rt.findWithTag(std::string(nebula::tags::kHelperDrone))) out.emplace_back(o);
        return out;
    }
    static int alive(const std::vector<engine::Ref<engine::SceneObject>>& list) {
        int n = 0;
        for (const auto& o : list) n += o ? 1 : 0;
        return n;
    }

    engine::Runtime rt;
    engine::LogCapture log;
    // helpers() finds clones by this tag, and the shot test hands this collider to the projectile.
    engine::Template helper = engine::makeTemplate("Helper", [](engine::SceneObject& o) {
        o.tag = nebula::tags::kHelperDrone;
        o.addComponent<engine::BoxCollider2D>(Vec2{0.4f, 0.4f}).setIsTrigger(true);
    });
    // Plain pointers to objects owned by `rt`; `ship` must not be used once its destruction has
    // been carried out.
    engine::SceneObject* ship = nullptr;
    engine::SceneObject* left = nullptr;
    engine::SceneObject* right = nullptr;
    AssistantDroneController* controller = nullptr;
};

TEST_F(AssistantDroneControllerTest, PairSitsAtTheSpawnPointsUnderTheDroneForTwentySeconds) {
    EXPECT_EQ(AssistantDroneController::instance.get(), controller);
    controller->SpawnDrones();
    const auto pair = helpers();
    ASSERT_EQ(pair.size(), 2u);
    // World positions taken before the ship moves, so they also serve as the base for the
    // fly-along check.
    const Vec3 spots[] = {left->transform().position(), right->transform().position()};
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(pair[i]->name, "Helper(Clone)") << "the first template is used";
        EXPECT_EQ(pair[i]->parent(), ship);
        EXPECT_NEAR(pair[i]->transform().position().x, spots[i].x, 1e-4f);
        EXPECT_NEAR(pair[i]->transform().position().y, spots[i].y, 1e-4f);
        // World rotation is 0 although the parent is turned by 30 degrees, so helpers stay upright
        // instead of taking on the ship's turn.
        EXPECT_NEAR(pair[i]->transform().rotation(), 0, 1e-4f);
    }

    // They fly along with the drone.
    rt.step(kFrame);
    // The helper's x grows by the full 2, so the move follows world axes; along the ship's turned
    // axis it would be about 1.73. No step is needed for a child to follow.
    ship->transform().translate({2, 0, 0});
    EXPECT_NEAR(pair[0]->transform().position().x, spots[0].x + 2, 1e-4f);

    // With the single step above this comes to about 19.92 s, and the next 0.2 s crosses twenty.
    rt.runSeconds(19.9, kFrame);
    EXPECT_EQ(alive(pair), 2);
    rt.runSeconds(0.2, kFrame);
    EXPECT_EQ(alive(pair), 0);
    EXPECT_TRUE(ship->alive());
}

TEST_F(AssistantDroneControllerTest, EachPickupAddsAPairWithItsOwnTimer) {
    controller->SpawnDrones();
    const auto first = helpers();
    rt.runSeconds(5, kFrame);
    controller->SpawnDrones();
    auto all = helpers();
    ASSERT_EQ(all.size(), 4u);
    // The first two entries are the older pair, so the new one starts at index 2.
    const std::vector<engine::Ref<engine::SceneObject>> second(all.begin() + 2, all.end());

    rt.runSeconds(15.1, kFrame);  // 20.1 s after the first pair
    EXPECT_EQ(alive(first), 0);
    EXPECT_EQ(alive(second), 2);
    // The second pair is now 15.1 + 4.8 = 19.9 s old. A timer shared with the first pair would
    // have removed it already.
    rt.runSeconds(4.8, kFrame);
    EXPECT_EQ(alive(second), 2);
    rt.runSeconds(0.2, kFrame);
    EXPECT_EQ(alive(second), 0);
}

TEST_F(AssistantDroneControllerTest, ShotHelperGoesAtOnceItsPartnerStays) {
    controller->SpawnDrones();
    const auto pair = helpers();
    rt.step(kFrame);
    auto& shotObject = rt.createObject("EnemyShot");
    auto& shot = shotObject.addComponent<nebula::Projectile>();
    shot.enemyBullet = true;
    // Set so the test shows that hitting a helper spares even a bullet marked this way.
    shot.destroyedByCollision = true;
    const engine::Ref<engine::SceneObject> bullet = &shotObject;
    // Calling the contact directly avoids having to fly the bullet into place. The helper's
    // removal is checked after a step.
    shot.onTriggerEnter(*pair[0]->getComponent<engine::Collider2D>());
    rt.step(kFrame);
    EXPECT_FALSE(pair[0]);
    EXPECT_TRUE(pair[1]);
    EXPECT_TRUE(bullet) << "the bullet flies on";
}

TEST_F(AssistantDroneControllerTest, HelpersGoWithTheDrone) {
    controller->SpawnDrones();
    const auto pair = helpers();
    // Nobody removes the helpers here; as children of the ship they go with it.
    rt.destroy(ship);
    rt.step(kFrame);
    EXPECT_EQ(alive(pair), 0);
    rt.runSeconds(21, kFrame);  // their timers find nothing left to remove
}

TEST_F(AssistantDroneControllerTest, MissingShipOrTemplatesWarnsAndSpawnsNothing) {
    struct Case {
        const char* name;
        bool clearShip;
        bool clearTemplates;
    };
    // Each case takes away one thing and copies the rest from the working controller, so the
    // warning can have only one cause.
    for (const Case c : {Case{"no templates", false, true}, Case{"no ship", true, false}}) {
        SCOPED_TRACE(c.name);
        // The capture lasts for the whole test, so without this the second case would also see the
        // first one's warning.
        log.clear();
        AssistantDroneController& broken = rt.createObject("Broken").addComponent<AssistantDroneController>();
        broken.dronePrefabs = c.clearTemplates ? std::vector<engine::Template>{} : controller->dronePrefabs;
        broken.mainShip = c.clearShip ? nullptr : controller->mainShip;
        broken.LeftShip = controller->LeftShip;
        broken.RightShip = controller->RightShip;
        broken.SpawnDrones();
        EXPECT_EQ(log.lines(engine::LogLevel::Warning), std::vector<std::string>{"Missing main ship or drone prefabs."});
        EXPECT_TRUE(helpers().empty());
    }
    EXPECT_EQ(AssistantDroneController::instance.get(), controller) << "the first controller stays registered";
}

TEST_F(AssistantDroneControllerTest, MissingSpawnPointIsLoggedAndSpawnsNothing) {
    // The left point is still assigned, so this also shows that half a pair is never spawned.
    controller->RightShip = nullptr;
    controller->SpawnDrones();
    EXPECT_TRUE(log.contains("Helper drone spawn points are not assigned."));
    EXPECT_TRUE(helpers().empty());
}

}  // namespace
