#pragma once
// The main menu's hangar panel (the menu controller's `shop`): the store and drones tabs with
// their highlights; on the drones tab the shown drone large with its values and the upgrade
// control, and twelve drone entries; on the store tab the power-up items and boost refills;
// the unlock confirmation, the message panel and the timed pictures; a back button.
#include <array>

#include "core/PrefsKeys.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Button;
}

namespace nebula {

class DronesData;
class ItemStat;
class ShopHandler;

struct HangarPanel {
    engine::SceneObject* root = nullptr;  // carries the ShopHandler: the menu's `shop`
    ShopHandler* handler = nullptr;
    engine::Button* back = nullptr;  // hides the panel, which refreshes the menu
    std::array<DronesData*, kDroneCount> drones{};
    // The video button of each drone unlocked by videos (nothing for the others); it sits on
    // that drone's large display and goes once the drone is owned.
    std::array<engine::SceneObject*, kDroneCount> droneVideoButtons{};
    std::array<ItemStat*, kPowerItemCount> items{};
    std::array<engine::Button*, kBoostCount> refills{};
};

// Built hidden under `canvas`, on the drones tab. The controller and the entries start up
// when the panel is first shown; the video buttons ask the scene's shared reward component
// (AdmobRewardedVideo::Instance) at the moment they are tapped.
HangarPanel buildHangar(engine::Runtime& rt, engine::SceneObject& canvas);

}  // namespace nebula
