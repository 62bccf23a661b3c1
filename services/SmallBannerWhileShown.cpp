/*
 * Swaps the banners only if the screen underneath is active, tested afresh on enable and on
 * disable, so the large banner stays down when that screen has gone in the meantime.
 */
#include "services/SmallBannerWhileShown.h"

#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"

namespace nebula {

void SmallBannerWhileShown::onEnable() {
    engine::AdService& ads = engine::AdService::of(runtime());
    if (!ads.isPresent() || !largeBannerScreen || !largeBannerScreen->activeInHierarchy()) return;
    ads.hideLargeBanner();
    ads.showBanner();
}

void SmallBannerWhileShown::onDisable() {
    engine::AdService& ads = engine::AdService::of(runtime());
    if (!ads.isPresent() || !largeBannerScreen || !largeBannerScreen->activeInHierarchy()) return;
    ads.showLargeBanner();
    ads.hideBanner();
}

}  // namespace nebula
