#include "services/RunCallerSDK.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Animation.h"
#include "platform/services/CallerIdService.h"

namespace nebula {

void RunCallerSDK::RunSdkSetup() {
    if (windowOpened) return;
    engine::CallerIdService& sdk = engine::CallerIdService::of(runtime());
    if (sdk.requirementsMet()) {
        if (!alreadyEnabled) {
            engine::logError("The caller ID notice (alreadyEnabled) is not assigned.");
            return;
        }
        alreadyEnabled->play(kAlreadyEnabledClip);
        return;
    }
    // The absent service launches nothing; the menu hides this button then anyway.
    sdk.launchSetup(engine::CallerIdLaunchType::GiftIcon);
}

}  // namespace nebula
