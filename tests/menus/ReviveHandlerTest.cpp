/*
 * Checks the revive offer shown when the drone is lost: paying with coins, reviving by video, and
 * what happens to the offer when the level ends or its scene is replaced. Most tests first play
 * level 1 until a hit destroys the drone, then set the coin balance and take the offer through a
 * button click, the handler or the level. The outcome is read from the drone's presence, the panel
 * and the balance, so a refused revive must leave all three as they were.
 */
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
        // Static, with the kit passed in, so that tests which build a new kit for each case can
        // use it too. A failed ASSERT in here only returns from this helper; the calling test goes
        // on.
        run.levelNo = 1;
        run.start();
        run.runToFrame(frameAfterStart(4));
        run.drone()->getComponent<nebula::Player>()->GetDamage(1);
        ASSERT_TRUE(run.hud.revivePanel->activeSelf());
        // The drone still has to be cleared away after the hit. Waiting a step lets the tests take
        // a drone found later as a revived one.
        run.step();
        ASSERT_FALSE(run.drone());
    }
};

TEST_F(ReviveHandlerTest, PayingNeedsTheFullPrice) {
    // A revive costs 5000 coins: 5000 leaves 0 and 7300 leaves 2300, while 4999 is one short and
    // stays untouched.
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
        // The balance is also read from the store itself, so a price taken only in memory would
        // not pass; -1 would mean that the key was never written.
        EXPECT_EQ(run.prefs().getInt(nebula::keys::kCoin.name, -1), c.left);
        EXPECT_EQ(static_cast<bool>(run.drone()), c.revived) << c.coins;
        EXPECT_EQ(run.hud.revivePanel->activeSelf(), !c.revived) << c.coins;
        EXPECT_EQ(run.screens.continueText->text, c.revived ? "CONTINUE?" : "NOT ENOUGH COINS? WATCH AD");
        if (c.revived) {
            // A revived drone comes back shielded, with the time counter showing.
            EXPECT_TRUE(run.level().isShield);
            EXPECT_TRUE(run.hud.timeCounter->activeSelf());
        }
    }
}

TEST_F(ReviveHandlerTest, TheVideoReviveBringsTheDroneBackOnce) {
    loseTheDrone(kit);
    // 120 coins would not pay for a revive, and the same 120 afterwards shows that the video way
    // charges nothing.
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
    // Comparing the pointers shows that the drone was neither replaced nor joined by a second one.
    EXPECT_EQ(kit.drone(), drone);
    EXPECT_FALSE(kit.hud.revivePanel->activeSelf());
}

// The drone is lost while the last wave is up, and a bullet it fired before it went brings
// the last enemy down: the level is won with the offer still showing. The end closes the
// offer and no way of taking it brings a drone back or costs a coin.
TEST_F(ReviveHandlerTest, TheLevelsEndClosesTheOfferAndNoReviveIsTakenAfterIt) {
    enum class Way { Coins, Video, Respawn };
    struct Case {
        const char* what;
        Way way;
        bool afterTheResult;  // tried on the result screen rather than during the take-off
    };
    const Case cases[] = {
        {"coins during the take-off", Way::Coins, false},
        {"a video during the take-off", Way::Video, false},
        {"a respawn during the take-off", Way::Respawn, false},
        {"coins on the result screen", Way::Coins, true},
        {"a respawn on the result screen", Way::Respawn, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture quiet;
        MenusKit run;
        run.levelNo = 1;  // four waves
        run.start();
        run.runToFrame(frameAfterStart(5.5));
        // Three of the four waves are cleared with the drone alive, so the hit below falls in the
        // last wave, and finishing that wave wins the level while the offer is up.
        for (int wave = 1; wave <= 3; ++wave) {
            ASSERT_TRUE(run.finishWave());
            run.step();
        }
        run.drone()->getComponent<nebula::Player>()->GetDamage(1);
        ASSERT_TRUE(run.hud.revivePanel->activeSelf()) << c.what;
        run.step();
        ASSERT_TRUE(run.finishWave());  // the bullet in flight finds the last enemy
        run.step();
        EXPECT_FALSE(run.hud.revivePanel->activeSelf()) << c.what;
        // The wait carries the run past the take-off to the result screen; without it the revive
        // is tried while the take-off is still going on.
        if (c.afterTheResult) run.runToFrame(run.frame() + 301);

        // 6000 is more than the price of 5000, so a refusal cannot be put down to a lack of coins.
        PlayerPreference::Coin(6000);
        switch (c.way) {
            case Way::Coins:
                run.hud.revivePanel->setActive(true);  // even were the offer still up
                MenusKit::click(run.reviveButton("ReviveCoins"));
                break;
            case Way::Video:
                ReviveHandler::instance->OnPressReviveWithVideo();
                break;
            case Way::Respawn:
                run.level().RespawnDrone();
                break;
        }
        EXPECT_FALSE(run.drone()) << c.what;
        EXPECT_EQ(PlayerPreference::Coin(), 6000) << c.what;
        EXPECT_FALSE(run.hud.revivePanel->activeSelf()) << c.what;

        // The attempt must not disturb the ending either: the level still reaches its result and
        // counts as won.
        run.runToFrame(run.frame() + 301);
        EXPECT_TRUE(run.hud.winlosePanel->activeSelf()) << c.what;
        EXPECT_TRUE(run.gm->levelWin) << c.what;
        EXPECT_FALSE(run.drone()) << c.what;
        EXPECT_FALSE(run.hud.revivePanel->activeSelf()) << c.what;
    }
}

TEST_F(ReviveHandlerTest, TheFirstScreenStaysTheInstanceUntilItsSceneGoes) {
    loseTheDrone(kit);
    engine::Ref<ReviveHandler> first = ReviveHandler::instance;
    ASSERT_TRUE(first == kit.screens.revive.get());
    // This second handler is active from the start but must not take the instance over from the
    // first.
    auto& other = kit.rt.createObject("OtherRevive").addComponent<ReviveHandler>();
    EXPECT_TRUE(ReviveHandler::instance == first.get());
    EXPECT_FALSE(ReviveHandler::instance == &other);

    kit.rt.loadScene(2);
    kit.step();
    // The new scene's handler registers only once its panel is shown, so the instance stays empty
    // between the load and the setActive below.
    EXPECT_FALSE(ReviveHandler::instance);
    kit.hud.revivePanel->setActive(true);
    EXPECT_TRUE(ReviveHandler::instance == kit.screens.revive.get());
}

}  // namespace
