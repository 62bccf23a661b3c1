/*
 * Hides the standard banner on disable, but only when an ad service is present.
 */
#include "services/LoadBanner.h"

#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"

namespace nebula {

void LoadBanner::onDisable() {
    engine::AdService& ads = engine::AdService::of(runtime());
    if (ads.isPresent()) ads.hideBanner();
}

}  // namespace nebula
