// Game controllers through SDL's game-controller API, with SDL's virtual controllers standing
// in for real ones: buttons arrive as the keys they stand for, the stick with its dead zone
// taken out, and a controller plugged in or pulled out while the window runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/backend/sdl/SdlGamepads.h"
#include "platform/backend/sdl/SdlVirtualPad.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/Log.h"

namespace {

using engine::Key;
using engine::SdlGamepads;
using engine::SdlVirtualPad;
using engine::Vec2;
using Button = SdlVirtualPad::Button;

TEST(SdlGamepads, EachButtonStandsForOneKey) {
    struct Row {
        Button button;
        Key key;
    };
    // Key::Count stands for no key at all. The names can mislead: it is B that gives Key::Back,
    // while the controller's own Back button gives nothing. Both shoulders share Digit3.
    const Row rows[] = {
        {Button::A, Key::Enter},
        {Button::B, Key::Back},
        {Button::X, Key::Digit1},
        {Button::Y, Key::Digit2},
        {Button::LeftShoulder, Key::Digit3},
        {Button::RightShoulder, Key::Digit3},
        {Button::Start, Key::Pause},
        {Button::DpadUp, Key::Up},
        {Button::DpadDown, Key::Down},
        {Button::DpadLeft, Key::Left},
        {Button::DpadRight, Key::Right},
        {Button::Back, Key::Count},
        {Button::Guide, Key::Count},
        {Button::LeftStick, Key::Count},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.button));
        EXPECT_EQ(SdlGamepads::keyFor(static_cast<int>(r.button)), r.key);
    }
}

TEST(SdlGamepads, TheStickLosesItsDeadZoneAndKeepsItsReach) {
    struct Row {
        int x, y;
        Vec2 expected;
    };
    const int full = 32767;
    const int dead = static_cast<int>(SdlGamepads::kDeadZone * full) - 50;
    // The reach past the dead zone is stretched back to 0 to 1, so halfway is the zone plus half
    // of what remains. Were the zone 0.2, this would be 0.6 of full, and (0.6 - 0.2) / 0.8 = 0.5.
    const int half = static_cast<int>((SdlGamepads::kDeadZone + (1 - SdlGamepads::kDeadZone) / 2) * full);
    // SDL's axis runs from -32768 to 32767, and both ends have to read as full reach. In a corner
    // each part is 1 / sqrt(2), about 0.70711, so the length stays 1.
    const Row rows[] = {
        {0, 0, {0, 0}},
        {dead, 0, {0, 0}},  // resting a little off centre
        {0, -dead, {0, 0}},
        {full, 0, {1, 0}},
        {-32768, 0, {-1, 0}},
        {0, full, {0, -1}},  // SDL counts y down
        {0, -full, {0, 1}},
        {half, 0, {0.5f, 0}},                 // halfway past the dead zone
        {full, -full, {0.70711f, 0.70711f}},  // a corner is as fast as an edge
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.x) + "," + std::to_string(r.y));
        const Vec2 v = SdlGamepads::stickValue(r.x, r.y);
        EXPECT_NEAR(v.x, r.expected.x, 1e-3f);
        EXPECT_NEAR(v.y, r.expected.y, 1e-3f);
    }
}

// The window's event path with a virtual controller plugged in.
class SdlGamepadsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both variables have to be set before the window opens, as SDL looks at them while
        // starting up.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // The dummy window never has the keyboard focus, which SDL otherwise asks of pad events.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        engine::WindowSettings settings;
        settings.allowInvisible = true;
        std::string error;
        window = engine::SdlWindow::open(settings, &error);
        // A skip in SetUp also skips the test body, so the tests may use the window and its
        // gamepads unchecked.
        if (!window) GTEST_SKIP() << "no dummy video driver: " << error;
        if (!window->gamepads()) GTEST_SKIP() << "no game controller support here";
        frame();
    }
    // The environment belongs to the whole test program, so the setting is taken back for the
    // tests that run after this one.
    void TearDown() override { unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS"); }
    // Polling comes first and beginFrame second, so whatever a test did before calling this shows
    // in the checks right after it.
    void frame() {
        window->pollEvents(input);
        input.beginFrame();
    }
    // Returns null where SDL offers no virtual controllers, and the tests then skip. The extra
    // frame lets the window hear of the new pad before a test presses anything on it.
    std::unique_ptr<SdlVirtualPad> plug() {
        auto pad = std::make_unique<SdlVirtualPad>();
        if (!pad->plugged()) return nullptr;
        frame();
        return pad;
    }

    // Declared before the window, so it is already capturing when the window opens and is
    // destroyed after it.
    engine::LogCapture log;
    std::unique_ptr<engine::SdlWindow> window;
    engine::Input input;
};

TEST_F(SdlGamepadsWindowTest, APadPluggedInWhileRunningPressesHoldsAndSteers) {
    EXPECT_EQ(window->gamepads()->connected(), 0);
    auto pad = plug();
    if (!pad) GTEST_SKIP() << "no virtual controllers here";
    EXPECT_EQ(window->gamepads()->connected(), 1);
    EXPECT_TRUE(log.contains("Game controller connected: Virtual pad"));

    pad->setButton(Button::A, true);
    frame();
    EXPECT_TRUE(input.keyDown(Key::Enter));
    // Fatal on a mismatch, because the next line reads the first entry.
    ASSERT_EQ(input.typed().size(), 1u);
    EXPECT_EQ(input.typed()[0].key, Key::Enter);
    // The release of one button and the press of another fall into the same frame, and both have
    // to arrive.
    pad->setButton(Button::A, false);
    pad->setButton(Button::DpadLeft, true);
    frame();
    EXPECT_FALSE(input.keyHeld(Key::Enter));
    EXPECT_TRUE(input.keyDown(Key::Left));
    // keyDown is true just in the frame of the press, while keyHeld lasts until the release, with
    // no new event from the pad in between.
    for (int i = 0; i < 3; ++i) {
        frame();
        EXPECT_FALSE(input.keyDown(Key::Left));
        EXPECT_TRUE(input.keyHeld(Key::Left)) << "frame " << i;
    }
    pad->setButton(Button::DpadLeft, false);
    frame();
    EXPECT_FALSE(input.keyHeld(Key::Left));

    pad->setLeftStick(1, 0);
    frame();
    EXPECT_NEAR(input.stick().x, 1, 1e-3f);
    EXPECT_NEAR(input.stick().y, 0, 1e-3f);
    // Up is positive here, as in input.stick(), while stickValue takes SDL's raw y, which counts
    // down.
    pad->setLeftStick(0, 1);
    frame();
    EXPECT_NEAR(input.stick().x, 0, 1e-3f);
    EXPECT_NEAR(input.stick().y, 1, 1e-3f);
    frame();
    EXPECT_NEAR(input.stick().y, 1, 1e-3f);  // a stick stays where it was left
}

TEST_F(SdlGamepadsWindowTest, PullingAPadOutLetsGoOfWhatItHeldAndTheNextOneIsFound) {
    auto pad = plug();
    if (!pad) GTEST_SKIP() << "no virtual controllers here";
    pad->setButton(Button::DpadRight, true);
    pad->setLeftStick(-1, 0);
    frame();
    // These two make sure something is held before the pad goes; otherwise the checks after
    // unplugging would pass without proving anything.
    ASSERT_TRUE(input.keyHeld(Key::Right));
    ASSERT_LT(input.stick().x, -0.9f);

    pad->unplug();
    frame();
    EXPECT_FALSE(input.keyHeld(Key::Right));
    EXPECT_EQ(input.stick(), Vec2{});
    EXPECT_EQ(window->gamepads()->connected(), 0);
    EXPECT_TRUE(log.contains("Game controller disconnected: Virtual pad"));

    auto second = plug();
    // Fatal rather than a skip: the first pad has shown that virtual controllers work here.
    ASSERT_TRUE(second);
    EXPECT_EQ(window->gamepads()->connected(), 1);
    second->setButton(Button::Start, true);
    frame();
    EXPECT_TRUE(input.keyDown(Key::Pause));
}

TEST_F(SdlGamepadsWindowTest, AnArrowAndTheDpadHoldOneKeyUntilBothLetGo) {
    auto pad = plug();
    if (!pad) GTEST_SKIP() << "no virtual controllers here";
    // Two sources now hold Key::Up, so letting go of one must not release it; the key is free
    // after the second release.
    window->simulateKey("Up", true);
    pad->setButton(Button::DpadUp, true);
    frame();
    EXPECT_TRUE(input.keyHeld(Key::Up));
    pad->setButton(Button::DpadUp, false);
    frame();
    EXPECT_TRUE(input.keyHeld(Key::Up));  // the arrow is still down
    window->simulateKey("Up", false);
    frame();
    EXPECT_FALSE(input.keyHeld(Key::Up));
}

TEST_F(SdlGamepadsWindowTest, LosingFocusLetsGoOfThePadsButtons) {
    auto pad = plug();
    if (!pad) GTEST_SKIP() << "no virtual controllers here";
    pad->setButton(Button::DpadDown, true);
    frame();
    ASSERT_TRUE(input.keyHeld(Key::Down));
    // The button is still pressed on the pad at this point, so it is the loss of focus that
    // releases the key.
    window->simulate(engine::SimulatedEvent::FocusLost);
    frame();
    EXPECT_FALSE(input.keyHeld(Key::Down));
    // The button's late release balances nothing and breaks nothing.
    pad->setButton(Button::DpadDown, false);
    frame();
    // If the late release were counted, the key would stand at -1 and this press would bring it to
    // 0, not held.
    pad->setButton(Button::DpadDown, true);
    frame();
    EXPECT_TRUE(input.keyHeld(Key::Down));
}

}  // namespace
