// A level played with keys: the arrows fly the drone in play and walk the pause screen when
// paused, Escape pauses and resumes and closes the level map opened over the pause screen,
// the Pause key toggles only where a finger could reach Resume, and 1, 2 and 3 throw the
// bombs whose buttons show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bot/UiInspector.h"
#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "level/Player.h"
#include "level/PlayerMoving.h"
#include "platform/backend/sdl/SdlGamepads.h"
#include "platform/backend/sdl/SdlRumbleVibrator.h"
#include "platform/backend/sdl/SdlVirtualPad.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiNavigator.h"
#include "scenes/GameScenes.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

using engine::Key;
using nebula::LevelManager;

class GameplayKeysTest : public scenetest::SceneTest {
protected:
    engine::ScriptedInput script{engine::Input::of(rt)};

    // Level 4 (no power-ups panel), its waves not yet near the drone.
    LevelManager& start() {
        setTutorialDone(true);
        nebula::registerGameScenes(rt);
        EXPECT_TRUE(nebula::startLevelDirectly(rt, 3));
        script.run(rt, 60);
        return *LevelManager::instance;
    }
    engine::UiNavigator& nav() { return engine::UiNavigator::ensure(rt); }
    void press(Key key) {
        script.key(script.frame(), key);
        script.run(rt, 2);
    }
    void hold(Key key, int frames) {
        script.holdKey(script.frame(), key, frames);
        script.run(rt, frames + 1);
    }
    std::string focus() {
        engine::Selectable* s = nav().focused();
        return s ? nebula::UiInspector::pathOf(s->object()) : "none";
    }
    float droneX() { return nebula::PlayerMoving::instance->transform().position().x; }
    bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
};

TEST_F(GameplayKeysTest, ArrowsFlyTheDroneInPlayAndWalkThePauseScreenWhenPaused) {
    LevelManager& level = start();
    ASSERT_TRUE(nebula::PlayerMoving::instance);
    press(Key::Enter);  // nothing to press in play: the HUD's buttons have keys of their own
    EXPECT_FALSE(nav().ringShown());
    EXPECT_FALSE(level.isPaused);

    float x = droneX();
    hold(Key::Right, 15);
    EXPECT_NEAR(droneX() - x, nebula::PlayerMoving::kKeySpeed * 15 / 60.0f, 1e-3f);

    press(Key::Escape);
    ASSERT_TRUE(level.isPaused);
    x = droneX();
    press(Key::Down);  // shows the ring on the pause screen
    EXPECT_EQ(focus(), "PausePanel/Panel/Vibration");
    struct Step {
        Key key;
        const char* to;
    };
    const Step walk[] = {
        {Key::Down, "PausePanel/Panel/Resume"},     {Key::Down, "PausePanel/Panel/Retry"},
        {Key::Right, "PausePanel/Panel/Home"},      {Key::Up, "PausePanel/Panel/Resume"},
        {Key::Up, "PausePanel/Panel/Vibration"},    {Key::Up, "PausePanel/Panel/VolumeSlider"},
        {Key::Up, "PausePanel/Panel/VolumeSlider"},  // the top: it stays
        {Key::Down, "PausePanel/Panel/Vibration"},  {Key::Down, "PausePanel/Panel/Resume"},
        {Key::Down, "PausePanel/Panel/Retry"},      {Key::Down, "PausePanel/Panel/Levels"},
    };
    for (const Step& s : walk) {
        SCOPED_TRACE(std::string(engine::keyName(s.key)) + " to " + s.to);
        press(s.key);
        EXPECT_EQ(focus(), s.to);
    }
    hold(Key::Left, 20);
    EXPECT_EQ(droneX(), x);  // paused, and the arrows were the pause screen's

    // Left on the volume slider turns it down.
    press(Key::Up);
    press(Key::Up);
    press(Key::Up);
    press(Key::Up);
    ASSERT_EQ(focus(), "PausePanel/Panel/VolumeSlider");
    auto* slider = rt.find("VolumeSlider")->getComponent<engine::Slider>();
    const float volume = slider->value();
    press(Key::Left);
    EXPECT_FLOAT_EQ(slider->value(), volume - 4);
    EXPECT_FLOAT_EQ(nebula::PlayerPreference::volume(), volume - 4);

    press(Key::Down);
    press(Key::Down);
    ASSERT_EQ(focus(), "PausePanel/Panel/Resume");
    press(Key::Enter);
    EXPECT_FALSE(level.isPaused);
    EXPECT_FALSE(shown(level.pausePanel));
    EXPECT_FALSE(nav().ringShown());  // nothing to focus in play
    x = droneX();
    hold(Key::Left, 10);
    EXPECT_LT(droneX(), x);
}

TEST_F(GameplayKeysTest, EscapeAndThePauseKeyToggleThePause) {
    LevelManager& level = start();
    for (Key key : {Key::Escape, Key::Back, Key::Pause}) {
        SCOPED_TRACE(engine::keyName(key));
        press(key);
        EXPECT_TRUE(level.isPaused);
        EXPECT_TRUE(shown(level.pausePanel));
        EXPECT_EQ(rt.timeScale(), 0.0f);
        press(key);
        EXPECT_FALSE(level.isPaused);
        EXPECT_FALSE(shown(level.pausePanel));
        EXPECT_EQ(rt.timeScale(), 1.0f);
    }
}

TEST_F(GameplayKeysTest, OverTheLevelMapEscapeClosesTheMapAndThePauseKeyWaits) {
    LevelManager& level = start();
    press(Key::Escape);
    press(Key::Down);
    for (int i = 0; i < 3; ++i) press(Key::Down);
    ASSERT_EQ(focus(), "PausePanel/Panel/Levels");
    press(Key::Enter);
    engine::SceneObject* map = rt.find("ScreensCanvas")->findChild("Map");
    ASSERT_TRUE(map && map->activeInHierarchy());
    EXPECT_EQ(focus().rfind("Map/", 0), 0u) << focus();  // the map took the focus

    press(Key::Pause);  // Resume is under the map: the level stays paused
    EXPECT_TRUE(level.isPaused);
    EXPECT_TRUE(map->activeInHierarchy());

    press(Key::Escape);  // the map's Back
    EXPECT_FALSE(map->activeInHierarchy());
    EXPECT_TRUE(level.isPaused);
    EXPECT_TRUE(shown(level.pausePanel));
    EXPECT_EQ(focus(), "PausePanel/Panel/Levels");  // back where it was

    press(Key::Escape);  // Resume
    EXPECT_FALSE(level.isPaused);
}

TEST_F(GameplayKeysTest, NumberKeysThrowTheBombsWhoseButtonsShow) {
    LevelManager& level = start();
    const auto stock = [&level](int i) { return level.PattyBurgersValues[static_cast<std::size_t>(i)]; };
    press(Key::Digit1);
    EXPECT_FALSE(log.contains("No Patty left to throw."));  // no button, so nothing was pressed

    level.PattyPowerUp();
    level.MayyoPowerUp();
    level.MayyoPowerUp();
    script.run(rt, 1);
    press(Key::Digit1);
    EXPECT_EQ(stock(0), 0);
    EXPECT_FALSE(shown(level.PattyBurgerButtons[0]));
    press(Key::Digit1);
    EXPECT_FALSE(log.contains("No Patty left to throw."));

    press(Key::Escape);  // paused: the HUD is under the pause screen
    press(Key::Digit2);
    EXPECT_EQ(stock(1), 2);
    press(Key::Escape);
    press(Key::Digit3);  // no Burger in stock
    EXPECT_EQ(stock(2), 0);
    press(Key::Digit2);
    EXPECT_EQ(stock(1), 1);
    EXPECT_TRUE(shown(level.PattyBurgerButtons[1]));
}

// ---------------------------------------------------------------- a game controller

// The level with a virtual controller, its events read through the window as a player's are.
class GameplayPadTest : public GameplayKeysTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);  // the dummy window never has focus
        engine::WindowSettings settings;
        settings.allowInvisible = true;
        std::string error;
        window = engine::SdlWindow::open(settings, &error);
        if (!window) GTEST_SKIP() << "no dummy video driver: " << error;
        pad = std::make_unique<engine::SdlVirtualPad>();
        if (!pad->plugged()) GTEST_SKIP() << "no virtual controllers here: " << pad->error();
    }
    void TearDown() override {
        pad.reset();
        window.reset();
        unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
    }
    // Frames as the window runs them: its events into the input, then a step.
    void frames(int n) {
        engine::Input& input = engine::Input::of(rt);
        for (int i = 0; i < n; ++i) {
            window->pollEvents(input);
            input.beginFrame();
            rt.step();
        }
    }
    void tapButton(engine::SdlVirtualPad::Button b) {
        pad->setButton(b, true);
        frames(1);
        pad->setButton(b, false);
        frames(2);
    }

    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::SdlVirtualPad> pad;
};

TEST_F(GameplayPadTest, StartPausesTheDpadWalksAPressesAndTheStickAndXPlay) {
    using Button = engine::SdlVirtualPad::Button;
    LevelManager& level = start();
    frames(2);
    ASSERT_EQ(window->gamepads()->connected(), 1);

    float x = droneX();
    pad->setLeftStick(-1, 0);
    frames(15);
    pad->setLeftStick(0, 0);
    frames(1);
    EXPECT_NEAR(droneX() - x, -nebula::PlayerMoving::kKeySpeed * 15 / 60.0f, 1e-3f);

    level.PattyPowerUp();
    frames(1);
    tapButton(Button::X);
    EXPECT_EQ(level.PattyBurgersValues[0], 0);

    tapButton(Button::Start);
    ASSERT_TRUE(level.isPaused);
    tapButton(Button::DpadDown);  // the ring shows
    tapButton(Button::DpadDown);
    EXPECT_EQ(focus(), "PausePanel/Panel/Resume");
    tapButton(Button::A);
    EXPECT_FALSE(level.isPaused);

    tapButton(Button::B);  // Back pauses in play, as on a phone
    EXPECT_TRUE(level.isPaused);
    tapButton(Button::B);  // and resumes from the pause screen
    EXPECT_FALSE(level.isPaused);
}

TEST_F(GameplayPadTest, AHitRumblesThePadOnlyWithVibrationOn) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "vibration on" : "vibration off");
        rt.clear();
        engine::Vibrator::install(rt, std::make_shared<engine::SdlRumbleVibrator>());
        nebula::PlayerPreference::vibration(on ? 1 : 0);
        LevelManager& level = start();
        const std::size_t before = pad->rumbles().size();
        ASSERT_TRUE(level.player);
        level.player->GetDamage(1);  // unshielded: the drone is lost
        frames(2);
        EXPECT_EQ(pad->rumbles().size(), before + (on ? 1 : 0));
        if (on) {
            EXPECT_EQ(pad->rumbles().back().first, engine::SdlRumbleVibrator::kLowStrength);
            EXPECT_EQ(pad->rumbles().back().second, engine::SdlRumbleVibrator::kHighStrength);
        }
    }
}

}  // namespace
