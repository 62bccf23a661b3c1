// The level buttons of the map, as the main menu shows them: each level's state from the
// saved progress, the boss previews, the stars, the selected drone, a tap that opens the
// briefing, and buttons whose scene data is broken.
#include <gtest/gtest.h>

#include <string>

#include "core/LevelNumbers.h"
#include "level/Wave.h"
#include "menus/DroneFlyAnimation.h"
#include "scenes/gameplay/LevelTemplates.h"
#include "tests/scenes/menu/MapTestKit.h"

namespace {

using nebula::LevelSelection;
using nebula::PlayerPreference;

// Checks level buttons in two settings: in the real menu map, and alone with hand-made scene data.
// In the menu, progress is saved before loading, the map is opened, and a planet is shown before
// its buttons are read, since they start when first shown. A button takes its level from its
// object's name, compares it with the progress, switches on the matching status child and sets
// whether it can be tapped. The second fixture builds single buttons with make() and reads the
// outcome at once, with no game manager unless the test creates one.
class LevelSelectionTest : public maptest::MapTest {
protected:
    engine::SceneObject* button(int level) { return levelButton(*map, level); }
    // Fails hard if the button or its component is missing, so it is meant for levels known to be
    // on the map.
    LevelSelection& selection(int level) { return *button(level)->getComponent<LevelSelection>(); }
    // Shows the planet of `level` (its buttons start the first time they are shown).
    void showPlanetOf(int level) {
        mapHandler().OnClickPlanet(level / 10);
        // The frame lets buttons that have just become visible for the first time start.
        rt.step();
    }
    // A status value is also the index of the child that shows it, so the order of a button's
    // children has to match the enumeration.
    bool marker(int level, LevelSelection::Status s) { return button(level)->child(s)->activeSelf(); }
    engine::SceneObject* preview(int level) { return button(level)->findChild("BossPreview"); }
};

TEST_F(LevelSelectionTest, EachLevelShowsWhetherItIsClearedCurrentLockedOrABoss) {
    // With 0, the first level is the current one and nothing is cleared. With 12, levels 0 to 11
    // are cleared, 12 is current and the later ones are locked.
    for (const int cleared : {0, 12, 17}) {
        SCOPED_TRACE("levelCleared " + std::to_string(cleared));
        rt.clear();
        setCleared(cleared);
        loadMenu();
        openMap();
        for (int planet = 0; planet < nebula::kPlanetCount; ++planet) {
            showPlanetOf(planet * 10);
            for (int level = planet * 10; level < planet * 10 + 10; ++level) {
                SCOPED_TRACE("level " + std::to_string(level));
                const bool boss = nebula::isBossLevel(level);
                EXPECT_EQ(selection(level).bossLevel, boss);
                EXPECT_EQ(selection(level).levelNo, level);
                // The four checks together demand exactly one marker: a boss level shows its boss
                // marker whatever the progress, and any other level shows cleared, current or
                // locked.
                EXPECT_EQ(marker(level, LevelSelection::kBoss), boss);
                EXPECT_EQ(marker(level, LevelSelection::kCleared), !boss && level < cleared);
                EXPECT_EQ(marker(level, LevelSelection::kCurrent), !boss && level == cleared);
                EXPECT_EQ(marker(level, LevelSelection::kLocked), !boss && level > cleared);
                // Boss levels follow this rule too, although their marker does not tell whether
                // they are open.
                EXPECT_EQ(button(level)->getComponent<engine::Button>()->interactable, level <= cleared);
                auto* number = button(level)->child(LevelSelection::kNumber)->getComponent<engine::Text>();
                EXPECT_EQ(number->text, std::to_string(level + 1));
                EXPECT_EQ(number->fontSize, LevelSelection::kNumberFontSize);
            }
        }
        EXPECT_EQ(log.errorCount(), 0) << errors();
    }
}

TEST_F(LevelSelectionTest, ABossLevelOpensOnceTheLevelsBeforeItAreCleared) {
    // Level 9 needs the nine levels 0 to 8 cleared: 9 opens it, 8 is one short, and with 10 it is
    // itself cleared and stays open.
    for (const auto& [cleared, open] : {std::pair{9, true}, std::pair{8, false}, std::pair{10, true}}) {
        rt.clear();
        setCleared(cleared);
        loadMenu();
        openMap();
        EXPECT_EQ(button(9)->getComponent<engine::Button>()->interactable, open) << "levelCleared " << cleared;
        EXPECT_TRUE(marker(9, LevelSelection::kBoss));
        ASSERT_NE(preview(9), nullptr);
        // Level 9 belongs to planet 9 / 10 = 0, so it shows the first boss, even in the case where
        // it is still locked.
        EXPECT_EQ(preview(9)->getComponent<engine::Image>()->sprite, nebula::GameManager::instance->bossSet[0]);
    }
}

TEST_F(LevelSelectionTest, EveryBossLevelPreviewsThePlanetsBossThatItsWaveWears) {
    setCleared(nebula::kLevelCount);
    loadMenu();
    openMap();
    const auto& bosses = nebula::GameManager::instance->bossSet;
    ASSERT_EQ(bosses.size(), static_cast<std::size_t>(nebula::kPlanetCount));
    const engine::Template bossWave = nebula::levelTemplates().waves.boss;
    int previews = 0;
    for (int level = 0; level < nebula::kLevelCount; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        showPlanetOf(level);
        if (!nebula::isBossLevel(level)) {
            EXPECT_EQ(preview(level), nullptr);
            continue;
        }
        ++previews;
        engine::SceneObject* shown = preview(level);
        ASSERT_NE(shown, nullptr);
        const engine::SpritePtr picture = shown->getComponent<engine::Image>()->sprite;
        // Both boss levels of a planet share one picture, since the index is the planet: any boss
        // level from 20 to 29 shows bosses[2].
        EXPECT_EQ(picture, bosses[static_cast<std::size_t>(level / 10)]);
        EXPECT_NE(shown->getComponent<nebula::DroneFlyAnimation>(), nullptr);  // it bobs
        if (level % 10 == 9) {
            // The tenth level's boss wave wears its planet's boss: the very picture shown here.
            PlayerPreference::levelNo(level);
            // The saved level number is set just before this, because the new wave picks its boss
            // from it.
            engine::SceneObject* wave = rt.instantiate(bossWave);
            ASSERT_NE(wave, nullptr);
            EXPECT_EQ(wave->getComponent<nebula::Wave>()->enemySelectedSprite, picture);
            // Removed at once, with a frame to complete it, so the waves do not pile up in the
            // menu scene during the loop.
            rt.destroy(wave);
            rt.step();
        }
    }
    // Guards against a loop that met no boss level and so checked nothing. Five planets with two
    // each make ten.
    EXPECT_EQ(previews, 10);
}

TEST_F(LevelSelectionTest, ClearedLevelsShowTheirSavedStars) {
    setCleared(5);
    // The stars are edited in the static array between a load and a save, so the array starts from
    // the stored progress and the menu can read the result from the store.
    PlayerPreference::LoadData();
    // Level 5 has two stars here although it is only the current level, so hiding them must follow
    // from the progress and not from an empty record.
    const int stars[] = {3, 2, 1, 0, 3, 2};
    for (int level = 0; level < 6; ++level)
        PlayerPreference::allLevelsStars[static_cast<std::size_t>(level)] = stars[level];
    PlayerPreference::SaveData();
    loadMenu();
    openMap();
    for (int level = 0; level < 7; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const LevelSelection& s = selection(level);
        ASSERT_TRUE(s.stars);
        EXPECT_EQ(s.stars->activeSelf(), level < 5);  // the current and locked levels have none yet
        ASSERT_EQ(s.starsFill.size(), 3u);
        // Also keeps the loop below from reading stars[6], which is past the end of the six
        // entries.
        if (level >= 5) continue;
        // Stars fill from the left: a level with 2 has stars 0 and 1 filled and star 2 empty.
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(s.starsFill[static_cast<std::size_t>(k)]->child(0)->activeSelf(), k < stars[level]);
    }
}

TEST_F(LevelSelectionTest, TheLevelToPlayShowsTheSelectedDrone) {
    setCleared(3);
    rt.prefs().setInt(nebula::keys::at(nebula::keys::kPurchasedDroneRow, 7), 1);  // only an owned drone stays selected
    PlayerPreference::selectedDrone(7);
    loadMenu();
    openMap();
    const LevelSelection& current = selection(3);
    ASSERT_TRUE(current.image);
    // The drone picture has to be visible in the scene, which also needs every parent above it to
    // be active.
    EXPECT_TRUE(current.image->object().activeInHierarchy());
    EXPECT_EQ(current.image->sprite, nebula::GameAssets::of(rt).sprite("drone_7"));
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(LevelSelectionTest, ATapOnAnOpenLevelChoosesItAndOpensTheBriefing) {
    setCleared(12);
    // A known starting value, so the locked tap can be seen to leave it at 0 and the open one to
    // change it to 11.
    PlayerPreference::levelNo(0);
    loadMenu();
    openMap();
    tap(button(13));  // locked: nothing happens
    EXPECT_EQ(PlayerPreference::levelNo(), 0);
    EXPECT_EQ(menu->screenIndex, maptest::kMap);

    // Level 11 is already cleared, so this also shows that a cleared level can be chosen again.
    tap(button(11));
    EXPECT_EQ(PlayerPreference::levelNo(), 11);
    EXPECT_EQ(menu->screenIndex, maptest::kBriefing);
    EXPECT_TRUE(shown(briefing));
    EXPECT_FALSE(shown(map));
    // Titles count from 1, so level 11 is announced as 12.
    EXPECT_EQ(textOf(at(*briefing, "Panel/Title")), "LEVEL 12");
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// ---------------------------------------------------------------- bare buttons

class LevelButtonDataTest : public scenetest::SceneTest {
protected:
    // A level button as scene data might make it: `children` status children, each hidden.
    engine::SceneObject& make(const std::string& name, int children, bool boss = false) {
        // The button is assembled between beginBuild and endBuild because it reads its boss flag
        // and its children when it starts. Started any earlier, it would find the children
        // missing.
        rt.beginBuild();
        auto& o = rt.createObject(name);
        o.addComponent<engine::RectTransform>();
        o.addComponent<engine::Button>();
        auto& sel = o.addComponent<LevelSelection>();
        sel.bossLevel = boss;
        for (int i = 0; i < children; ++i) {
            auto& child = rt.createObject("Child" + std::to_string(i), &o);
            child.addComponent<engine::RectTransform>();
            // A placeholder that no level number matches, so a test can tell whether the button
            // wrote to it.
            if (i == LevelSelection::kNumber) child.addComponent<engine::Text>().text = "?";
            child.setActive(false);
        }
        // The button has started by the time make() returns, so callers can check the log and the
        // children without running a frame.
        rt.endBuild();
        return o;
    }
};

TEST_F(LevelButtonDataTest, ANameOrAHierarchyThatDoesNotFitIsReportedAndLeavesTheButtonAlone) {
    struct Case {
        const char* name;
        int children;
        const char* line;
    };
    // The name must be "Level-" followed by a whole number and nothing else, so "Level-3 (1)" is
    // refused although it begins with a valid one. "Level--1" does hold a number, -1, and is
    // therefore reported as out of range. The last case has a good name but two children too few.
    const Case cases[] = {
        {"Level-x", 6, "Level button name Level-x does not name a level (Level-0 to Level-49)."},
        {"Level-3 (1)", 6, "Level button name Level-3 (1) does not name a level (Level-0 to Level-49)."},
        {"Level-", 6, "Level button name Level- does not name a level (Level-0 to Level-49)."},
        {"Level-60", 6, "Level button Level-60 names a level outside 0 to 49."},
        {"Level--1", 6, "Level button Level--1 names a level outside 0 to 49."},
        {"Level-7", 4, "Level button Level-7 has 4 children; it needs its six status children."},
    };
    // No case names level 2, so a tap that wrongly chose a level would change this value.
    PlayerPreference::levelNo(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        engine::SceneObject& o = make(c.name, c.children);
        EXPECT_EQ(log.count(c.line), 1) << errors();
        EXPECT_EQ(log.errorCount(), 1) << errors();
        for (int i = 0; i < o.childCount(); ++i) EXPECT_FALSE(o.child(i)->activeSelf()) << i;
        // The case with too few children may not have a number label, so its presence is checked
        // before it is read.
        if (o.childCount() > LevelSelection::kNumber) {
            EXPECT_EQ(o.child(LevelSelection::kNumber)->getComponent<engine::Text>()->text, "?");
        }
        // A tap on it chooses nothing.
        o.getComponent<engine::Button>()->click();
        EXPECT_EQ(PlayerPreference::levelNo(), 2);
    }
}

TEST_F(LevelButtonDataTest, ABossPreviewByDefaultSitsAboveAtTwiceItsPictureSizeAndBobsAHundredUnits) {
    // The boss pictures come from the game manager, and the button looks for them when it starts,
    // so the manager has to exist before make().
    ASSERT_TRUE(nebula::ensureGameManager(rt));
    // Level 14 lies on planet 14 / 10 = 1, which is why the second boss is expected below.
    engine::SceneObject& o = make("Level-14", 6, true);
    engine::SceneObject* boss = o.findChild("BossPreview");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(o.child(6), boss);  // after the six status children
    auto* rect = boss->getComponent<engine::RectTransform>();
    EXPECT_EQ(rect->anchoredPosition, (engine::Vec2{0, 120}));
    EXPECT_EQ(boss->transform().localScale(), (engine::Vec3{2, 2, 1}));
    auto* picture = boss->getComponent<engine::Image>();
    EXPECT_EQ(picture->sprite, nebula::GameManager::instance->bossSet[1]);
    // Converts pixels to screen units at 100 units for each world unit. A picture 200 pixels wide
    // with 50 pixels per unit gets k = 2 and a width of 400; at 100 pixels per unit the size
    // equals the pixel size. The scale of 2 is applied on top of this.
    const float k = 100.0f / picture->sprite->pixelsPerUnit;
    EXPECT_EQ(rect->sizeDelta, (engine::Vec2{static_cast<float>(picture->sprite->width) * k,
                                             static_cast<float>(picture->sprite->height) * k}));
    auto* bob = boss->getComponent<nebula::DroneFlyAnimation>();
    ASSERT_NE(bob, nullptr);
    EXPECT_EQ(bob->distance, 100.0f);
    EXPECT_EQ(bob->duration, 1.0f);
    EXPECT_TRUE(o.child(LevelSelection::kBoss)->activeSelf());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(LevelButtonDataTest, WithoutAGameManagerABossLevelShowsNoPreviewAndSaysSo) {
    // No manager is created in this test. The name counts from 0 and the message from 1, so
    // Level-4 is reported as level 5.
    engine::SceneObject& o = make("Level-4", 6, true);
    EXPECT_EQ(o.findChild("BossPreview"), nullptr);
    EXPECT_EQ(log.count("No game manager: level 5 shows no boss."), 1);
    EXPECT_TRUE(o.child(LevelSelection::kBoss)->activeSelf());  // the rest of the button still works
}

}  // namespace
