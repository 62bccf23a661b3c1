#include "services/AdmobRewardedVideo.h"

#include <string>

#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "menus/ReviveHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"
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
        registered->powerUpIndex = powerUpIndex;
        registered->target_ = target_;
    }
    ads.showRewardedVideo();
}

void AdmobRewardedVideo::RewardedAdForCoinsDailyReward() {
    engine::AdService& ads = engine::AdService::of(runtime());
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
            Index = kDroneVideo;
            RewardAfterAd(powerUpIndex);
            break;
        default:
            break;
    }
    (void)index;
}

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

// INTEGRATION-PENDING: rows 0, 4 and 5 act on the hangar's and store's entries.
void AdmobRewardedVideo::BoostUnit() {
    // The stock the button named, not stock 0 whatever was asked for.
    int* stock = PlayerPreference::at(PlayerPreference::powerUps, powerUpIndex);
    if (!stock) return;
    *stock = PlayerPreference::SaturatingAdd(*stock, 1);
    PlayerPreference::SaveData();
}

void AdmobRewardedVideo::HandleDronePurchase(int idx) { engine::logError("Drone videos come with the hangar: " + std::to_string(idx)); }

void AdmobRewardedVideo::StoreVideo() { engine::logError("Store videos come with the store."); }

}  // namespace nebula
