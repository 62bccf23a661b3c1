#pragma once
// Scene 1's overlays: the loading screen, the free-currency panel and the gems-for-video
// offer. Each is built hidden; the menu controller shows and fills them.
#include <functional>

#include "menus/MainMenuManager.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace nebula {

class fake_loading;
class FreeCoinsPanel;

// The bar fills within the menu's loading time and shows full for a moment before the
// overlay goes.
inline constexpr float kLoadingFullBefore = 0.5f;  // seconds
inline constexpr float kLoadingBarSeconds = static_cast<float>(MainMenuManager::kLoadingSeconds) - kLoadingFullBefore;
inline constexpr float kLoadingBarSpeed = 100.0f / kLoadingBarSeconds;  // percent per second

struct LoadingPanel {
    engine::SceneObject* root = nullptr;  // MainMenuManager::loadingPanal
    fake_loading* loading = nullptr;
    engine::Image* bar = nullptr;
    engine::Text* line = nullptr;
};
LoadingPanel buildLoadingPanel(engine::Runtime& rt, engine::SceneObject& canvas);

// What the collect buttons ask for: a rewarded video for the coins or for the gems (the
// menu's RewardedVideoFor500Coins and RewardedVideoFor5Gems).
struct FreeCurrencyActions {
    std::function<void()> watchForCoins;
    std::function<void()> watchForGems;
};

struct FreeCoinsPanelParts {
    engine::SceneObject* root = nullptr;  // MainMenuManager::freeCoins_GemsPanel, carries `parts`
    FreeCoinsPanel* parts = nullptr;
    engine::Button* coinsCollect = nullptr;
    engine::Button* gemsCollect = nullptr;
    engine::Button* close = nullptr;
};
FreeCoinsPanelParts buildFreeCoinsPanel(engine::Runtime& rt, engine::SceneObject& canvas, FreeCurrencyActions actions);

// What the gems offer's buttons ask for.
struct GemsOfferActions {
    std::function<void()> watchForTenGems;    // the menu's Reward_For_Gems_10
    std::function<void()> watchForFiftyGems;  // the menu's Reward_For_Gems_30, once per video
    std::function<void()> close;              // Close_Watch_Video_Get_Gems; empty: just hide
};

struct GemsOfferPanel {
    engine::SceneObject* root = nullptr;             // Watch_Video_Get_Gems
    engine::Text* text = nullptr;                    // Watch_Video_Get_Gems_Text
    engine::SceneObject* tenGemsButton = nullptr;    // Ten_GemsButton
    engine::SceneObject* fiftyGemsButton = nullptr;  // Fifty_GemsButton
    engine::Button* close = nullptr;
};
GemsOfferPanel buildGemsOfferPanel(engine::Runtime& rt, engine::SceneObject& canvas, GemsOfferActions actions);

}  // namespace nebula
