#pragma once
// The daily-rewards panel: one view per day of the cycle, the countdown to the next claim,
// the claim itself with what each day pays, the reward message, the doubled first day for a
// video and the test buttons. It sits on the root of the panel's hierarchy, which stays
// active while the panel is hidden, so the menu can ask readyToClaim before opening it.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "services/DailyRewardsTimer.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace nebula {

class DailyRewardItem;

class DailyRewardsInterface : public engine::Component {
public:
    static constexpr const char* kReadyText = "You can claim your reward!";
    // How many overlays the claim table reaches (day 30 hides overlay 9).
    static constexpr int kImageFaderCount = 10;

    bool isDebug = false;
    engine::Ref<engine::SceneObject> panelDebug;  // +1 day and reset
    engine::Ref<engine::SceneObject> BackButton;
    engine::Ref<engine::SceneObject> panelReward;
    engine::Ref<engine::Text> textReward;
    engine::Ref<engine::Button> buttonClaim;
    std::vector<engine::Ref<engine::SceneObject>> ImageFader;  // by the claim table's position
    engine::Ref<engine::Image> imageReward;                    // the reward panel's picture; scene data only
    engine::Ref<engine::Text> textTimeDue;
    bool readyToClaim = false;
    std::vector<engine::Ref<DailyRewardItem>> dailyRewardsUI;
    engine::Ref<DailyRewardsTimer> dailyRewards;
    std::vector<engine::Ref<engine::SceneObject>> dailyRewardGo;  // carry the per-day views, in day order
    engine::Ref<engine::Text> coins_text;                         // the "newLevelReward" counter
    engine::Ref<engine::Text> coinsText;
    engine::Ref<engine::Text> gemsText;
    engine::AudioClipPtr victory_sound;
    // The reward panel's 2x button: offered after a claim of day 1 when videos can be shown,
    // it asks the scene's reward component for row 6, which hides it once paid.
    engine::Ref<engine::SceneObject> doubleRewardButton;

    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    void UpdateUI();
    void Claim_Button();
    void Close_Reward_Given_Panel();
    void Advanced_One_Day();
    void Reset_All_Values();
    void OnClickDoubleReward();

    // From the timer's events.
    void OnInitialize(bool error, const std::string& message);
    void OnClaimPrize(int day);

    // The ImageFader position a claim of `day` hides, or -1 for a day that pays nothing.
    static int ImageFaderOf(int day);

    // Whether the timer's initialised event has come: only from then on can a claim be made.
    bool initialized() const { return initialized_; }

private:
    bool FindTimer();
    void Subscribe();
    void Unsubscribe();
    void InitializeDailyRewardsUI();
    void CheckTimeDifference();
    void SetUI(int coins, int gems);
    void SetWallet();
    engine::Routine TickRoutine();

    bool initialized_ = false;
    bool uiBuilt_ = false;
    bool reportedMissingTimer_ = false;
    int claimListener_ = -1;
    int initListener_ = -1;
    engine::Ref<DailyRewardsTimer> subscribedTo_;
    engine::RoutineHandle tick_;
};

}  // namespace nebula
