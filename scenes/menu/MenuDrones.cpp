/*
 * Builds a menu drone as two objects, an outer one that carries the entrance and a child with the
 * sprite, so the picture's fixed turn adds to whatever turn the entrance gives its parent.
 */
#include "scenes/menu/MenuDrones.h"

#include <string>

#include "core/PlayerPreference.h"
#include "menus/DroneAnimations.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/shared/GameAssets.h"

namespace nebula {

namespace {
// The entrance turns the drone's x axis toward the look-at point; the pictures fly nose up.
constexpr float kPictureTurn = -90;
}  // namespace

engine::SceneObject& buildFlyingDrone(engine::Runtime& rt, int droneNo, engine::Vec3 start, engine::Transform& target,
                                      engine::Transform& look) {
    // The number is settled before the object and sprite names are made from it, so -1 ends up as
    // MenuDrone0 showing drone_0.
    if (!PlayerPreference::validDrone(droneNo)) {
        engine::logError("No drone " + std::to_string(droneNo) + " to fly in; drone 0 flies instead.");
        droneNo = 0;
    }
    auto& drone = rt.createObject("MenuDrone" + std::to_string(droneNo));
    drone.transform().setPosition(start);
    auto& picture = rt.createObject("Picture", &drone);
    picture.transform().setLocalRotation(kPictureTurn);
    auto& sprite = picture.addComponent<engine::SpriteRenderer>();
    sprite.sprite = GameAssets::of(rt).sprite("drone_" + std::to_string(droneNo));
    sprite.sortingOrder = kMenuDroneSorting;
    auto& entrance = drone.addComponent<DroneAnimations>();
    // The entrance gets the caller's transforms themselves, not copies of their positions.
    entrance.targetPosition = &target;
    entrance.lookPosition = &look;
    return drone;
}

}  // namespace nebula
