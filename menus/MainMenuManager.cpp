/*
 * Runs the main menu from its creation to the load of the gameplay scene. Creation chooses between
 * the first-start cutscene and the ordinary menu, then loads the saved data before the balances
 * and the selected drone are read. The screen buttons move one shared index, which SetScreens
 * turns into the visible screen, and the second Play press hands the drone to the game manager and
 * loads the level after a wait. Offer buttons pass a grant method along with the video request;
 * the grant changes the stored balance, and the frame update carries it to the labels.
 */
#include "menus/MainMenuManager.h"

#include <string>

#include "core/AudioManager.h"
#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/SceneRefs.h"
#include "core/PrefsKeys.h"
#include "core/SceneIndex.h"
#include "menus/DailyRewardsInterface.h"
#include "menus/FreeCoinsPanel.h"
#include "menus/ShopHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"
#include "platform/services/CallerIdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "services/AdmobRewardedVideo.h"

namespace nebula {

// Filled in onStart, not in onCreate, so code that runs while the scene is being created may still
// find it empty.
engine::Ref<MainMenuManager> MainMenuManager::instance;

// ------------------------------------------------------------ start

void MainMenuManager::onCreate() {
    // Zero means the cutscene has never been started; any other value goes straight to the
    // ordinary menu.
    if (PlayerPreference::readInt(keys::kFirstTime) != 0) {
        if (Cutscene) Cutscene->setActive(false);
        SetCanvasAlpha(dailyRewardsCanvas, 1, "Daily rewards canvas");
        SetCanvasAlpha(MainCanvas, 1, "Main canvas");
        SetMenuMusicMuted(false);
    } else {
        // The canvases are hidden through alpha 0 instead of being deactivated, so their objects
        // stay active under the cutscene and SkipCuscene only has to put the alpha back to 1.
        setActive(Cutscene, true, "Cutscene");
        SetCanvasAlpha(MainCanvas, 0, "Main canvas");
        SetMenuMusicMuted(true);
        SetCanvasAlpha(dailyRewardsCanvas, 0, "Daily rewards canvas");
        // Written at once: a game killed during the cutscene starts normally next time.
        PlayerPreference::writeInt(keys::kFirstTime, 1);
        PlayerPreference::flush();
        // If nothing else ends the cutscene, the menu would stay transparent and muted; after 92.5
        // seconds of scene time this brings it back.
        callAfter(kCutsceneFallbackSeconds, "SkipCuscene", [this] { SkipCuscene(); });
    }
    // Runs after either branch, and before the two calls below, which read the balances and the
    // selected drone through PlayerPreference.
    PlayerPreference::LoadData();
    SetCoinsAndGems();
    GetSelectedDroneData();
}

void MainMenuManager::onEnable() {
    // The delays passed to callAfter count scene time. A time scale of 0 carried over from a
    // paused level would hold back the loading waits, the cutscene fallback and the daily rewards
    // check.
    runtime().setTimeScale(1);
    CheckSDKButton();
}

// The caller ID service outlives the scene: its event keeps no handler of a menu that is gone.
void MainMenuManager::onDisable() { UnsubscribeSDKButton(); }

// Usually finds nothing left to do after onDisable: the first call sets the listener id to -1 and
// the second returns at once.
void MainMenuManager::onDestroy() { UnsubscribeSDKButton(); }

void MainMenuManager::onStart() {
    // A menu that already holds the slot keeps it; a second one does not take over.
    if (!instance) instance = this;
    // Back from a level the level's music would play on under the menu: the menu's own
    // music takes over (started once, never restarted while it plays).
    if (GameManager* gm = GameManager::instance.get()) {
        gm->GamePlayBGMPlay(false);
        AudioManager* audio = gm->audioManager.get();
        if (audio && audio->mainMenu_BGM && !audio->mainMenu_BGM->isPlaying()) gm->MainMenuBGMPlay(true);
    }
    callAfter(kDroneAnimationDelay, "PlayDroneAnimation", [this] { PlayDroneAnimation(); });
    callAfter(kDailyRewardsCheckDelay, "DailyRewardsCheck", [this] { DailyRewardsCheck(); });
}

// Reads the balances anew each frame, so code that grants coins or gems need not know about the
// menu. A missing label is passed over silently, since a log line here would repeat every frame.
void MainMenuManager::onFrame() {
    // Grants made anywhere reach the labels in the next frame.
    if (coins) coins->text = std::to_string(PlayerPreference::Coin());
    if (gems) gems->text = std::to_string(PlayerPreference::Gem());
}

// Follows the selected number to the hangar's button, from there to the button's object and its
// DronesData, and hands that to the game manager. A break anywhere in this chain is logged and
// leaves the game manager's current drone data as it was.
void MainMenuManager::GetSelectedDroneData() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        engine::logError("No game manager for the selected drone.");
        return;
    }
    // The hangar's controller, read off its (possibly still hidden) panel.
    ShopHandler* shopHandler = shop ? shop->getComponent<ShopHandler>() : nullptr;
    if (!shopHandler) {
        engine::logError("The hangar is not assigned; no drone is selected.");
        return;
    }
    const int selected = PlayerPreference::selectedDrone();
    // The range is tested before the element is read. With three hangar buttons the numbers 0 to 2
    // pass, while -1 and 3 end at the log line.
    if (selected < 0 || static_cast<std::size_t>(selected) >= shopHandler->droneButtons.size() ||
        !shopHandler->droneButtons[static_cast<std::size_t>(selected)]) {
        engine::logError("The hangar has no entry for drone " + std::to_string(selected) + ".");
        return;
    }
    auto* data = shopHandler->droneButtons[static_cast<std::size_t>(selected)]->object().getComponent<DronesData>();
    if (!data) {
        engine::logError("The hangar entry of drone " + std::to_string(selected) + " has no drone data.");
        return;
    }
    gm->selectedDroneData = data;
}

// Changes opacity only and leaves the object's active state alone. A missing canvas or canvas
// group is logged and skipped, so the caller's remaining steps still run; the text in what serves
// only those log lines.
void MainMenuManager::SetCanvasAlpha(const engine::Ref<engine::SceneObject>& canvas, float alpha, const char* what) {
    if (!canvas) {
        engine::logError(std::string(what) + " is not assigned.");
        return;
    }
    auto* group = canvas->getComponent<engine::CanvasGroup>();
    if (!group) {
        engine::logError(std::string(what) + " has no canvas group.");
        return;
    }
    group->alpha = alpha;
}

// Mutes instead of stopping, because onStart may start the menu music while the cutscene is still
// showing. It uses the menu's own audio reference and so does not depend on a game manager.
void MainMenuManager::SetMenuMusicMuted(bool muted) {
    AudioManager* audio = audioManager.get();
    if (!audio || !audio->mainMenu_BGM) {
        engine::logError("Menu music is not assigned.");
        return;
    }
    audio->mainMenu_BGM->setMute(muted);
}

// Reverses the first-start branch of onCreate. Anything more that is hidden or silenced there has
// to be restored here too.
void MainMenuManager::SkipCuscene() {
    // A second run (the fallback after a skip) finds everything already as it should be.
    if (Cutscene) Cutscene->setActive(false);
    SetCanvasAlpha(dailyRewardsCanvas, 1, "Daily rewards canvas");
    SetCanvasAlpha(MainCanvas, 1, "Main canvas");
    SetMenuMusicMuted(false);
}

// ------------------------------------------------------------ screens

void MainMenuManager::SetScreens() {
    // With three screens in the array, indexes 0 to 2 are accepted; -1 or 3 is logged and the
    // screen on display stays.
    if (screenIndex < 0 || static_cast<std::size_t>(screenIndex) >= allScreensArray.size()) {
        engine::logError("Menu screen " + std::to_string(screenIndex) + " does not exist.");
        return;
    }
    PlayerPreference::SetArrayActive(allScreensArray, screenIndex, true);
}

// Switches the screen at once and covers it with the loading panel, which Timer takes away five
// seconds later.
void MainMenuManager::OnPressPlay() {
    ++screenIndex;
    SetScreens();
    setActive(loadingPanal, true, "Loading panel");
    callAfter(kLoadingSeconds, "Timer", [this] { Timer(); });
    const int levelNo = PlayerPreference::levelNo();
    // Zero is excluded by hand because 0 % 5 is also 0. Levels 5, 10 and 15 open the upgrade
    // panel; 0 and 7 do not.
    if (levelNo > 0 && levelNo % 5 == 0) setActive(UpgradePanel, true, "Upgrade panel");
}

// Here the index moves now but the screen does not: the old one stays under the loading panel
// until Timer calls SetScreens.
void MainMenuManager::OnPressCharacterSelection() {
    setActive(loadingPanal, true, "Loading panel");
    ++screenIndex;
    callAfter(kLoadingSeconds, "Timer", [this] { Timer(); });
}

// Ends the wait for both OnPressPlay and OnPressCharacterSelection. It uses the index as it stands
// when the delay runs out, and sets the screen before hiding the panel so that the old screen does
// not show through.
void MainMenuManager::Timer() {
    SetScreens();
    setActive(loadingPanal, false, "Loading panel");
}

void MainMenuManager::OnPressLevel() {
    ++screenIndex;
    SetScreens();
}

void MainMenuManager::OnPressBack() {
    --screenIndex;
    SetScreens();
}

void MainMenuManager::OnPressShop() { setActive(shop, true, "Shop"); }

void MainMenuManager::OnPressUpgrade() { setActive(shop, true, "Shop"); }

void MainMenuManager::OnPressDailyRewards() { setActive(dailyRewardsPanel, true, "Daily rewards panel"); }

// The shop opens even when its handler cannot be found; only the choice of tab is then left out.
void MainMenuManager::ShopPowerupSelection() {
    PlayerPreference::SetArrayActive(allScreensArray, 0, true);
    setActive(shop, true, "Shop");
    ShopHandler* shopHandler = shop ? shop->getComponent<ShopHandler>() : nullptr;
    if (!shopHandler) {
        engine::logError("The hangar is not assigned; no tab is opened.");
        return;
    }
    // The store tab, where the boosts are refilled: the drones tab has none to sell.
    shopHandler->OnPressShopButton(kStoreTab);
}

void MainMenuManager::OnPressSecondPlay() {
    setActive(loadingPanal, true, "Loading panel");
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        engine::logError("No game manager to take the drone into the level.");
        return;
    }
    // Has to come before the scene load, while the menu's objects still exist.
    gm->GetSelectedDroneDataFromMainMenu();
    gm->MainMenuBGMPlay(false);
    // A fixed wait with the loading panel up; the load itself begins only when the five seconds
    // are over.
    callAfter(kLoadingSeconds, "LoadScene", [this] { LoadScene(); });
}

void MainMenuManager::LoadScene() { runtime().loadScene(scenes::kGameplay); }

void MainMenuManager::SetCoinsAndGems() {
    setText(coins, std::to_string(PlayerPreference::Coin()), "Coins label");
    setText(gems, std::to_string(PlayerPreference::Gem()), "Gems label");
}

// The home displays and the hangar's buttons are separate lists indexed by the same drone number,
// so both must keep the same order.
void MainMenuManager::PlayDroneAnimation() {
    const int selected = PlayerPreference::selectedDrone();
    if (selected < 0 || static_cast<std::size_t>(selected) >= drones.size()) {
        engine::logError("No home display for drone " + std::to_string(selected) + ".");
        return;
    }
    PlayerPreference::SetArrayActive(drones, selected, true);
}

// ------------------------------------------------------------ free-currency offers

void MainMenuManager::AddCoinsAndGems(bool isGems) {
    setActive(freeCoins_GemsPanel, true, "Free coins panel");
    FreeCoinsPanel* panel = freeCoins_GemsPanel ? freeCoins_GemsPanel->getComponent<FreeCoinsPanel>() : nullptr;
    if (!panel) {
        engine::logError("The free coins panel has no FreeCoinsPanel.");
        return;
    }
    // One panel serves both offers, so each branch sets both buttons; otherwise the button of the
    // offer shown before could remain. The amounts in the texts are typed out and must change
    // together with kOfferGems and kOfferCoins.
    if (isGems) {
        setText(panel->rewardText, "WATCH AD TO GET 5 FREE GEMS", "Free coins text");
        setActive(panel->GemsCollectButton, true, "Gems collect button");
        setActive(panel->CoinsCollectButton, false, "Coins collect button");
    } else {
        setActive(panel->GemsCollectButton, false, "Gems collect button");
        setActive(panel->CoinsCollectButton, true, "Coins collect button");
        setText(panel->rewardText, "WATCH AD TO GET 500 FREE COINS", "Free coins text");
    }
}

// Shares its panel with the fifty-gem offer, hence the explicit hiding of the other button.
void MainMenuManager::Active_Watch_Video_Get_Gems_Ten() {
    setActive(Watch_Video_Get_Gems, true, "Gems offer panel");
    setText(Watch_Video_Get_Gems_Text, "DO YOU WANT TO WATCH VIDEO TO GET 10 GEMS", "Gems offer text");
    setActive(Ten_GemsButton, true, "Ten gems button");
    setActive(Fifty_GemsButton, false, "Fifty gems button");
}

void MainMenuManager::Active_Watch_Video_Get_Gems_Fifty() {
    setActive(Watch_Video_Get_Gems, true, "Gems offer panel");
    // The 3 and the 50 repeat kOfferVideosFor50Gems and kOfferFiftyGems; a change to either
    // constant needs this text changed too.
    setText(Watch_Video_Get_Gems_Text, "DO YOU WANT TO WATCH 3 VIDEO ADS TO GET 50 GEMS", "Gems offer text");
    setActive(Fifty_GemsButton, true, "Fifty gems button");
    setActive(Ten_GemsButton, false, "Ten gems button");
}

void MainMenuManager::Close_Watch_Video_Get_Gems() { setActive(Watch_Video_Get_Gems, false, "Gems offer panel"); }

void MainMenuManager::RewardedVideoFor500Coins() { RequestOfferVideo(&MainMenuManager::Coins); }

void MainMenuManager::RewardedVideoFor5Gems() { RequestOfferVideo(&MainMenuManager::Gems); }

void MainMenuManager::Reward_For_Gems_10() { RequestOfferVideo(&MainMenuManager::Gems10); }

// Passes the counting step instead of a payout, since one video is only a third of this offer.
void MainMenuManager::Reward_For_Gems_30() { RequestOfferVideo(&MainMenuManager::OnAdWatched); }

void MainMenuManager::RequestOfferVideo(void (MainMenuManager::*grant)()) {
    if (!engine::AdService::of(runtime()).isPresent()) return;
    AdmobRewardedVideo* rewards = AdmobRewardedVideo::Instance.get();
    if (!rewards) {
        engine::logError("The menu has no reward component; the offer's video is not asked for.");
        return;
    }
    // Each offer pays what its text promises, through the menu's own grant.
    engine::Ref<MainMenuManager> self = this;
    AdmobRewardedVideo::Target target;
    // The video may finish after the menu is gone, so the reference is tested when the grant runs,
    // not when it is requested.
    target.grant = [self, grant] {
        if (self) (self.get()->*grant)();
    };
    rewards->ShowRewardedVideoFor(rewards->Index, std::move(target));
}

void MainMenuManager::Coins() {
    if (PlayerPreference::tempGemsOrCoins >= 0) PlayerPreference::AddCoins(kOfferCoins);
}

void MainMenuManager::Gems() { PlayerPreference::AddGems(kOfferGems); }

// Pays 10 gems and clears the shared panel with both its buttons, so the next offer sets up its
// own.
void MainMenuManager::Gems10() {
    setActive(Watch_Video_Get_Gems, false, "Gems offer panel");
    setActive(Ten_GemsButton, false, "Ten gems button");
    setActive(Fifty_GemsButton, false, "Fifty gems button");
    PlayerPreference::AddGems(kOfferTenGems);
}

void MainMenuManager::Gems30() {
    // Fifty, as the offer's text promises; the name is older than the amount.
    PlayerPreference::AddGems(kOfferFiftyGems);
    setActive(Watch_Video_Get_Gems, false, "Gems offer panel");
    setActive(Ten_GemsButton, false, "Ten gems button");
    setActive(Fifty_GemsButton, false, "Fifty gems button");
}

// The first and second videos only raise the count and log it; the third pays 50 gems and puts the
// count back to 0 for another round.
void MainMenuManager::OnAdWatched() {
    ++adsWatchedCount;
    if (adsWatchedCount >= kOfferVideosFor50Gems) {
        Gems30();
        adsWatchedCount = 0;
        return;
    }
    engine::logInfo("Ads watched: " + std::to_string(adsWatchedCount) + "/3. Watch more to earn the reward.");
}

// ------------------------------------------------------------ caller ID gift button

void MainMenuManager::CheckSDKButton() {
    UnsubscribeSDKButton();  // first, so enabling the menu again never subscribes twice
    if (!runSDKButton) {
        engine::logError("SDK button is not assigned.");
        return;
    }
    engine::CallerIdService& sdk = engine::CallerIdService::of(runtime());
    // Without the service the button could only do nothing, so it is not offered.
    if (!sdk.isPresent() || sdk.requirementsMet()) {
        // No listener is left behind on this path, because the old one was removed at the top and
        // a new one is added only further down.
        runSDKButton->setActive(false);
        return;
    }
    EnableSDKButton();
    engine::Ref<MainMenuManager> self = this;
    sdkSubscription_.listener = sdk.onSetupFinished.addListener(*this, [self](bool isSuccess) {
        if (self) self->DisableSDKButton(isSuccess);
    });
    // Kept together with the listener id: removal needs the id and compares this address with the
    // current service.
    sdkSubscription_.service = &sdk;
}

void MainMenuManager::EnableSDKButton() { setActive(runSDKButton, true, "SDK button"); }

void MainMenuManager::DisableSDKButton(bool /*isSuccess*/) {
    // Whatever the flow reported, the service's own answer decides.
    if (engine::CallerIdService::of(runtime()).requirementsMet()) setActive(runSDKButton, false, "SDK button");
}

void MainMenuManager::UnsubscribeSDKButton() {
    // An id below zero means nothing is subscribed, which lets the method be called at any time
    // and more than once.
    if (sdkSubscription_.listener < 0) return;
    // Only the service it was added to holds it; a service replaced since took it along.
    engine::CallerIdService& sdk = engine::CallerIdService::of(runtime());
    if (&sdk == sdkSubscription_.service) sdk.onSetupFinished.removeListener(sdkSubscription_.listener);
    // Cleared even when the service has been replaced, since an id handed out by the old service
    // means nothing to the new one.
    sdkSubscription_.listener = -1;
    sdkSubscription_.service = nullptr;
}

// ------------------------------------------------------------ daily rewards

void MainMenuManager::DailyRewardsCheck() {
    if (!dailyRewardsPanel) {
        engine::logError("Daily rewards panel is not assigned.");
        return;
    }
    // The panel's component sits at the root of its hierarchy, awake while the panel is hidden.
    auto* daily = dailyRewardsPanel->getComponentInParent<DailyRewardsInterface>();
    if (!daily) {
        engine::logError("The daily rewards panel has no DailyRewardsInterface above it.");
        return;
    }
    // The check runs once, a second after the start, so the flag must be set by then for the panel
    // to open by itself.
    if (!daily->readyToClaim) return;
    GameManager* gm = GameManager::instance.get();
    AudioManager* audio = gm ? gm->audioManager.get() : nullptr;
    if (audio && audio->dailyRewardsPanel) {
        audio->dailyRewardsPanel->play();
    } else {
        engine::logError("The daily rewards panel's sound is not assigned.");
    }
    // Opens with or without its sound; a missing sound is only logged.
    dailyRewardsPanel->setActive(true);
}

}  // namespace nebula
