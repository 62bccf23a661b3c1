#pragma once
// The scene's rewarded-video rewards: a button gives this shared component the row of the
// reward table and the target it acts for, asks for a video, and the watched video's report
// grants that row.
#include <functional>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace nebula {

class ItemStat;

class AdmobRewardedVideo : public engine::Component {
public:
    // The registered component: the first one created in a scene; it hears the reports.
    static engine::Ref<AdmobRewardedVideo> Instance;

    int Index = 0;
    int powerUpIndex = 0;
    engine::Ref<engine::Text> DoubleRewardText;
    engine::AudioClipPtr CoinsIncreament;
    engine::Ref<engine::SceneObject> UnlockDrone;

    // The rows of the reward table.
    enum Row : int {
        kBoostUnit = 0,
        kCoins = 1,
        kDoubleLevelReward = 2,
        kRevive = 3,
        kDroneVideo = 4,
        kStoreVideo = 5,
        kDoubleDailyReward = 6,
        kTwoGems = 7,
        kTenGems = 8,
        kThirtyGems = 9,
        kDroneVideoFor = 10,
    };
    static constexpr double kTrunoffDelay = 0.3;

    // What the row acts for: one shared component serves every button of its scene, so each
    // button hands over its own target with the row.
    struct Target {
        engine::Ref<ItemStat> storeEntry;              // rows 0 and 5: the power-up store entry
        engine::Ref<engine::Button> droneButton;       // rows 4 and 10: the hangar entry to tap after the video
        engine::Ref<engine::SceneObject> hideObject;   // row 6: hidden 0.3 s later (empty: this object)
        std::function<void()> grant;                   // a grant of the button's own instead of a row
    };

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

    void SetIndex(int AdmobIndex);
    void SetTarget(Target target);
    // SetIndex, SetTarget and ShowRewardedVideo in one, as the scenes' buttons use them.
    void ShowRewardedVideoFor(int AdmobIndex, Target target = {});
    void ShowRewardedVideo();
    void RewardedAdForCoinsDailyReward();
    // Grants the row of `Index`; `index` is the item index row 0 used to take.
    void RewardAfterAd(int index);
    void Unlock_Drone();
    void Unlock_Drone_Watch_Video();
    void Close_Unlock_Drone_Screen();
    void DailyRewrad2x();
    void Trunoff();

    const Target& target() const { return target_; }

private:
    void Register();
    void CoinSound();
    void BoostUnit();
    void HandleDronePurchase(int idx);
    void StoreVideo();

    Target target_;
};

}  // namespace nebula
