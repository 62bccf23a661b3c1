// The consent and splash scene as a player meets it, tapped with real touches: the dialog
// on a first start, acceptance (the five flags in order, one set-up launch, the menu 7 s
// later), later starts straight to the splash, and the two links with their settings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/PrefsKeys.h"
#include "core/SceneIndex.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AdService.h"
#include "platform/services/CallerIdService.h"
#include "platform/services/DesktopAdService.h"
#include "platform/services/DesktopCallerIdService.h"
#include "platform/services/UrlOpener.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"
#include "scenes/splash/SplashScene.h"
#include "services/ConsentScript.h"
#include "services/ConsentSettings.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

namespace fs = std::filesystem;
using nebula::ConsentScript;
using nebula::ConsentSettings;
namespace keys = nebula::keys;

constexpr long long kSplashFrames = 420;  // 7 s at 60 frames a second

// A browser that notes what it was given.
class RecordingOpener : public engine::UrlOpener {
public:
    std::vector<std::string> opened;

protected:
    bool launch(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

class Consent : public scenetest::SceneTest {
protected:
    engine::ScriptedInput script{engine::Input::of(rt)};
    std::shared_ptr<RecordingOpener> browser = std::make_shared<RecordingOpener>();
    long long menuLoadedAt = -1;  // the frame scene 1 was built in

    Consent() {
        engine::UrlOpener::install(rt, browser);
        rt.registerScene(nebula::scenes::kSplash, "Splash", nebula::buildSplashScene);
        rt.registerScene(nebula::scenes::kHome, "MainMenu", [this](engine::Runtime& r) {
            menuLoadedAt = r.time().frameCount;
            r.createObject("Menu");
        });
    }

    engine::DesktopAdService& installAds() {
        auto ads = std::make_shared<engine::DesktopAdService>(rt);
        engine::AdService::install(rt, ads);
        return *ads;
    }
    engine::DesktopCallerIdService& installCallerId(bool met) {
        auto service = std::make_shared<engine::DesktopCallerIdService>(rt, met);
        engine::CallerIdService::install(rt, service);
        return *service;
    }
    void consentGivenBefore() {
        rt.prefs().setInt(keys::kIsFirstTimeConscent.name, 1);
        rt.prefs().setInt(keys::kFirstTime.name, 1);
        rt.prefs().setInt(keys::kTutorialLevel.name, 1);
    }

    // Loads scene 0 and runs its first frame (the consent script's start).
    void start() {
        rt.loadScene(nebula::scenes::kSplash);
        frames(1);
    }
    void frames(long long n) { script.run(rt, n); }
    long long frame() const { return rt.time().frameCount; }

    ConsentScript& consent() { return *rt.findComponents<ConsentScript>().front(); }
    engine::SceneObject* at(const std::string& path) {
        engine::SceneObject* o = rt.find("Canvas");
        for (std::size_t from = 0; o;) {
            const std::size_t slash = path.find('/', from);
            o = o->findChild(path.substr(from, slash - from));
            if (slash == std::string::npos) return o;
            from = slash + 1;
        }
        return nullptr;
    }
    bool shown(const std::string& path) {
        engine::SceneObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    static engine::Vec2 centreOf(const engine::SceneObject& o) {
        return o.getComponent<engine::RectTransform>()->screenRect().center();
    }
    // A finger down and up on the middle of the element, which must be what the UI finds
    // there. Returns the frame the click landed in.
    long long tap(const std::string& path) {
        engine::SceneObject* o = at(path);
        EXPECT_TRUE(o && o->activeInHierarchy()) << path << " is not shown";
        if (!o) return -1;
        const engine::Vec2 p = centreOf(*o);
        engine::SceneObject* hit = engine::UiInput::ensure(rt).raycast(p);
        bool inside = false;
        for (engine::SceneObject* h = hit; h && !inside; h = h->parent()) inside = h == o;
        EXPECT_TRUE(inside) << "a tap on " << path << " lands on " << (hit ? hit->name : std::string("nothing"));
        script.tap(script.frame(), 0, p);
        frames(2);  // down, then up: the click is in the second frame
        return frame();
    }
    bool bannerShown(engine::DesktopAdService& ads) {
        engine::SceneObject* overlay = ads.overlay();
        engine::SceneObject* banner = overlay ? overlay->findChild("Banner") : nullptr;
        return banner && banner->activeInHierarchy();
    }
    bool anyConsentKey() {
        for (const auto& k : ConsentScript::kAcceptanceKeys)
            if (rt.prefs().hasKey(k.key.name)) return true;
        return false;
    }
};

TEST_F(Consent, AFirstStartShowsTheDialogOverTheBannerAndWaitsForTheAnswer) {
    auto& ads = installAds();
    auto& sdk = installCallerId(false);
    start();
    EXPECT_TRUE(shown("Consent/Panel/Accept"));
    EXPECT_FALSE(shown("Splash"));
    EXPECT_TRUE(bannerShown(ads));
    frames(15 * 60);
    EXPECT_EQ(rt.activeSceneIndex(), nebula::scenes::kSplash) << "nothing happens until the player accepts";
    EXPECT_FALSE(anyConsentKey());
    EXPECT_EQ(sdk.launchCount(), 0);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// The five flags hold as the table has them, and they are on disk at once (before the
// store's own write a second after a change).
TEST_F(Consent, AcceptanceWritesTheFlagsFlushesThemLaunchesTheSetUpOnceAndLoadsTheMenu7sLater) {
    const fs::path folder = fs::temp_directory_path() / ("nebula_consent_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    rt.setPrefs(std::make_unique<engine::PreferenceStore>(folder));
    auto& sdk = installCallerId(false);
    start();
    const long long clicked = tap("Consent/Panel/Accept");

    engine::PreferenceStore onDisk(folder);
    for (const auto& k : ConsentScript::kAcceptanceKeys) {
        SCOPED_TRACE(k.key.name);
        EXPECT_EQ(rt.prefs().getInt(k.key.name, -1), k.value);
        EXPECT_EQ(onDisk.getInt(k.key.name, -1), k.value);
    }
    EXPECT_EQ(sdk.launchCount(), 1);
    EXPECT_EQ(sdk.lastLaunchType(), engine::CallerIdLaunchType::AppOpen);
    EXPECT_TRUE(shown("Splash"));
    EXPECT_TRUE(shown("Consent")) << "not hidden: the splash covers it";
    EXPECT_TRUE(sdk.windowOpen()) << "the set-up covers the splash";

    frames(kSplashFrames - (frame() - clicked) - 1);
    EXPECT_EQ(rt.activeSceneIndex(), nebula::scenes::kSplash);
    frames(2);
    EXPECT_EQ(rt.activeSceneIndex(), nebula::scenes::kHome);
    EXPECT_EQ(menuLoadedAt - clicked, kSplashFrames);
    EXPECT_EQ(sdk.launchCount(), 1) << "the menu loads while the set-up is still open";
    EXPECT_TRUE(sdk.windowOpen());
    EXPECT_EQ(log.errorCount(), 0) << errors();
    fs::remove_all(folder);
}

// Written in the order the table gives, and only once: a second acceptance would reset the
// tutorial of a player who has started playing.
class RecordingConsent : public ConsentScript {
public:
    std::vector<std::pair<std::string, int>> written;

protected:
    void WriteKey(const keys::IntKey& key, int value) override {
        written.emplace_back(key.name, value);
        ConsentScript::WriteKey(key, value);
    }
};

TEST_F(Consent, TheFiveKeysAreWrittenInTheTablesOrderOnce) {
    auto& o = rt.createObject("Consent");
    auto& recording = o.addComponent<RecordingConsent>();
    recording.dialog = &rt.createObject("Dialog", &o);
    recording.SplashDailog = &rt.createObject("Splash", &o);
    recording.SplashDailog->setActive(false);
    frames(1);
    auto& sdk = installCallerId(false);
    recording.Yes();
    const std::vector<std::pair<std::string, int>> expected{
        {"FirstGO", 0}, {"IsFirstTimeConscent", 1}, {"ModeTimerStarted", 1}, {"TutorialLevel", 0}, {"FirstTime", 0}};
    EXPECT_EQ(recording.written, expected);
    EXPECT_TRUE(recording.SplashDailog->activeSelf());

    rt.prefs().setInt(keys::kTutorialLevel.name, 1);  // the player got on
    recording.Yes();
    EXPECT_EQ(recording.written.size(), expected.size());
    EXPECT_EQ(rt.prefs().getInt(keys::kTutorialLevel.name, -1), 1);
    EXPECT_EQ(sdk.launchCount(), 1);
}

TEST_F(Consent, ALaterStartGoesStraightToTheSplashAndTheMenu7sAfterTheStart) {
    consentGivenBefore();
    auto& ads = installAds();
    auto& sdk = installCallerId(false);
    rt.loadScene(nebula::scenes::kSplash);
    const long long loaded = frame();
    frames(1);
    EXPECT_FALSE(shown("Consent"));
    EXPECT_TRUE(shown("Splash"));
    EXPECT_TRUE(bannerShown(ads));
    frames(kSplashFrames + 1);
    EXPECT_EQ(rt.activeSceneIndex(), nebula::scenes::kHome);
    EXPECT_EQ(menuLoadedAt - loaded, kSplashFrames + 1) << "7 s after the scene's first frame";
    EXPECT_EQ(sdk.launchCount(), 0);
    EXPECT_EQ(rt.prefs().getInt(keys::kTutorialLevel.name, -1), 1) << "nothing written again";
    EXPECT_EQ(rt.prefs().getInt(keys::kFirstTime.name, -1), 1);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// The desktop's default: no ads and no caller ID service. The flow goes on the same.
TEST_F(Consent, WithoutAdsOrCallerIdTheFlowIsTheSame) {
    start();
    EXPECT_EQ(rt.find(engine::DesktopAdService::kOverlayName), nullptr);
    const long long clicked = tap("Consent/Panel/Accept");
    EXPECT_EQ(rt.prefs().getInt(keys::kIsFirstTimeConscent.name, 0), 1);
    EXPECT_TRUE(log.contains("No caller ID service on this device: no set-up to offer."));
    EXPECT_EQ(rt.find(engine::DesktopCallerIdService::kOverlayName), nullptr);

    // The splash covers the dialog: a tap where Accept was lands on it and answers nothing.
    const engine::Vec2 accept = centreOf(*at("Consent/Panel/Accept"));
    engine::SceneObject* hit = engine::UiInput::ensure(rt).raycast(accept);
    bool onSplash = false;
    for (engine::SceneObject* h = hit; h && !onSplash; h = h->parent()) onSplash = h == at("Splash");
    EXPECT_TRUE(onSplash) << (hit ? hit->name : std::string("nothing"));
    script.tap(script.frame(), 0, accept);
    frames(kSplashFrames - (frame() - clicked));
    EXPECT_EQ(menuLoadedAt - clicked, kSplashFrames);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// The banner takes the touches of its strip: every button of the scene sits above it.
TEST_F(Consent, EveryButtonIsAboveTheBannerStrip) {
    installAds();
    start();
    for (const char* path : {"Consent/Panel/PrivacyPolicy", "Consent/Panel/Terms", "Consent/Panel/Accept"}) {
        SCOPED_TRACE(path);
        ASSERT_TRUE(shown(path));
        EXPECT_GT(at(path)->getComponent<engine::RectTransform>()->screenRect().y,
                  engine::DesktopAdService::kBannerHeight);
        tap(path);  // lands on the button, not the banner
    }
}

TEST_F(Consent, TheLinksOpenOurOwnPagesByDefault) {
    start();
    tap("Consent/Panel/PrivacyPolicy");
    tap("Consent/Panel/Terms");
    EXPECT_EQ(browser->opened, (std::vector<std::string>{"https://nebula-drones.example/privacy",
                                                         "https://nebula-drones.example/terms"}));
    EXPECT_EQ(rt.activeSceneIndex(), nebula::scenes::kSplash) << "a link is not an answer";
    EXPECT_FALSE(anyConsentKey());
}

struct LinkCase {
    const char* name;
    std::string url;
    bool opens;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class ConsentLinks : public Consent, public ::testing::WithParamInterface<LinkCase> {};

// Both links come from the settings and go through the link opener, which lets only http
// and https addresses with a host out.
TEST_P(ConsentLinks, OnlyWebAddressesOpen) {
    ConsentSettings settings;
    settings.privacyPolicyLink = GetParam().url;
    settings.termConditionsLink = GetParam().url;
    ConsentSettings::install(rt, settings);
    start();
    tap("Consent/Panel/PrivacyPolicy");
    tap("Consent/Panel/Terms");
    if (GetParam().opens) {
        EXPECT_EQ(browser->opened, (std::vector<std::string>{GetParam().url, GetParam().url}));
        EXPECT_EQ(log.errorCount(), 0) << errors();
    } else {
        EXPECT_TRUE(browser->opened.empty());
        EXPECT_EQ(log.errorCount(), 2) << "one line for each refused tap" << errors();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ConsentLinks,
                         ::testing::Values(LinkCase{"Https", "https://nebula-drones.example/privacy", true},
                                           LinkCase{"Http", "http://nebula-drones.example/terms?lang=en", true},
                                           LinkCase{"SchemeInCapitals", "HTTPS://nebula-drones.example/privacy", true},
                                           LinkCase{"Ftp", "ftp://nebula-drones.example/privacy", false},
                                           LinkCase{"File", "file:///etc/passwd", false},
                                           LinkCase{"Script", "javascript:alert(1)", false},
                                           LinkCase{"Intent", "intent://pay#Intent;end", false},
                                           LinkCase{"NoHost", "https:///privacy", false}, LinkCase{"Empty", "", false}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

// The publisher's account sends both links to its own privacy page, whatever they held.
TEST_F(Consent, TheHarrowfenAccountOpensThePublishersPrivacyPageFromBothLinks) {
    ConsentSettings settings;
    settings.account = nebula::Publisher::Harrowfen;
    settings.privacyPolicyLink = "https://ours.example/privacy";
    settings.termConditionsLink = "https://ours.example/terms";
    settings.harrowfenPrivacyLink = "https://harrowfen.example/legal/privacy";
    ConsentSettings::install(rt, settings);
    start();
    tap("Consent/Panel/PrivacyPolicy");
    tap("Consent/Panel/Terms");
    EXPECT_EQ(browser->opened, (std::vector<std::string>{"https://harrowfen.example/legal/privacy",
                                                         "https://harrowfen.example/legal/privacy"}));
    EXPECT_EQ(consent().TermConditionsLink, "https://harrowfen.example/legal/privacy");
}

// Scene data without its panels: one line each, and the menu still comes.
TEST_F(Consent, MissingPanelsAreNamedAndTheMenuStillComes) {
    consentGivenBefore();
    rt.registerScene(nebula::scenes::kSplash, "Splash",
                     [](engine::Runtime& r) { r.createObject("Consent").addComponent<ConsentScript>(); });
    rt.loadScene(nebula::scenes::kSplash);
    frames(kSplashFrames + 2);
    EXPECT_TRUE(log.contains("The consent dialog is not assigned."));
    EXPECT_TRUE(log.contains("The splash panel is not assigned."));
    EXPECT_EQ(log.errorCount(), 2) << errors();
    EXPECT_EQ(rt.activeSceneIndex(), nebula::scenes::kHome);
}

}  // namespace
