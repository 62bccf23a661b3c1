#pragma once
// The main menu's home screen: balances, the selected drone shown large, Play, the hangar,
// store, daily rewards and profile buttons, and the four free-currency offers.
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace nebula {

class MainMenuManager;

struct HomeScreen {
    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> gems;
    std::vector<engine::Ref<engine::SceneObject>> drones;  // one large display per drone number
    engine::Ref<engine::SceneObject> droneStage;           // holds the displays (it bobs)
    engine::Ref<engine::SceneObject> giftSlot;             // where the caller-id gift button sits
    engine::Ref<engine::Button> play;
    engine::Ref<engine::Button> hangar;
    engine::Ref<engine::Button> store;
    engine::Ref<engine::Button> daily;
    engine::Ref<engine::Button> profile;
};

// Builds the screen under `parent` and binds Play, daily rewards and the offers to the menu
// controller; the scene binds the hangar, store and profile buttons to the panels it builds.
HomeScreen buildHomeScreen(engine::Runtime& rt, engine::SceneObject& parent, MainMenuManager& menu);

}  // namespace nebula
