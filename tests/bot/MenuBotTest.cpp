// The menu bot on the real menu scene: it reaches the map by a tap on Play, and a button
// renamed under it is a failure that names the path it wanted, not a screen skipped.
#include <gtest/gtest.h>

#include <string>

#include "bot/MenuBot.h"
#include "core/PrefsKeys.h"
#include "platform/input/Input.h"
#include "scenes/GameScenes.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

class MenuBotTest : public scenetest::SceneTest {
protected:
    void openMenu() {
        setReturningPlayer();
        nebula::registerGameScenes(rt);
        rt.loadScene(1);
        frames(1);
    }
    // The app's order: the bot, then the input's frame, then the step.
    void frames(int count, nebula::MenuBot* bot = nullptr) {
        for (int i = 0; i < count; ++i) {
            if (bot) bot->update();
            engine::Input::of(rt).beginFrame();
            rt.step(kFrame);
        }
    }
    engine::SceneObject* homeChild(const std::string& name) {
        engine::SceneObject* canvas = rt.find("MainCanvas");
        engine::SceneObject* screens = canvas ? canvas->findChild("Screens") : nullptr;
        engine::SceneObject* home = screens ? screens->findChild("Home") : nullptr;
        return home ? home->findChild(name) : nullptr;
    }
    bool mapShown() {
        engine::SceneObject* canvas = rt.find("MainCanvas");
        engine::SceneObject* screens = canvas ? canvas->findChild("Screens") : nullptr;
        engine::SceneObject* map = screens ? screens->findChild("Map") : nullptr;
        return map && map->activeInHierarchy();
    }
};

TEST_F(MenuBotTest, FromHomeItTapsPlayAndReachesTheMap) {
    openMenu();
    nebula::MenuBot::Settings settings;
    nebula::MenuBot bot(rt, settings);
    for (int second = 0; second < 20 && !mapShown(); ++second) frames(60, &bot);
    EXPECT_TRUE(mapShown()) << errors();
    EXPECT_FALSE(bot.failed()) << bot.problem();
    EXPECT_GT(bot.taps(), 0);
}

TEST_F(MenuBotTest, ARenamedButtonItNeedsFailsTheRunAndNamesThePath) {
    openMenu();
    engine::SceneObject* play = homeChild("PlayButton");
    ASSERT_NE(play, nullptr);
    play->name = "StartButton";
    nebula::MenuBot::Settings settings;
    settings.missAfter = 2;
    nebula::MenuBot bot(rt, settings);
    for (int second = 0; second < 20 && !bot.failed(); ++second) frames(60, &bot);
    ASSERT_TRUE(bot.failed());
    EXPECT_NE(bot.problem().find("Screens/Home/PlayButton"), std::string::npos) << bot.problem();
    EXPECT_FALSE(mapShown());
}

}  // namespace
