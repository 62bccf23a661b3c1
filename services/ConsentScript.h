#pragma once
// The consent and splash scene's controller: the first start asks for consent with links to
// the privacy policy and the terms; acceptance writes the first-run flags, offers the caller
// ID set-up and shows the splash; the main menu loads seven seconds later. Later starts show
// the splash at once.
#include <array>
#include <string>

#include "core/PrefsKeys.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "services/ConsentSettings.h"
#include "services/Publisher.h"

namespace nebula {

class ConsentScript : public engine::Component {
public:
    int nextSceneIndex = 1;  // scene data only: the menu is scene 1 whatever it says
    Publisher account = Publisher::None;
    std::string PrivacyPolicyLink = ConsentSettings::kPrivacyPolicyLink;
    std::string TermConditionsLink = ConsentSettings::kTermConditionsLink;
    // The publisher's own privacy page: both links open it for the Harrowfen account.
    std::string HarrowfenPrivacyLink = ConsentSettings::kHarrowfenPrivacyLink;
    engine::Ref<engine::SceneObject> dialog;
    engine::Ref<engine::SceneObject> SplashDailog;
    bool devMode = false;  // not used

    static constexpr double kSplashSeconds = 7.0;

    // One key written on acceptance and its value.
    struct AcceptanceKey {
        keys::IntKey key;
        int value;
    };
    // In the order acceptance writes them.
    static constexpr std::array<AcceptanceKey, 5> kAcceptanceKeys{{
        {keys::kFirstGO, 0},
        {keys::kIsFirstTimeConscent, 1},
        {keys::kModeTimerStarted, 1},
        {keys::kTutorialLevel, 0},
        {keys::kFirstTime, 0},
    }};

    void onStart() override;

    // The dialog's accept button: the first-run flags, the splash, the set-up, the menu.
    void Yes();
    void openPrivacyPolicy();
    void openTermPolicy();
    // The caller ID set-up flow, launched as the app opens (when the device has the service).
    void RunSdkSetup();
    void LoadNextScene();

    // The splash is up and the menu is on its way (consent given now or before).
    bool splashStarted() const { return splashStarted_; }

protected:
    // One key of the acceptance, written to the store.
    virtual void WriteKey(const keys::IntKey& key, int value);

private:
    void StartSplash();

    bool splashStarted_ = false;
};

}  // namespace nebula
