#pragma once
// Scene 1's daily-rewards panel and its canvas: the 30 days in a grid with what each pays,
// the countdown, the claim button, the reward message with its 2x video, and the test panel
// when the run asks for test panels (DebugPanels).
//
// The composition builds, inside one build scope:
//     DailyRewardsTimer& timer = buildDailyRewardsTimer(rt);
//     DailyRewardsCanvas canvas = buildDailyRewardsCanvas(rt);
//     DailyRewardsPanelParts panel = buildDailyRewardsPanel(rt, *canvas.root, &timer);
//     menu.dailyRewardsCanvas = canvas.root;   menu.dailyRewardsPanel = panel.root;
// and opens the panel from the home screen with MainMenuManager::OnPressDailyRewards.
#include <vector>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace nebula {

class DailyRewardItem;
class DailyRewardsInterface;
class DailyRewardsTimer;
class IntegrationDailyRewards;

// Above the menu's own canvas; the cutscene's goes above this.
inline constexpr int kDailyRewardsCanvasSorting = 40;

struct DailyRewardsCanvas {
    engine::SceneObject* root = nullptr;  // MainMenuManager::dailyRewardsCanvas
    engine::CanvasGroup* group = nullptr;
};
// A full-screen overlay canvas with a canvas group, named "DailyRewardsCanvas".
DailyRewardsCanvas buildDailyRewardsCanvas(engine::Runtime& rt);

struct DailyRewardsPanelParts {
    engine::SceneObject* root = nullptr;        // MainMenuManager::dailyRewardsPanel; built hidden
    DailyRewardsInterface* daily = nullptr;     // on `canvas`, awake while the panel is hidden
    IntegrationDailyRewards* totals = nullptr;  // on the panel
    std::vector<DailyRewardItem*> days;         // day d is days[d - 1]
    engine::Button* claim = nullptr;
    engine::Button* back = nullptr;          // hides the panel
    engine::Button* closeReward = nullptr;   // hides the reward message
    engine::Button* doubleReward = nullptr;  // the 2x video after a claim of day 1
    engine::Button* advanceOneDay = nullptr;
    engine::Button* resetAll = nullptr;
    engine::Text* textReward = nullptr;  // where the claim's and the 2x video's messages go
};
// Builds the panel on `canvas`, the root of its hierarchy, which carries the panel's
// component. The grid follows the timer's list (its pictures are set here, by what each day
// pays) and hands the timer one border highlight per day. Without a timer the grid follows
// the standard list and the panel, finding no timer, stays inert.
DailyRewardsPanelParts buildDailyRewardsPanel(engine::Runtime& rt, engine::SceneObject& canvas,
                                              DailyRewardsTimer* timer);

}  // namespace nebula
