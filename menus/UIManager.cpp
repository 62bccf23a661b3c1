/*
 * Turns button actions into scene loads: Home, PlayAgain and Next all end in LoadGameplay, and
 * Next first updates the stored level counters.
 */
#include "menus/UIManager.h"

#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"

namespace nebula {

engine::Ref<UIManager> UIManager::Instance;

void UIManager::onCreate() {
    // A later manager leaves an Instance that is already set alone.
    if (!Instance) Instance = this;
    // Only a stored 0 is replaced, so any other value survives.
    if (PlayerPreference::readInt(keys::kNewbie) == 0) PlayerPreference::writeInt(keys::kNewbie, 1);
    engine::AdService& ads = engine::AdService::of(runtime());
    if (ads.isPresent()) ads.showBanner();
}

void UIManager::Home() { LoadGameplay(); }

void UIManager::PlayAgain() { LoadGameplay(); }

void UIManager::Next() {
    engine::AdService& ads = engine::AdService::of(runtime());
    if (ads.isPresent()) ads.showInterstitial();
    // Both counters are raised before the load is requested, so the stored progress is already up
    // to date by then.
    PlayerPreference::AddInt(keys::kCurrentLevel, 1);
    PlayerPreference::AddInt(keys::kUnlockedLevels, 1);
    LoadGameplay();
}

void UIManager::WithDelay() {}

void UIManager::LoadGameplay() { runtime().loadScene(kSceneName); }

}  // namespace nebula
