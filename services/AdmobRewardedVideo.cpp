/*
 * Turns a watched video into a reward in two steps: a request stores a row and a target, and the
 * ad service's later report makes the registered component act on what it holds at that moment.
 * Row and target must therefore be in place before the report comes. A grant carried by the target
 * goes before the table; otherwise the row pays coins or gems, or passes on to the level, the
 * revive handler, the hangar or a store entry.
 */
#include "services/AdmobRewardedVideo.h"

#include <string>

#include "core/DronesData.h"
#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "menus/ItemStat.h"
#include "menus/ReviveHandler.h"
#include "menus/ShopHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace nebula {

engine::Ref<AdmobRewardedVideo> AdmobRewardedVideo::Instance;

namespace {

constexpr int kRowCoins = 500;
constexpr int kDailyBonusCoins = 500;
constexpr int kDailyBonusGems = 5;
constexpr const char* kDailyBonusText = "YOU GOT 1000 COINS AND 10 GEMS";

}  // namespace

void AdmobRewardedVideo::onCreate() {
    // The first component of a scene wins; one left over from a scene that is gone gives way.
    if (!Instance) Register();
}

void AdmobRewardedVideo::Register() {
    Instance = this;
    engine::AdService::of(runtime()).setRewardListener(*this, [this] { RewardAfterAd(Index); });
}

void AdmobRewardedVideo::onDestroy() {
    // A second component that goes away must not take the registered one's listener with it, hence
    // the check.
    if (Instance.refersTo(this)) engine::AdService::of(runtime()).clearRewardListener(*this);
}

void AdmobRewardedVideo::onFrame() { engine::logInfo("index = " + std::to_string(Index)); }

void AdmobRewardedVideo::SetIndex(int AdmobIndex) { Index = AdmobIndex; }

void AdmobRewardedVideo::SetTarget(Target target) { target_ = std::move(target); }

void AdmobRewardedVideo::ShowRewardedVideoFor(int AdmobIndex, Target target) {
    SetIndex(AdmobIndex);
    SetTarget(std::move(target));
    ShowRewardedVideo();
}

void AdmobRewardedVideo::ShowRewardedVideo() {
    engine::AdService& ads = engine::AdService::of(runtime());
    if (!ads.isPresent()) return;
    if (UnlockDrone) UnlockDrone->setActive(false);
    // Reports go to the registered component: a second component of the scene (there should
    // be none) asking for a video hands its row and target over, so the reward lands where asked.
    AdmobRewardedVideo* registered = Instance.get();
    if (registered && registered != this) {
        registered->Index = Index;
        // Rows 0, 4 and 10 read powerUpIndex, so it has to travel with the row and the target.
        registered->powerUpIndex = powerUpIndex;
        registered->target_ = target_;
    }
    ads.showRewardedVideo();
}

void AdmobRewardedVideo::RewardedAdForCoinsDailyReward() {
    engine::AdService& ads = engine::AdService::of(runtime());
    // Neither row nor target is set here: the report uses what the registered component already
    // holds, so both must be set before this call.
    if (ads.isPresent()) ads.showRewardedVideo();
}

void AdmobRewardedVideo::CoinSound() {
    auto* source = getComponent<engine::AudioSource>();
    if (source && CoinsIncreament) source->playOneShot(CoinsIncreament);
}

void AdmobRewardedVideo::RewardAfterAd(int index) {
    engine::logInfo("index = " + std::to_string(Index));
    PlayerPreference::LoadData();
    if (target_.grant) {
        // The button brought a grant of its own (the menu's offers pay what their text says).
        auto grant = target_.grant;
        // Cleared before the call, so the grant runs for one report only, and a new target set
        // from inside it is not wiped afterwards.
        target_.grant = nullptr;
        grant();
        return;
    }
    switch (Index) {
        case kBoostUnit:
            BoostUnit();
            break;
        case kCoins:
            engine::logError("Case1");
            if (PlayerPreference::tempGemsOrCoins >= 0) PlayerPreference::AddCoins(kRowCoins);
            break;
        case kDoubleLevelReward:
            if (LevelManager* level = LevelManager::instance.get()) level->On2XReward();
            CoinSound();
            break;
        case kRevive:
            engine::logError("Case3");
            if (ReviveHandler* revive = ReviveHandler::instance.get()) revive->OnPressReviveWithVideo();
            break;
        case kDroneVideo:
            engine::logError("Case4");
            HandleDronePurchase(powerUpIndex);
            break;
        case kStoreVideo:
            StoreVideo();
            break;
        case kDoubleDailyReward: {
            engine::logError("Case 6");
            PlayerPreference::AddCoins(kDailyBonusCoins);
            PlayerPreference::AddGems(kDailyBonusGems);
            if (DoubleRewardText) DoubleRewardText->text = kDailyBonusText;
            CoinSound();
            // Trunoff looks up target_ when the 0.3 s are over, not now, so a target set in
            // between decides what gets hidden.
            callAfter(kTrunoffDelay, "Trunoff", [this] { Trunoff(); });
            break;
        }
        case kTwoGems:
            PlayerPreference::AddGems(2);
            CoinSound();
            break;
        case kTenGems:
            PlayerPreference::AddGems(10);
            CoinSound();
            break;
        case kThirtyGems:
            PlayerPreference::AddGems(30);
            CoinSound();
            break;
        case kDroneVideoFor:
            // Row 10 becomes row 4 and goes through again. The target has no grant at this point,
            // since one would have returned above, so the second pass reaches HandleDronePurchase;
            // Index stays 4 afterwards.
            Index = kDroneVideo;
            RewardAfterAd(powerUpIndex);
            break;
        default:
            break;
    }
    (void)index;
}

// Counts one watched video for powerUpIndex without showing one, unless target_ still carries a
// grant, which RewardAfterAd runs instead.
void AdmobRewardedVideo::Unlock_Drone() {
    Index = kDroneVideo;
    RewardAfterAd(powerUpIndex);
}

void AdmobRewardedVideo::Unlock_Drone_Watch_Video() {
    if (!UnlockDrone) {
        engine::logError("Unlock drone dialog is not assigned.");
        return;
    }
    UnlockDrone->setActive(true);
}

void AdmobRewardedVideo::Close_Unlock_Drone_Screen() {
    if (!UnlockDrone) {
        engine::logError("Unlock drone dialog is not assigned.");
        return;
    }
    UnlockDrone->setActive(false);
}

// Pays the same as row 6, but at once: no video is asked for and Trunoff is not scheduled, so
// nothing is hidden.
void AdmobRewardedVideo::DailyRewrad2x() {
    PlayerPreference::AddCoins(kDailyBonusCoins);
    PlayerPreference::AddGems(kDailyBonusGems);
    if (DoubleRewardText) DoubleRewardText->text = kDailyBonusText;
    CoinSound();
}

void AdmobRewardedVideo::Trunoff() {
    // The shared component stays: the row's own button is what goes.
    engine::SceneObject* hide = target_.hideObject ? target_.hideObject.get() : &object();
    hide->setActive(false);
}

// With powerUpIndex 2, one unit goes to entry 2 of powerUps. If AddAt returns false, neither the
// save nor the store entry's call happens.
void AdmobRewardedVideo::BoostUnit() {
    // The stock the button named, not stock 0 whatever was asked for.
    if (!PlayerPreference::AddAt(PlayerPreference::powerUps, powerUpIndex, 1)) return;
    PlayerPreference::SaveData();
    // A refill has no store entry; the unit is counted and saved all the same.
    if (ItemStat* entry = target_.storeEntry.get()) entry->OnPurchasePower();
}

// Counts the watched video and saves it before looking for the hangar, so the count holds even
// when there is no hangar or it has no entry for idx.
void AdmobRewardedVideo::HandleDronePurchase(int idx) {
    if (!PlayerPreference::AddAt(PlayerPreference::adsWatchedForDrones, idx, 1)) return;
    PlayerPreference::SaveData();
    engine::logError("Power Index " + std::to_string(powerUpIndex));
    engine::logError(" uiIndex " + std::to_string(idx));
    ShopHandler* hangar = ShopHandler::instance.get();
    // With six buttons, idx 5 is the last to pass. Only the upper end is tested, so the index
    // below relies on AddAt having returned false for a negative idx.
    if (!hangar || idx >= static_cast<int>(hangar->droneButtons.size())) return;
    const engine::Ref<engine::Button>& entryButton = hangar->droneButtons[static_cast<std::size_t>(idx)];
    DronesData* drone = entryButton ? entryButton->object().getComponent<DronesData>() : nullptr;
    if (!drone) return;
    drone->UpdateUIPriceText();
    if (!drone->isAds) return;
    // The tap on the entry the video was asked for; the hangar unlocks it once the count is full.
    engine::Button* tapped = target_.droneButton ? target_.droneButton.get() : entryButton.get();
    hangar->OnDroneClicked(*tapped);
}

void AdmobRewardedVideo::StoreVideo() {
    ItemStat* entry = target_.storeEntry.get();
    if (!entry) {
        engine::logError("A store video came without its store entry; nothing is granted.");
        return;
    }
    // The count is kept under the entry's own ID, not powerUpIndex, and is saved before
    // PurchasePower runs.
    if (!PlayerPreference::AddAt(PlayerPreference::adsWatchedForPowers, entry->ID, 1)) return;
    PlayerPreference::SaveData();
    entry->PurchasePower();
}

}  // namespace nebula
