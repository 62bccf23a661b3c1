// The caller ID gift button as the main menu shows it: the menu's check each time it is
// enabled (absent, unmet, met), the button's press, the set-up's Finish and Cancel through
// the set-up-finished event, a window open, and never a second subscription.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/PrefsKeys.h"
#include "core/SceneIndex.h"
#include "menus/MainMenuManager.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Animation.h"
#include "platform/services/CallerIdService.h"
#include "platform/services/DesktopCallerIdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "scenes/menu/GiftButtonBuilder.h"
#include "scenes/shared/UiKit.h"
#include "services/RunCallerSDK.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

using engine::CallerIdLaunchType;
using nebula::MainMenuManager;
using nebula::RunCallerSDK;

// A caller ID service whose answers a test sets, for the handler's edge cases.
class FakeCallerId : public engine::CallerIdService {
public:
    using CallerIdService::CallerIdService;
    bool met = false;
    int launches = 0;
    bool isPresent() const override { return true; }
    bool requirementsMet() const override { return met; }
    void launchSetup(CallerIdLaunchType) override { ++launches; }
};

class GiftButtonTest : public scenetest::SceneTest {
protected:
    engine::ScriptedInput script{engine::Input::of(rt)};
    nebula::GiftButton gift;
    engine::Ref<MainMenuManager> menu;
    bool assignButton = true;

    GiftButtonTest() {
        rt.prefs().setInt(nebula::keys::kFirstTime.name, 1);  // no cutscene in these menus
        // A menu of its own: the home screen's gift slot and the controller bound to it.
        rt.registerScene(nebula::scenes::kHome, "MainMenu", [this](engine::Runtime& r) {
            auto& canvas = r.createObject("Canvas");
            canvas.addComponent<engine::Canvas>();
            canvas.addComponent<engine::RectTransform>().stretch();
            auto& slot = nebula::ui::node(r, "GiftSlot", canvas, nebula::ui::anchor::kBottom, {177, 160}, {74, 74});
            gift = nebula::buildGiftButton(r, slot);
            auto& m = r.createObject("MainMenuManager").addComponent<MainMenuManager>();
            if (assignButton) m.runSDKButton = gift.root;
            menu = &m;
        });
        rt.registerScene(nebula::scenes::kGameplay, "Gameplay.", [](engine::Runtime& r) { r.createObject("Level"); });
    }

    engine::DesktopCallerIdService& installDesktop(bool met) {
        auto service = std::make_shared<engine::DesktopCallerIdService>(rt, met);
        engine::CallerIdService::install(rt, service);
        return *service;
    }
    FakeCallerId& installFake(bool met) {
        auto service = std::make_shared<FakeCallerId>(rt);
        service->met = met;
        engine::CallerIdService::install(rt, service);
        return *service;
    }
    void loadMenu() {
        rt.loadScene(nebula::scenes::kHome);
        frames(1);
    }
    void frames(long long n) { script.run(rt, n); }
    int subscriptions() { return engine::CallerIdService::of(rt).onSetupFinished.listenerCount(); }
    bool giftShown() const { return gift.root && gift.root->activeInHierarchy(); }

    // A finger down and up on the middle of the object, which must be what the UI finds there.
    void tap(engine::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name << " is not shown";
        const engine::Vec2 p = o->getComponent<engine::RectTransform>()->screenRect().center();
        engine::SceneObject* hit = engine::UiInput::ensure(rt).raycast(p);
        bool inside = false;
        for (engine::SceneObject* h = hit; h && !inside; h = h->parent()) inside = h == o;
        ASSERT_TRUE(inside) << "a tap on " << o->name << " lands on " << (hit ? hit->name : std::string("nothing"));
        script.tap(script.frame(), 0, p);
        frames(3);
    }
    engine::SceneObject* setupButton(const char* name) {
        engine::SceneObject* overlay = rt.find(engine::DesktopCallerIdService::kOverlayName);
        engine::SceneObject* panel = overlay ? overlay->findChild("Setup") : nullptr;
        return panel ? panel->findChild(name) : nullptr;
    }
    int sdkErrors() const {
        int n = 0;
        for (const std::string& line : log.lines(engine::LogLevel::Error))
            n += line.find("SDK") != std::string::npos || line.find("caller ID") != std::string::npos;
        return n;
    }
};

TEST_F(GiftButtonTest, TheButtonIsTheGiftIconFillingItsSlotWithAQuietNotice) {
    loadMenu();
    ASSERT_TRUE(gift.root && gift.button && gift.caller && gift.notice);
    EXPECT_EQ(gift.root->name, "GiftButton");
    EXPECT_EQ(gift.root->parent()->name, "GiftSlot");
    EXPECT_EQ(gift.root->getComponent<engine::Image>()->sprite, nebula::GameAssets::of(rt).sprite("icon_gift"));
    EXPECT_EQ(gift.caller->alreadyEnabled.get(), gift.notice.get());
    ASSERT_NE(gift.notice->clip(RunCallerSDK::kAlreadyEnabledClip), nullptr);
    EXPECT_FALSE(gift.notice->isPlaying()) << "only when asked";
    // Invisible until it plays, and never in a finger's way.
    engine::SceneObject& notice = gift.notice->object();
    EXPECT_EQ(notice.getComponent<engine::Image>()->color.a, 0);
    EXPECT_FALSE(notice.getComponent<engine::Image>()->raycastTarget);
    EXPECT_EQ(notice.findChild("Text")->getComponent<engine::Text>()->color.a, 0);
}

// The desktop's default: no caller ID service. A button that could only do nothing is hidden.
TEST_F(GiftButtonTest, WithoutTheServiceTheButtonIsHidden) {
    loadMenu();
    EXPECT_FALSE(giftShown());
    EXPECT_EQ(subscriptions(), 0);
    menu->object().setActive(false);
    menu->object().setActive(true);
    EXPECT_FALSE(giftShown());
    EXPECT_EQ(subscriptions(), 0);
    EXPECT_EQ(sdkErrors(), 0) << errors();
}

struct EndCase {
    const char* button;
    bool hidden;  // the gift button after the set-up ends this way
    friend void PrintTo(const EndCase& c, std::ostream* os) { *os << c.button; }
};

class GiftButtonEnds : public GiftButtonTest, public ::testing::WithParamInterface<EndCase> {};

// Unmet: the button launches the set-up from the gift icon; Finish sets it up and the event
// hides the button, Cancel leaves it offered.
TEST_P(GiftButtonEnds, UnmetTheButtonLaunchesTheSetUpAndItsEndDecides) {
    auto& sdk = installDesktop(false);
    loadMenu();
    EXPECT_TRUE(giftShown());
    EXPECT_EQ(subscriptions(), 1);
    tap(gift.root.get());
    EXPECT_EQ(sdk.launchCount(), 1);
    EXPECT_EQ(sdk.lastLaunchType(), CallerIdLaunchType::GiftIcon);
    EXPECT_FALSE(gift.notice->isPlaying());
    tap(setupButton(GetParam().button));
    EXPECT_EQ(giftShown(), !GetParam().hidden);
    EXPECT_EQ(sdk.requirementsMet(), GetParam().hidden);
    EXPECT_EQ(subscriptions(), 1) << "the menu keeps listening until it is enabled again";
    EXPECT_EQ(sdkErrors(), 0) << errors();
}

INSTANTIATE_TEST_SUITE_P(Table, GiftButtonEnds, ::testing::Values(EndCase{"Finish", true}, EndCase{"Cancel", false}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.button); });

// Met: hidden at enable with nothing subscribed; a press, were it shown, plays the notice and
// launches nothing.
TEST_F(GiftButtonTest, MetTheButtonIsHiddenAndAPressOnlyPlaysTheNotice) {
    auto& sdk = installDesktop(true);
    loadMenu();
    EXPECT_FALSE(giftShown());
    EXPECT_EQ(subscriptions(), 0);
    gift.root->setActive(true);
    tap(gift.root.get());
    EXPECT_TRUE(gift.notice->isPlaying(RunCallerSDK::kAlreadyEnabledClip));
    EXPECT_EQ(sdk.launchCount(), 0);
    frames(30);
    EXPECT_GT(gift.notice->object().findChild("Text")->getComponent<engine::Text>()->color.a, 0.9f) << "readable";
    frames(150);
    EXPECT_FALSE(gift.notice->isPlaying());
    EXPECT_EQ(gift.notice->object().findChild("Text")->getComponent<engine::Text>()->color.a, 0) << "gone again";
}

struct WindowCase {
    const char* name;
    bool met;
};

class GiftButtonWindow : public GiftButtonTest, public ::testing::WithParamInterface<WindowCase> {};

// While a window of the menu is open the button does nothing at all; closed, it works again.
TEST_P(GiftButtonWindow, AnOpenWindowMakesThePressDoNothing) {
    auto& sdk = installFake(GetParam().met);
    loadMenu();
    gift.root->setActive(true);
    gift.caller->WindowOpened(true);
    tap(gift.root.get());
    EXPECT_EQ(sdk.launches, 0);
    EXPECT_FALSE(gift.notice->isPlaying());
    gift.caller->WindowOpened(false);
    tap(gift.root.get());
    EXPECT_EQ(sdk.launches, GetParam().met ? 0 : 1);
    EXPECT_EQ(gift.notice->isPlaying(), GetParam().met);
}

INSTANTIATE_TEST_SUITE_P(Table, GiftButtonWindow,
                         ::testing::Values(WindowCase{"Unmet", false}, WindowCase{"Met", true}),
                         [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.name); });

// The handler asks the service, whatever flag the flow's end carried.
TEST_F(GiftButtonTest, TheEndsHandlerGoesByTheServicesAnswerNotItsFlag) {
    auto& sdk = installFake(false);
    loadMenu();
    ASSERT_TRUE(giftShown());
    sdk.onSetupFinished.invoke(true);
    EXPECT_TRUE(giftShown()) << "still not set up";
    sdk.met = true;
    sdk.onSetupFinished.invoke(false);
    EXPECT_FALSE(giftShown()) << "set up, whatever the flag";
}

// Each enable unsubscribes first; a disabled or departed menu leaves nothing behind on the
// service, which outlives the scene.
TEST_F(GiftButtonTest, EnablingTheMenuAgainNeverSubscribesTwice) {
    auto& sdk = installFake(false);
    loadMenu();
    for (int i = 0; i < 3; ++i) {
        menu->object().setActive(false);
        EXPECT_EQ(subscriptions(), 0);
        menu->object().setActive(true);
        EXPECT_EQ(subscriptions(), 1);
        EXPECT_TRUE(giftShown());
    }
    menu->setEnabled(false);
    menu->setEnabled(true);
    menu->CheckSDKButton();  // called again directly, too
    EXPECT_EQ(subscriptions(), 1);

    sdk.met = true;
    menu->object().setActive(false);
    menu->object().setActive(true);
    EXPECT_FALSE(giftShown());
    EXPECT_EQ(subscriptions(), 0) << "met: nothing to wait for";

    sdk.met = false;
    menu->object().setActive(false);
    menu->object().setActive(true);
    EXPECT_EQ(subscriptions(), 1);
    rt.loadScene(nebula::scenes::kGameplay);
    frames(1);
    EXPECT_EQ(subscriptions(), 0) << "the menu's scene is gone";
    loadMenu();
    EXPECT_EQ(subscriptions(), 1);
}

// A copy of the menu listens on its own and never takes the original's subscription away.
TEST_F(GiftButtonTest, ACopiedMenuKeepsItsOwnSubscription) {
    installFake(false);
    loadMenu();
    engine::SceneObject* copy = rt.cloneObject(menu->object());
    ASSERT_NE(copy, nullptr);
    frames(1);
    EXPECT_EQ(subscriptions(), 2);
    rt.destroy(copy);
    frames(1);
    EXPECT_EQ(subscriptions(), 1) << "the original still listens";
}

TEST_F(GiftButtonTest, AMenuWithoutItsButtonSaysSoAndSubscribesNothing) {
    assignButton = false;
    installFake(false);
    loadMenu();
    EXPECT_EQ(log.count("SDK button is not assigned."), 1);
    EXPECT_EQ(subscriptions(), 0);
    EXPECT_TRUE(giftShown()) << "left as the scene made it";
}

TEST_F(GiftButtonTest, AButtonWithoutItsNoticeSaysSo) {
    installFake(true);
    loadMenu();
    gift.caller->alreadyEnabled = nullptr;
    gift.caller->RunSdkSetup();
    EXPECT_EQ(log.count("The caller ID notice (alreadyEnabled) is not assigned."), 1);
}

}  // namespace
