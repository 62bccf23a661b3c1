/*
 * Picks, from the parsed options, the ad, caller ID, rumble and link services of a run and
 * installs them on its runtime.
 */
#include "app/PlatformServices.h"

#include <memory>

#include "app/Options.h"
#include "platform/backend/sdl/SdlRumbleVibrator.h"
#include "platform/backend/sdl/SdlUrlOpener.h"
#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"
#include "platform/services/CallerIdService.h"
#include "platform/services/DesktopAdService.h"
#include "platform/services/DesktopCallerIdService.h"
#include "platform/services/UrlOpener.h"
#include "platform/services/Vibration.h"

namespace nebula {

void installPlatformServices(engine::Runtime& runtime, const Options& options, bool windowed) {
    if (options.ads == AdsSetting::Absent) {
        engine::AdService::install(runtime, std::make_shared<engine::AdService>(runtime));
    } else {
        engine::DesktopAdSettings ads;
        ads.startReady = options.ads == AdsSetting::Ready;
        engine::AdService::install(runtime, std::make_shared<engine::DesktopAdService>(runtime, ads));
    }
    if (options.callerId == CallerIdSetting::Absent) {
        engine::CallerIdService::install(runtime, std::make_shared<engine::CallerIdService>(runtime));
    } else {
        // Absent was handled above, so false here can only mean Unmet.
        const bool met = options.callerId == CallerIdSetting::Met;
        engine::CallerIdService::install(runtime, std::make_shared<engine::DesktopCallerIdService>(runtime, met));
    }
    // Headless runs keep the defaults: the buzz and the links are log lines there.
    if (windowed) {
        // Unlike the ad and caller ID services, these two are built without the runtime.
        engine::Vibrator::install(runtime, std::make_shared<engine::SdlRumbleVibrator>());
        engine::UrlOpener::install(runtime, std::make_shared<engine::SdlUrlOpener>());
    }
}

}  // namespace nebula
