// The caller ID set-up as a player meets it: absent, already met, or a sample set-up panel
// whose Finish and Cancel are pressed with real touches; its end comes through the hand-over.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/services/DesktopAdService.h"
#include "platform/services/DesktopCallerIdService.h"
#include "platform/services/ServiceWorker.h"
#include "platform/ui/UiInput.h"
#include "tests/services_platform/OverlayFixture.h"

namespace {

using engine::CallerIdLaunchType;
using engine::CallerIdService;
using engine::DesktopCallerIdService;
using servicetest::OverlayTest;

constexpr const char* kSetup = "CallerIdOverlay/Setup";

// The menu's handler: it notes each end and the frame it came in.
struct Ends {
    // Both vectors grow together in the handler, so the same index describes one end in each. An
    // end reported twice shows up as a second element.
    std::vector<bool> flags;
    std::vector<long long> frames;
};

class CallerId : public OverlayTest {
protected:
    engine::LogCapture log;
    Ends ends;

    // Puts a desktop service into the runtime with its requirements met or unmet from the start.
    // The recording listener is attached before the reference is returned, so no launch made
    // through it can end unheard.
    DesktopCallerIdService& install(bool met) {
        auto service = std::make_shared<DesktopCallerIdService>(rt, met);
        CallerIdService::install(rt, service);
        listen(*service);
        return *service;
    }
    void listen(CallerIdService& service) {
        service.onSetupFinished.addListener([this](bool ok) {
            ends.flags.push_back(ok);
            ends.frames.push_back(frame());
        });
    }
};

// Nothing is installed here, so the runtime hands out its fallback service, the same object on
// each request.
TEST_F(CallerId, AbsentTheQueryAnswersNoAndLaunchingDoesNothing) {
    auto& service = CallerIdService::of(rt);
    EXPECT_EQ(&CallerIdService::of(rt), &service);
    listen(service);
    EXPECT_FALSE(service.isPresent());
    EXPECT_FALSE(service.requirementsMet());
    service.launchSetup(CallerIdLaunchType::AppOpen);
    service.launchSetup(CallerIdLaunchType::GiftIcon);
    // An end is delivered in a later frame, so the empty lists below mean something only after
    // some frames have run.
    frames(10);
    EXPECT_FALSE(service.windowOpen());
    EXPECT_TRUE(ends.flags.empty());
    EXPECT_EQ(at("CallerIdOverlay"), nullptr);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(CallerId, MetTheQueryAnswersYesAndALaunchEndsAtOnceWithTrue) {
    auto& service = install(true);
    EXPECT_TRUE(service.isPresent());
    EXPECT_TRUE(service.requirementsMet());
    service.launchSetup(CallerIdLaunchType::AppOpen);
    // Read straight after the launch with no frame run in between, so launched + 1 is the very
    // next frame.
    const long long launched = frame();
    EXPECT_FALSE(service.windowOpen());
    EXPECT_TRUE(ends.flags.empty());  // never inside the call: at the next frame
    frames(3);
    EXPECT_EQ(ends.flags, std::vector<bool>{true});
    EXPECT_EQ(ends.frames, std::vector<long long>{launched + 1});
    EXPECT_EQ(service.worker().posted(), 1);  // from the service's own thread
    // With nothing left to set up, the launch goes straight to its report and no panel is built.
    EXPECT_EQ(service.overlay(), nullptr);
}

// One button and what it must lead to. The opened text is the panel's label for the launch type,
// reported is the flag the listeners get, and metAfter is what requirementsMet answers afterwards.
struct PanelCase {
    const char* button;
    CallerIdLaunchType type;
    const char* opened;
    bool reported;
    bool metAfter;
    // GoogleTest finds this by argument-dependent lookup and prints the button's name in a failure
    // instead of the struct's raw bytes.
    friend void PrintTo(const PanelCase& c, std::ostream* os) { *os << c.button; }
};

class CallerIdPanel : public CallerId, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(CallerIdPanel, UnmetALaunchShowsTheSetUpAndItsButtonEndsIt) {
    const PanelCase c = GetParam();
    int gameClicks = 0;
    // The game's button fills the whole screen at sorting order 500, far above the fixture's usual
    // 20, so a touch that got past the panel would be counted wherever it landed.
    gameButton("Gift", {0, 0, 540, 960}, &gameClicks, 500);
    auto& service = install(false);
    EXPECT_TRUE(service.isPresent());
    EXPECT_FALSE(service.requirementsMet());
    service.launchSetup(c.type);
    EXPECT_TRUE(service.windowOpen());
    ASSERT_TRUE(shown(kSetup));
    EXPECT_EQ(rectOf(kSetup), (engine::Rect{0, 0, 540, 960}));
    EXPECT_EQ(text("CallerIdOverlay/Setup/Card/Opened"), c.opened);
    EXPECT_EQ(service.lastLaunchType(), c.type);

    // Launches with the other type for the Finish case while the panel is up; the count must stay
    // at 1, so a refused launch is not counted.
    service.launchSetup(CallerIdLaunchType::GiftIcon);  // already open: not again
    EXPECT_EQ(service.launchCount(), 1);
    EXPECT_TRUE(log.contains("The caller ID set-up is already open; it is not launched again."));
    // The panel must also survive this touch, because the tap on its button below needs that
    // button to be shown.
    tapAt({270, 800});  // the panel covers the game
    EXPECT_EQ(gameClicks, 0);

    tap(std::string(kSetup) + "/" + c.button);
    // A tap runs two frames and its click lands in the second, so this is the frame of the click
    // itself and the end is due at pressed + 1.
    const long long pressed = frame();
    EXPECT_FALSE(service.windowOpen());
    EXPECT_FALSE(shown(kSetup));
    EXPECT_TRUE(ends.flags.empty());
    // One frame more than the end needs, so that a repeated report would be caught as well.
    frames(2);
    EXPECT_EQ(ends.flags, std::vector<bool>{c.reported});
    EXPECT_EQ(ends.frames, std::vector<long long>{pressed + 1});
    EXPECT_EQ(service.requirementsMet(), c.metAfter);
    EXPECT_EQ(gameClicks, 0);

    // It can be launched again; once met, a launch finds nothing to set up.
    service.launchSetup(CallerIdLaunchType::GiftIcon);
    // After Finish the requirements are met and the window stays closed; after Cancel they are not
    // and it opens again. Both launches are counted, which makes 2 in either case.
    EXPECT_EQ(service.windowOpen(), !c.metAfter);
    EXPECT_EQ(service.launchCount(), 2);
}

// The last argument names each case after its button. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Buttons, CallerIdPanel,
    ::testing::Values(PanelCase{"Finish", CallerIdLaunchType::AppOpen, "Opened as the game started", true, true},
                      PanelCase{"Cancel", CallerIdLaunchType::GiftIcon, "Opened from the gift button", false, false}),
    [](const auto& info) { return std::string(info.param.button); });

TEST_F(CallerId, ThePanelOutlivesASceneLoadAndADeadHandlerHearsNothing) {
    rt.registerScene(0, "Consent", [](engine::Runtime&) {});
    rt.registerScene(1, "Menu", [](engine::Runtime&) {});
    rt.loadScene(0);
    auto& service = install(false);
    // Created in scene 0, so the load of scene 1 takes it away together with its claim on the
    // listener below.
    auto& menu = rt.createObject("Menu");
    int menuHeard = 0;
    // This listener is tied to the menu object, while the fixture's own has no owner. After the
    // load the first must stay silent and the second must still hear the end.
    service.onSetupFinished.addListener(menu, [&](bool) { ++menuHeard; });
    service.launchSetup(CallerIdLaunchType::AppOpen);
    rt.loadScene(1);  // the consent scene leaves 7 s later, the set-up still open
    EXPECT_TRUE(service.windowOpen());
    tap("CallerIdOverlay/Setup/Finish");
    frames(1);
    EXPECT_EQ(menuHeard, 0);
    EXPECT_EQ(ends.flags, std::vector<bool>{true});
    EXPECT_TRUE(service.requirementsMet());
}

TEST_F(CallerId, TheSetUpCoversTheAdsBannersAsAPhonesOwnScreenWould) {
    auto ads = std::make_shared<engine::DesktopAdService>(rt);
    engine::AdService::install(rt, ads);
    ads->showLargeBanner();
    auto& service = install(false);
    service.launchSetup(CallerIdLaunchType::AppOpen);
    frames(1);
    EXPECT_EQ(engine::UiInput::ensure(rt).raycast({270, 40}), at(kSetup));  // not the banner under it
    tap("CallerIdOverlay/Setup/Cancel");
    // The same point now reaches the banner, which proves that it was there all along and that the
    // panel had been covering it.
    EXPECT_EQ(engine::UiInput::ensure(rt).raycast({270, 40}), at("AdOverlay/LargeBanner"));
}

}  // namespace
