#pragma once
// The hangar panel of the main menu: tab 0 the power-up store, tab 1 the drones; shows a
// tapped drone with its stats, selects owned drones, buys locked ones and upgrades the
// selected one.
#include <array>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Animator;
class Button;
class Text;
}  // namespace engine

namespace nebula {

class DronesData;

class ShopHandler : public engine::Component {
public:
    static engine::Ref<ShopHandler> instance;

    engine::Ref<engine::Animator> shopAnimator;
    std::string leftToRightTrigger = "LeftToRight";
    std::string rightToLeftTrigger = "RightToLeft";
    engine::Ref<engine::Button> powerButton;
    engine::Ref<engine::Button> shipButton;
    engine::Ref<engine::Button> upgradeButton;
    engine::Ref<engine::Button> PanelUpgradeButton;
    int selectedShop = 0;
    engine::Ref<engine::SceneObject> upgradeButtonGameobject;
    std::vector<engine::Ref<engine::SceneObject>> highlights;
    std::vector<engine::Ref<engine::SceneObject>> shops;
    std::vector<engine::Ref<engine::SceneObject>> displayDrones;
    std::vector<engine::Ref<engine::Button>> droneButtons;  // in drone-number order, each with a DronesData
    std::vector<engine::Ref<engine::Button>> powerButtons;
    std::array<engine::Ref<engine::SceneObject>, 2> upgradeWithCoinAndGems;  // [0] coin form, [1] gem form
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> gems;
    engine::Ref<engine::Text> currentDamage;
    engine::Ref<engine::Text> upgradedDamage;
    engine::Ref<engine::Text> currentShield;
    engine::Ref<engine::Text> upgradedShield;
    engine::Ref<engine::Text> upgradePrice;
    engine::Ref<engine::SceneObject> NotEnoughCoinsScreen;
    engine::Ref<engine::Text> NotEnoughCoinsText;
    engine::Ref<engine::SceneObject> UnlockDroneScreen;
    engine::Ref<DronesData> current_DroneData;
    engine::Ref<engine::SceneObject> UpgradeDroneImage;
    engine::Ref<engine::SceneObject> droneUnlocked_Image;
    engine::Ref<engine::SceneObject> Not_Enough_Gems_To_Upgrade_Screen;
    engine::Ref<engine::Text> Not_Enough_Gems_To_Upgrade_Screen_Text;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;

    // Tabs: 0 the power-up store, 1 the drones.
    void OnPressShopButton(int i);
    void OverrideMenu();
    void OnDroneClicked(engine::Button& clickedDrone);
    void OnClickUpgrade();
    void OnYesButtonClicked();
    void unlock_Drone_AfterVideo(DronesData& d);
    void Close_NotEnoughCoinsScreen();
    void Close_Drone_Unlock_Screen();
    void DisplaySelectedDroneData(DronesData& d);
    void SetUpgradeButtons(DronesData& d);
    void SetCashAndCoins();

    // Timed displays.
    engine::Routine Drone_Unclocked_Image();
    engine::Routine DroneUpgradeImage();
    engine::Routine Not_Enough_Coins_To_Upgrade_Screen();

private:
    void SetHighlight(int i);
    void SelectDrone(DronesData& d);
    void BuyDrone(DronesData& d);
    void UpgradeSelectedDrone(DronesData& d);

    // The scene's colours of the upgraded values, put back below the last level.
    engine::Color upgradedDamageColor_ = engine::Color::white();
    engine::Color upgradedShieldColor_ = engine::Color::white();
};

}  // namespace nebula
