// The main menu walked with keys, as a player without a touch screen would: the ring starts
// on Play, the arrows go to the nearest button each way, Enter presses, a panel takes the
// focus and Escape closes it, the profile's name field keeps its keys, and the level map's
// levels scroll into view as the focus walks down the path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bot/UiInspector.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "menus/MainMenuManager.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiNavigator.h"
#include "scenes/GameScenes.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

using engine::Key;

class MenuKeysTest : public scenetest::SceneTest {
protected:
    engine::ScriptedInput script{engine::Input::of(rt)};

    // The menu as a returning player sees it: consent given, the story seen, today's reward taken.
    void openMenu(int levelsCleared = 0) {
        setReturningPlayer();
        rt.prefs().setInt(nebula::keys::kLevelCleared.name, levelsCleared);
        rt.prefs().setInt(nebula::keys::kLevelNo.name, levelsCleared);
        nebula::registerGameScenes(rt);
        rt.loadScene(1);
        script.run(rt, 2);
    }
    engine::UiNavigator& nav() { return engine::UiNavigator::ensure(rt); }
    // A key pressed in one frame; the next frame shows what it did.
    void press(Key key) {
        script.key(script.frame(), key);
        script.run(rt, 2);
    }
    std::string focus() {
        engine::Selectable* s = nav().focused();
        return s ? nebula::UiInspector::pathOf(s->object()) : "none";
    }
    // The element at a path from the main canvas.
    engine::SceneObject* at(const std::string& path) {
        engine::SceneObject* o = rt.find("MainCanvas");
        for (std::size_t from = 0; o;) {
            const std::size_t slash = path.find('/', from);
            o = o->findChild(path.substr(from, slash - from));
            if (slash == std::string::npos) break;
            from = slash + 1;
        }
        return o;
    }
    void focusOn(const std::string& path) {
        engine::SceneObject* o = at(path);
        ASSERT_NE(o, nullptr) << path;
        nav().setFocus(o->getComponent<engine::Selectable>());
        script.run(rt, 1);
        ASSERT_EQ(focus(), path);
    }
};

TEST_F(MenuKeysTest, TheHomeScreenIsWalkedFromPlayToItsNeighbours) {
    openMenu();
    EXPECT_FALSE(nav().ringShown());
    press(Key::Down);
    EXPECT_TRUE(nav().ringShown());
    EXPECT_EQ(focus(), "Screens/Home/PlayButton");  // nearest the middle of the screen

    struct Step {
        const char* from;
        Key key;
        const char* to;
    };
    const Step steps[] = {
        {"Screens/Home/PlayButton", Key::Down, "Screens/Home/StoreButton"},
        {"Screens/Home/PlayButton", Key::Up, "Screens/Home/CoinsPill/Plus"},
        {"Screens/Home/StoreButton", Key::Left, "Screens/Home/HangarButton"},
        {"Screens/Home/HangarButton", Key::Left, "Screens/Home/HangarButton"},  // the edge
        {"Screens/Home/StoreButton", Key::Right, "Screens/Home/DailyButton"},
        {"Screens/Home/StoreButton", Key::Up, "Screens/Home/PlayButton"},
        {"Screens/Home/HangarButton", Key::Down, "Screens/Home/Offer500Coins"},
        {"Screens/Home/Offer500Coins", Key::Right, "Screens/Home/Offer5Gems"},
        {"Screens/Home/Offer500Coins", Key::Down, "Screens/Home/Offer500Coins"},
        {"Screens/Home/ProfileButton", Key::Right, "Screens/Home/CoinsPill/Plus"},
        {"Screens/Home/GemsPill/Plus", Key::Left, "Screens/Home/CoinsPill/Plus"},
        {"Screens/Home/GemsPill/Plus", Key::Up, "Screens/Home/GemsPill/Plus"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.from) + " " + engine::keyName(s.key));
        focusOn(s.from);
        press(s.key);
        EXPECT_EQ(focus(), s.to);
    }
}

TEST_F(MenuKeysTest, APanelOpenedWithEnterTakesTheFocusAndEscapeGivesItBack) {
    openMenu();
    press(Key::Enter);
    focusOn("Screens/Home/Offer500Coins");
    press(Key::Enter);
    engine::SceneObject* panel = at("Panels/FreeCoinsPanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy());
    EXPECT_EQ(focus(), "Panels/FreeCoinsPanel/Panel/CoinsCollect");
    press(Key::Left);  // nothing of the home screen is reachable under it
    EXPECT_EQ(focus().rfind("Panels/FreeCoinsPanel/", 0), 0u) << focus();

    press(Key::Escape);  // its LATER button
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(focus(), "Screens/Home/Offer500Coins");
    press(Key::Escape);  // the home screen has no way back: nothing happens
    EXPECT_TRUE(at("Screens/Home")->activeInHierarchy());
}

TEST_F(MenuKeysTest, TheProfilesNameFieldKeepsItsKeysWhileTyping) {
    openMenu();
    press(Key::Enter);
    focusOn("Screens/Home/ProfileButton");
    press(Key::Enter);
    ASSERT_TRUE(at("Panels/ProfilePanel")->activeInHierarchy());
    focusOn("Panels/ProfilePanel/Panel/NameField/Field");
    auto* field = at("Panels/ProfilePanel/Panel/NameField/Field")->getComponent<engine::TextField>();
    press(Key::Enter);
    ASSERT_TRUE(field->focused());

    script.text(script.frame(), "Nova");
    script.key(script.frame(), Key::Down);
    script.key(script.frame(), Key::Escape);
    script.run(rt, 2);
    EXPECT_EQ(field->text(), "Nova");
    EXPECT_TRUE(field->focused());
    EXPECT_TRUE(at("Panels/ProfilePanel")->activeInHierarchy());  // Escape was the field's, not the panel's
    EXPECT_EQ(focus(), "Panels/ProfilePanel/Panel/NameField/Field");

    press(Key::Enter);  // submits
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(rt.prefs().getString(nebula::keys::kPlayerName.name, ""), "Nova");
    press(Key::Escape);
    EXPECT_FALSE(at("Panels/ProfilePanel")->activeInHierarchy());
    EXPECT_EQ(focus(), "Screens/Home/ProfileButton");
}

TEST_F(MenuKeysTest, PlayLeadsToTheMapWhoseBackAndLevelsTheKeysReach) {
    openMenu(9);  // planet 1's ten levels open, the boss level the next to play
    press(Key::Enter);
    press(Key::Enter);  // Play: the loading screen, then the map
    EXPECT_EQ(nebula::MainMenuManager::instance->screenIndex, 1);
    rt.runSeconds(nebula::MainMenuManager::kLoadingSeconds + 0.5);
    script.run(rt, 1);
    ASSERT_TRUE(at("Screens/Map")->activeInHierarchy());
    const std::string level = "Screens/Map/Scroll View-0/Viewport/Content/Level-";
    EXPECT_EQ(focus(), level + "9");  // the map scrolled to the level to play

    const engine::Rect viewport =
        at("Screens/Map/Scroll View-0/Viewport")->getComponent<engine::RectTransform>()->screenRect();
    for (int k = 8; k >= 0; --k) {
        SCOPED_TRACE(k);
        press(Key::Down);
        ASSERT_EQ(focus(), level + std::to_string(k));
        const engine::Rect r =
            at(level.substr(0) + std::to_string(k))->getComponent<engine::RectTransform>()->screenRect();
        EXPECT_GE(r.yMin(), viewport.yMin() - 0.5f);
        EXPECT_LE(r.yMax(), viewport.yMax() + 0.5f);
    }
    press(Key::Down);
    EXPECT_EQ(focus().rfind("Screens/Map/Planets/Planet-", 0), 0u) << focus();

    press(Key::Escape);  // the map's Back: home again
    EXPECT_EQ(nebula::MainMenuManager::instance->screenIndex, 0);
    EXPECT_TRUE(at("Screens/Home")->activeInHierarchy());
    EXPECT_EQ(focus(), "Screens/Home/PlayButton");  // where the keys left it
}

}  // namespace
