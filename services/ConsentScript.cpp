#include "services/ConsentScript.h"

#include "core/PlayerPreference.h"
#include "core/SceneIndex.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"
#include "platform/services/CallerIdService.h"
#include "platform/services/UrlOpener.h"

namespace nebula {

void ConsentScript::onStart() {
    engine::AdService& ads = engine::AdService::of(runtime());
    if (ads.isPresent()) ads.showBanner();

    if (account == Publisher::Harrowfen) {
        PrivacyPolicyLink = HarrowfenPrivacyLink;
        TermConditionsLink = HarrowfenPrivacyLink;
    }

    if (PlayerPreference::readInt(keys::kIsFirstTimeConscent) != 0) {
        engine::logInfo("Consent was given before: straight to the splash.");
        if (dialog)
            dialog->setActive(false);
        else
            engine::logError("The consent dialog is not assigned.");
        StartSplash();
        return;
    }
    engine::logInfo("First start: asking for consent.");
    if (!dialog) {
        engine::logError("The consent dialog is not assigned.");
        return;
    }
    dialog->setActive(true);
}

void ConsentScript::Yes() {
    // Once only: a second acceptance would reset the tutorial and the story of a player who
    // has already started, and offer the set-up again.
    if (splashStarted_) {
        engine::logInfo("Consent is already given; nothing more to accept.");
        return;
    }
    for (const AcceptanceKey& k : kAcceptanceKeys) WriteKey(k.key, k.value);
    PlayerPreference::flush();
    // The dialog stays under the splash, which covers it.
    StartSplash();
    RunSdkSetup();
}

void ConsentScript::WriteKey(const keys::IntKey& key, int value) { PlayerPreference::writeInt(key, value); }

void ConsentScript::StartSplash() {
    splashStarted_ = true;
    if (SplashDailog)
        SplashDailog->setActive(true);
    else
        engine::logError("The splash panel is not assigned.");
    // The menu comes whatever the splash looks like: a player is never left on this screen.
    callAfter(kSplashSeconds, "LoadNextScene", [this] { LoadNextScene(); });
}

void ConsentScript::RunSdkSetup() {
    engine::CallerIdService& sdk = engine::CallerIdService::of(runtime());
    if (!sdk.isPresent()) {
        engine::logInfo("No caller ID service on this device: no set-up to offer.");
        return;
    }
    sdk.launchSetup(engine::CallerIdLaunchType::AppOpen);
}

void ConsentScript::LoadNextScene() { runtime().loadScene(scenes::kHome); }

// The opener refuses anything but an http or https address with a host, with one error line.
void ConsentScript::openPrivacyPolicy() { engine::UrlOpener::of(runtime()).open(PrivacyPolicyLink); }

void ConsentScript::openTermPolicy() { engine::UrlOpener::of(runtime()).open(TermConditionsLink); }

}  // namespace nebula
