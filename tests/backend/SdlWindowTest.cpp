// The window's event path under SDL's dummy video driver: touches in logical pixels through
// the letterbox, mouse as a finger, the back keys and the window events the game hears.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/backend/sdl/SdlWindow.h"

namespace {

using engine::SimulatedEvent;
using engine::WindowEvent;

class SdlWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Never a real window from the test program, whatever the desktop offers.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::WindowSettings settings;
        settings.allowInvisible = true;
        settings.width = 1080;  // twice as wide as the game: bars left and right
        settings.height = 960;
        std::string error;
        window = engine::SdlWindow::open(settings, &error);
        if (!window) GTEST_SKIP() << "no dummy video driver: " << error;
        window->pollEvents(input);  // the window's own start-up events
        input.beginFrame();
    }
    std::vector<WindowEvent> frame() {
        auto events = window->pollEvents(input);
        input.beginFrame();
        return events;
    }
    std::unique_ptr<engine::SdlWindow> window;
    engine::Input input;
};

TEST_F(SdlWindowTest, FingersLandInLogicalPixelsFromTheBottomLeft) {
    window->simulate(SimulatedEvent::FingerDown, 0.5f, 0.25f, 77);
    window->simulate(SimulatedEvent::FingerDown, 0.1f, 1.0f, 78);  // in the left bar
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
    EXPECT_EQ(input.getTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_NEAR(input.getTouch(0).position.x, 270, 1);
    EXPECT_NEAR(input.getTouch(0).position.y, 720, 1);
    EXPECT_EQ(input.getTouch(1).fingerId, 1);
    EXPECT_NEAR(input.getTouch(1).position.x, 0, 1);
    EXPECT_NEAR(input.getTouch(1).position.y, 0, 1);

    window->simulate(SimulatedEvent::FingerMove, 0.625f, 0.25f, 77);  // a quarter of the game width right
    window->simulate(SimulatedEvent::FingerUp, 0.1f, 1.0f, 78);
    frame();
    ASSERT_NE(input.findTouch(0), nullptr);
    EXPECT_EQ(input.findTouch(0)->phase, engine::TouchPhase::Moved);
    EXPECT_NEAR(input.findTouch(0)->position.x, 405, 1);
    EXPECT_EQ(input.findTouch(1)->phase, engine::TouchPhase::Ended);

    window->simulate(SimulatedEvent::FingerDown, 0.5f, 0.5f, 79);  // takes the freed number
    frame();
    ASSERT_NE(input.findTouch(1), nullptr);
    EXPECT_EQ(input.findTouch(1)->phase, engine::TouchPhase::Began);
}

TEST_F(SdlWindowTest, LeftMouseIsAFingerAndTouchMadeMouseIsIgnored) {
    window->simulate(SimulatedEvent::TouchMouseDown, 540, 480);
    frame();
    EXPECT_EQ(input.touchCount(), 0);

    window->simulate(SimulatedEvent::MouseMove, 600, 100);  // no button held: nothing
    window->simulate(SimulatedEvent::MouseDown, 540, 480);  // the middle of the window
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_NEAR(input.getTouch(0).position.x, 270, 1);
    EXPECT_NEAR(input.getTouch(0).position.y, 480, 1);

    window->simulate(SimulatedEvent::MouseMove, 540, 380);
    frame();
    EXPECT_NEAR(input.getTouch(0).position.y, 580, 1);
    window->simulate(SimulatedEvent::MouseUp, 540, 380);
    frame();
    EXPECT_EQ(input.getTouch(0).phase, engine::TouchPhase::Ended);
}

TEST_F(SdlWindowTest, BackKeysAndWindowEvents) {
    window->simulate(SimulatedEvent::KeyEscape);
    window->simulate(SimulatedEvent::KeyBack);
    EXPECT_TRUE(frame().empty());
    EXPECT_TRUE(input.keyDown(engine::Key::Escape));
    EXPECT_TRUE(input.keyDown(engine::Key::Back));
    frame();
    EXPECT_FALSE(input.keyDown(engine::Key::Escape));

    window->simulate(SimulatedEvent::FingerDown, 0.5f, 0.5f);
    frame();
    window->simulate(SimulatedEvent::FocusLost);
    window->simulate(SimulatedEvent::EnterBackground);
    window->simulate(SimulatedEvent::TargetsReset);
    window->simulate(SimulatedEvent::Quit);
    EXPECT_EQ(frame(), (std::vector<WindowEvent>{WindowEvent::FocusLost, WindowEvent::EnterBackground,
                                                 WindowEvent::TexturesReset, WindowEvent::Quit}));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, engine::TouchPhase::Canceled) << "a lost window lets go of its touches";
}

// A phone may hold the game's thread still in SDL's pump right after announcing the move to
// the background, so the handler runs as the event is queued, not when it is polled.
TEST_F(SdlWindowTest, TheBackgroundHandlerRunsAsTheAppIsAboutToLeave) {
    int calls = 0;
    window->setBackgroundHandler([&] { ++calls; });
    window->simulate(SimulatedEvent::FocusLost);
    window->simulate(SimulatedEvent::EnterForeground);
    EXPECT_EQ(calls, 0) << "only the move to the background";
    window->simulate(SimulatedEvent::EnterBackground);
    EXPECT_EQ(calls, 1) << "not at once";
    EXPECT_EQ(frame(), (std::vector<WindowEvent>{WindowEvent::FocusLost, WindowEvent::EnterForeground,
                                                 WindowEvent::EnterBackground}))
        << "the events still come, in order";
    EXPECT_EQ(calls, 1);

    // Queued by another thread (a system thread on a phone): only the event, later.
    std::thread([&] { window->simulate(SimulatedEvent::EnterBackground); }).join();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frame(), std::vector<WindowEvent>{WindowEvent::EnterBackground});

    window->setBackgroundHandler({});
    window->simulate(SimulatedEvent::EnterBackground);
    EXPECT_EQ(calls, 1);
    frame();
}

TEST(SdlWindowClosed, HearsNothingAfterItIsGone) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::WindowSettings settings;
    settings.allowInvisible = true;
    int calls = 0;
    auto first = engine::SdlWindow::open(settings);
    if (!first) GTEST_SKIP() << "no dummy video driver";
    first->setBackgroundHandler([&] { ++calls; });
    auto second = engine::SdlWindow::open(settings);  // keeps SDL's events going
    ASSERT_TRUE(second);
    first.reset();
    second->simulate(SimulatedEvent::EnterBackground);
    EXPECT_EQ(calls, 0);
}

// SDL's text input (the phone's keyboard) is on only while a field asks for it; letters and
// space are then typing, not game keys.
TEST_F(SdlWindowTest, TextInputFollowsTheFieldsRequest) {
    EXPECT_FALSE(window->textInputOn());
    window->simulateText("ignored");
    frame();
    EXPECT_TRUE(input.typed().empty()) << "no field asked for text";

    input.setTextInputActive(true);
    frame();
    EXPECT_TRUE(window->textInputOn());
    window->simulateText("Zo\xC3\xAB");
    window->simulate(SimulatedEvent::KeyBackspace);
    window->simulate(SimulatedEvent::KeyReturn);
    frame();
    ASSERT_EQ(input.typed().size(), 3u);
    EXPECT_EQ(input.typed()[0].text, "Zo\xC3\xAB");
    EXPECT_EQ(input.typed()[1].key, engine::Key::Backspace);
    EXPECT_EQ(input.typed()[2].key, engine::Key::Enter);

    input.setTextInputActive(false);
    frame();
    EXPECT_FALSE(window->textInputOn());
}

TEST_F(SdlWindowTest, TexturesAreMadeAgainAfterAReset) {
    engine::TextureStore store;
    engine::PixelImage img;
    img.width = img.height = 1;
    img.rgba = {255, 0, 0, 255};
    const int id = store.add("dot", img);
    engine::DrawList list;
    engine::DrawQuad q;
    q.texture = id;
    q.corners[1] = {10, 0};
    q.corners[2] = {10, 10};
    q.corners[3] = {0, 10};
    q.uv[1] = {1, 0};
    q.uv[2] = {1, 1};
    q.uv[3] = {0, 1};
    list.commands.push_back(q);
    window->draw(list, &store);
    EXPECT_EQ(window->stats().textureUploads, 1);
    window->draw(list, &store);
    EXPECT_EQ(window->stats().textureUploads, 0);
    window->simulate(SimulatedEvent::TargetsReset);
    frame();
    window->draw(list, &store);
    EXPECT_EQ(window->stats().textureUploads, 1);
    EXPECT_EQ(window->stats().drawCalls, 1);
}

// The game's keys as the keyboard gives them: held while down, WASD as the arrows, the number
// row and keypad's 1 to 3; while a field takes text, letters and digits are typing.
TEST_F(SdlWindowTest, GameKeysAreHeldWhileDownAndLettersAreTypingForAField) {
    using engine::Key;
    struct Row {
        const char* sdlName;
        Key key;
    };
    const Row rows[] = {
        {"Up", Key::Up},           {"Down", Key::Down},    {"Left", Key::Left},
        {"Right", Key::Right},     {"W", Key::Up},         {"S", Key::Down},
        {"A", Key::Left},          {"D", Key::Right},      {"1", Key::Digit1},
        {"2", Key::Digit2},        {"3", Key::Digit3},     {"Keypad 1", Key::Digit1},
        {"Keypad 3", Key::Digit3}, {"Return", Key::Enter}, {"Escape", Key::Escape},
        {"P", Key::Pause},         {"Pause", Key::Pause},  {"Space", Key::Space},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.sdlName);
        window->simulateKey(r.sdlName, true);
        frame();
        EXPECT_TRUE(input.keyDown(r.key));
        frame();
        EXPECT_FALSE(input.keyDown(r.key));
        EXPECT_TRUE(input.keyHeld(r.key));
        window->simulateKey(r.sdlName, false);
        frame();
        EXPECT_FALSE(input.keyHeld(r.key));
    }

    // A key held before a field takes the keyboard is still let go.
    window->simulateKey("W", true);
    frame();
    input.setTextInputActive(true);
    frame();
    window->simulateKey("W", false);
    window->simulateKey("A", true);
    window->simulateKey("2", true);
    window->simulateKey("Up", true);
    frame();
    EXPECT_TRUE(input.keyDown(Key::Up));  // the arrow is no letter
    EXPECT_FALSE(input.keyHeld(Key::Left));
    EXPECT_FALSE(input.keyHeld(Key::Digit2));
    window->simulateKey("A", false);
    window->simulateKey("2", false);
    window->simulateKey("Up", false);
    input.setTextInputActive(false);
    frame();
    EXPECT_FALSE(input.keyHeld(Key::Up));

    // Losing focus lets go of every held key: its release goes to another window.
    window->simulateKey("Right", true);
    frame();
    window->simulate(SimulatedEvent::FocusLost);
    frame();
    EXPECT_FALSE(input.keyHeld(Key::Right));
    window->simulateKey("Right", false);
    window->simulateKey("Right", true);  // pressed again after coming back
    frame();
    EXPECT_TRUE(input.keyDown(Key::Right));
}

TEST_F(SdlWindowTest, LogicalScreenIsLetterboxedBetweenBlackBars) {
    engine::DrawList list;
    list.clearColor = engine::Color{0, 1, 0, 1};
    engine::DrawQuad q;  // a red block at the logical top left
    q.corners[1] = {10, 0};
    q.corners[2] = {10, 10};
    q.corners[3] = {0, 10};
    q.tint = engine::Color{1, 0, 0, 1};
    list.commands.push_back(q);
    engine::PixelImage shot;
    window->draw(list, nullptr, &shot);
    ASSERT_EQ(shot.width, 1080);
    ASSERT_EQ(shot.height, 960);
    auto px = [&](int x, int y) {
        const auto i = (static_cast<std::size_t>(y) * 1080 + x) * 4;
        return std::array<int, 3>{shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]};
    };
    EXPECT_EQ(px(100, 480), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(px(1000, 480), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(px(540, 480), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(px(275, 5), (std::array<int, 3>{255, 0, 0}));  // logical (5, 5) sits right of the bar
    EXPECT_EQ(px(265, 5), (std::array<int, 3>{0, 0, 0}));
}

// In a window twice the logical size nothing is copied at the logical size: the renderer
// stretches each picture itself, straight to the size shown, and keeps its detail.
TEST(SdlWindowScaled, AWindowOfAnotherSizeGetsNoLogicalSizeCopies) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    engine::WindowSettings settings;
    settings.allowInvisible = true;
    settings.width = 1080;
    settings.height = 1920;
    auto window = engine::SdlWindow::open(settings);
    if (!window) GTEST_SKIP() << "no dummy video driver";
    engine::TextureStore store;
    engine::PixelImage img;
    img.width = img.height = 4;
    img.rgba.assign(64, 255);
    for (std::size_t i = 0; i < 64; i += 4) {  // red on the left half, green on the right
        const bool left = (i / 4) % 4 < 2;
        img.rgba[i] = left ? 255 : 0;
        img.rgba[i + 1] = left ? 0 : 255;
        img.rgba[i + 2] = 0;
    }
    const int id = store.add("red and green", img);
    engine::DrawList list;
    engine::DrawQuad q;  // 40 logical pixels from 10 to 50, stretched from 4
    q.texture = id;
    q.corners[0] = {10, 10};
    q.corners[1] = {50, 10};
    q.corners[2] = {50, 50};
    q.corners[3] = {10, 50};
    q.uv[1] = {4, 0};
    q.uv[2] = {4, 4};
    q.uv[3] = {0, 4};
    list.commands.push_back(q);
    engine::PixelImage shot;
    window->draw(list, &store, &shot);
    EXPECT_EQ(window->stats().quads, 1);
    EXPECT_EQ(window->stats().scaledCopiesMade, 0);
    ASSERT_EQ(shot.width, 1080);
    const auto red = [&](int x, int y) { return shot.rgba[(static_cast<std::size_t>(y) * shot.width + x) * 4]; };
    EXPECT_EQ(red(25, 60), 255);  // output pixels 20..100, red on the left
    EXPECT_EQ(red(95, 60), 0);
    EXPECT_EQ(red(10, 10), 0);
    EXPECT_EQ(red(110, 110), 0);
}

}  // namespace
