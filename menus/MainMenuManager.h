#pragma once
// The main menu's controller: balances, the selected drone, the home / map / briefing
// screens, the hangar and the free-currency offers, the first start's cutscene, and the
// start of a level in the gameplay scene.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class CallerIdService;
class Text;
}  // namespace engine

namespace nebula {

class AudioManager;

class MainMenuManager : public engine::Component {
public:
    static engine::Ref<MainMenuManager> instance;

    std::vector<engine::Ref<engine::SceneObject>> allScreensArray;  // 0 home, 1 level map, 2 briefing
    std::vector<engine::Ref<engine::SceneObject>> drones;           // one home display per drone number
    engine::Ref<engine::SceneObject> dailyRewardsPanel;
    engine::Ref<engine::SceneObject> shop;                 // carries the ShopHandler
    engine::Ref<engine::SceneObject> freeCoins_GemsPanel;  // carries the FreeCoinsPanel
    engine::Ref<engine::SceneObject> loadingPanal;
    engine::Ref<engine::SceneObject> UpgradePanel;
    engine::Ref<engine::Text> coins;
    engine::Ref<engine::Text> gems;
    int screenIndex = 0;
    int adsWatchedCount = 0;  // videos toward the 50-gem offer; lives as long as the scene
    engine::Ref<engine::SceneObject> Watch_Video_Get_Gems;
    engine::Ref<engine::Text> Watch_Video_Get_Gems_Text;
    engine::Ref<engine::SceneObject> Ten_GemsButton;
    engine::Ref<engine::SceneObject> Fifty_GemsButton;
    engine::Ref<engine::SceneObject> runSDKButton;
    engine::Ref<engine::SceneObject> Cutscene;
    engine::Ref<engine::SceneObject> MainCanvas;          // carries a canvas group
    engine::Ref<engine::SceneObject> dailyRewardsCanvas;  // carries a canvas group
    engine::Ref<AudioManager> audioManager;

    // Seconds of the menu's own schedule (scene time).
    static constexpr double kCutsceneFallbackSeconds = 92.5;
    static constexpr double kDroneAnimationDelay = 0.2;
    static constexpr double kDailyRewardsCheckDelay = 1.0;
    static constexpr double kLoadingSeconds = 5.0;
    static constexpr int kOfferVideosFor50Gems = 3;
    // What each free-currency offer promises on its panel.
    static constexpr int kOfferCoins = 500;
    static constexpr int kOfferGems = 5;
    static constexpr int kOfferTenGems = 10;
    static constexpr int kOfferFiftyGems = 50;
    // The hangar's tabs: the store (where boosts are refilled) and the drones.
    static constexpr int kStoreTab = 0;
    static constexpr int kDronesTab = 1;

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    void onDestroy() override;

    // Screens.
    void SetScreens();
    void OnPressPlay();
    void OnPressLevel();
    void OnPressBack();
    void OnPressCharacterSelection();
    void OnPressSecondPlay();
    void OnPressShop();
    void OnPressUpgrade();
    void OnPressDailyRewards();
    void ShopPowerupSelection();

    void SetCoinsAndGems();
    void PlayDroneAnimation();
    void SkipCuscene();

    // Free-currency offers.
    void AddCoinsAndGems(bool isGems);
    void Active_Watch_Video_Get_Gems_Ten();
    void Active_Watch_Video_Get_Gems_Fifty();
    void Close_Watch_Video_Get_Gems();
    void RewardedVideoFor500Coins();
    void RewardedVideoFor5Gems();
    void Reward_For_Gems_10();
    void Reward_For_Gems_30();
    void Coins();
    void Gems();
    void Gems10();
    void Gems30();
    void OnAdWatched();

    void DailyRewardsCheck();

    // The caller ID gift button (runSDKButton), checked each time the menu is enabled: shown
    // while the set-up is still to be done, hidden once it is and where the device has no
    // caller ID service. The set-up's end is heard by one subscription at most.
    void CheckSDKButton();
    void EnableSDKButton();
    void DisableSDKButton(bool isSuccess);

private:
    void GetSelectedDroneData();
    void Timer();
    void LoadScene();
    void SetCanvasAlpha(const engine::Ref<engine::SceneObject>& canvas, float alpha, const char* what);
    void SetMenuMusicMuted(bool muted);
    // Asks for a rewarded video whose completion runs `grant` (one of the grants above).
    void RequestOfferVideo(void (MainMenuManager::*grant)());
    void UnsubscribeSDKButton();

    // The set-up-finished listener and the service it was added to. A copy of the menu (a
    // cloned object) starts without one: the listener is the original's to remove.
    struct SdkSubscription {
        int listener = -1;
        engine::CallerIdService* service = nullptr;
        SdkSubscription() = default;
        SdkSubscription(const SdkSubscription&) {}
        SdkSubscription& operator=(const SdkSubscription&) { return *this; }
    };
    SdkSubscription sdkSubscription_;
};

}  // namespace nebula
