/*
 * Swaps the two banners on enable and swaps them back on disable. Confetti starts before the ad
 * check, so a win shows it without an ad service too.
 */
#include "services/ShowBigBanner.h"

#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"

namespace nebula {

void ShowBigBanner::onEnable() {
    if (WinScreen && Confetti) Confetti->setActive(true);
    engine::AdService& ads = engine::AdService::of(runtime());
    if (!ads.isPresent()) return;
    ads.showLargeBanner();
    ads.hideBanner();
}

void ShowBigBanner::onDisable() {
    engine::AdService& ads = engine::AdService::of(runtime());
    if (!ads.isPresent()) return;
    ads.hideLargeBanner();
    ads.showBanner();
}

}  // namespace nebula
