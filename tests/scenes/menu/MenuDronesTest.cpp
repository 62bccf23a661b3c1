// The home screen's flying drones: the drone number's picture, the entrance onto its place,
// and the picture's nose toward the look-at point at the end.
#include <gtest/gtest.h>

#include "menus/DroneAnimations.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/menu/MenuDrones.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

class MenuDronesTest : public scenetest::SceneTest {};

TEST_F(MenuDronesTest, ADroneFliesInOntoItsPlaceNoseTowardTheLookAtPoint) {
    auto& place = rt.createObject("DronePlace");
    place.transform().setPosition({1.5f, 2, 0});
    auto& look = rt.createObject("DroneLook");
    look.transform().setPosition({1.5f, 6, 0});  // straight above: the drone ends nose up
    engine::SceneObject& drone = nebula::buildFlyingDrone(rt, 7, {-4, -3, 0}, place.transform(), look.transform());
    auto* picture = drone.child(0)->getComponent<engine::SpriteRenderer>();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->sprite);
    EXPECT_EQ(picture->sprite->name, "drone_7");
    auto* entrance = drone.getComponent<nebula::DroneAnimations>();
    ASSERT_NE(entrance, nullptr);
    rt.runSeconds(nebula::DroneAnimations::kStuntSeconds + nebula::DroneAnimations::kFlightSeconds + 0.5);
    EXPECT_FALSE(entrance->entranceRunning());
    EXPECT_EQ(drone.transform().position(), place.transform().position());
    EXPECT_NEAR(drone.child(0)->transform().rotation(), 0, 1e-3f);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(MenuDronesTest, ANumberOutsideTheDronesFliesDroneZero) {
    auto& place = rt.createObject("DronePlace");
    engine::SceneObject& drone = nebula::buildFlyingDrone(rt, 12, {}, place.transform(), place.transform());
    EXPECT_EQ(drone.child(0)->getComponent<engine::SpriteRenderer>()->sprite->name, "drone_0");
    EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace
