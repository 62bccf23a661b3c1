// The services a run gets from its command line.
#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/PlatformServices.h"
#include "platform/backend/sdl/SdlRumbleVibrator.h"
#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"
#include "platform/services/CallerIdService.h"
#include "platform/services/DesktopAdService.h"
#include "platform/services/Vibration.h"

namespace {

// Installs the platform services into a bare runtime and asks the runtime which ones it got. Each
// table row sets the ads and caller ID options and lists what the services must then report about
// themselves. The concrete type behind an interface is checked with dynamic_cast, which gives null
// for any other type. The last test passes true instead of false as the final argument and expects
// the SDL vibrator.
struct InstallCase {
    nebula::AdsSetting ads;
    nebula::CallerIdSetting callerId;
    bool adsPresent;
    bool videoReady;
    bool callerIdPresent;
    bool callerIdMet;
};

class PlatformServices : public ::testing::TestWithParam<InstallCase> {};

TEST_P(PlatformServices, TheCommandLinePicksTheStandIns) {
    const InstallCase c = GetParam();
    engine::Runtime rt;
    nebula::Options options;
    options.ads = c.ads;
    options.callerId = c.callerId;
    nebula::installPlatformServices(rt, options, false);
    auto& ads = engine::AdService::of(rt);
    EXPECT_EQ(ads.isPresent(), c.adsPresent);
    auto* desktop = dynamic_cast<engine::DesktopAdService*>(&ads);
    EXPECT_EQ(desktop != nullptr, c.adsPresent);
    // Only the desktop service is asked for videoReady, so that column of the row with absent ads
    // is never compared.
    if (desktop) {
        EXPECT_EQ(desktop->videoReady(), c.videoReady);
    }
    auto& callerId = engine::CallerIdService::of(rt);
    EXPECT_EQ(callerId.isPresent(), c.callerIdPresent);
    EXPECT_EQ(callerId.requirementsMet(), c.callerIdMet);
    // Headless: the buzz and the links stay log lines.
    EXPECT_EQ(dynamic_cast<engine::SdlRumbleVibrator*>(&engine::Vibrator::of(rt)), nullptr);
}

// Unmet and absent differ: an unmet caller ID service is present but its requirements are not met,
// while an absent one reports false for both.
INSTANTIATE_TEST_SUITE_P(
    Table, PlatformServices,
    ::testing::Values(InstallCase{nebula::AdsSetting::Ready, nebula::CallerIdSetting::Absent, true, true, false, false},
                      InstallCase{nebula::AdsSetting::NotReady, nebula::CallerIdSetting::Unmet, true, false, true,
                                  false},
                      InstallCase{nebula::AdsSetting::Absent, nebula::CallerIdSetting::Met, false, false, true, true}));

TEST(PlatformServicesWindow, AWindowRunRumblesThroughSdl) {
    engine::Runtime rt;
    nebula::installPlatformServices(rt, nebula::Options{}, true);
    EXPECT_NE(dynamic_cast<engine::SdlRumbleVibrator*>(&engine::Vibrator::of(rt)), nullptr);
}

}  // namespace
