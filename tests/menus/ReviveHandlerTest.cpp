#include <gtest/gtest.h>

#include <string>

#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "level/Player.h"
#include "menus/ReviveHandler.h"
#include "platform/engine/Log.h"
#include "tests/menus/MenusTestKit.h"

using leveltest::frameAfterStart;
using menutest::MenusKit;
using nebula::PlayerPreference;
using nebula::ReviveHandler;

namespace {

class ReviveHandlerTest : public menutest::MenusTest {
protected:
    // Plays level 1 until the drone is destroyed and the revive offer is up.
    static void loseTheDrone(MenusKit& run) {
        run.levelNo = 1;
        run.start();
        run.runToFrame(frameAfterStart(4));
        run.drone()->getComponent<nebula::Player>()->GetDamage(1);
        ASSERT_TRUE(run.hud.revivePanel->activeSelf());
        run.step();
        ASSERT_FALSE(run.drone());
    }
};

TEST_F(ReviveHandlerTest, PayingNeedsTheFullPrice) {
    struct Case {
        int coins;
        bool revived;
        int left;
    };
    for (const Case c : {Case{5000, true, 0}, Case{7300, true, 2300}, Case{4999, false, 4999}, Case{0, false, 0}}) {
        engine::LogCapture lines;
        MenusKit run;
        loseTheDrone(run);
        PlayerPreference::Coin(c.coins);
        MenusKit::click(run.reviveButton("ReviveCoins"));
        EXPECT_TRUE(lines.contains("OnPressReviveWithCoins"));
        EXPECT_EQ(PlayerPreference::Coin(), c.left) << c.coins;
        EXPECT_EQ(run.prefs().getInt(nebula::keys::kCoin.name, -1), c.left);
        EXPECT_EQ(static_cast<bool>(run.drone()), c.revived) << c.coins;
        EXPECT_EQ(run.hud.revivePanel->activeSelf(), !c.revived) << c.coins;
        EXPECT_EQ(run.screens.continueText->text, c.revived ? "CONTINUE?" : "NOT ENOUGH COINS? WATCH AD");
        if (c.revived) {
            EXPECT_TRUE(run.level().isShield);
            EXPECT_TRUE(run.hud.timeCounter->activeSelf());
        }
    }
}

TEST_F(ReviveHandlerTest, TheVideoReviveBringsTheDroneBackOnce) {
    loseTheDrone(kit);
    PlayerPreference::Coin(120);
    ASSERT_TRUE(ReviveHandler::instance);
    ReviveHandler::instance->OnPressReviveWithVideo();
    EXPECT_TRUE(log.contains("OnPressReviveWithVideo"));
    ASSERT_TRUE(kit.drone());
    EXPECT_FALSE(kit.hud.revivePanel->activeSelf());
    EXPECT_EQ(PlayerPreference::Coin(), 120);

    // A second report with no offer showing changes nothing.
    engine::SceneObject* drone = kit.drone();
    ReviveHandler::instance->OnPressReviveWithVideo();
    kit.step();
    EXPECT_EQ(kit.drone(), drone);
    EXPECT_FALSE(kit.hud.revivePanel->activeSelf());
}

TEST_F(ReviveHandlerTest, TheFirstScreenStaysTheInstanceUntilItsSceneGoes) {
    loseTheDrone(kit);
    engine::Ref<ReviveHandler> first = ReviveHandler::instance;
    ASSERT_TRUE(first == kit.screens.revive.get());
    auto& other = kit.rt.createObject("OtherRevive").addComponent<ReviveHandler>();
    EXPECT_TRUE(ReviveHandler::instance == first.get());
    EXPECT_FALSE(ReviveHandler::instance == &other);

    kit.rt.loadScene(2);
    kit.step();
    EXPECT_FALSE(ReviveHandler::instance);
    kit.hud.revivePanel->setActive(true);
    EXPECT_TRUE(ReviveHandler::instance == kit.screens.revive.get());
}

}  // namespace
