// What the level map and the briefing put on a 540 x 960 screen, in the menu and over the
// gameplay scene: their texts are there and no two labels overlap. With NEBULA_SCENE_SHOTS
// set to a folder, each moment is also saved there as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/backend/headless/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "tests/scenes/menu/MapTestKit.h"
#include "tests/scenes/PictureShots.h"

namespace {

using nebula::PlayerPreference;

class MapPicturesTest : public maptest::MapTest {
protected:
    engine::SceneRenderer renderer;

    std::vector<engine::DrawText> under_;

    std::vector<engine::DrawText> textsOnScreen() {
        std::vector<engine::DrawText> out;
        for (const auto& command : renderer.build(rt).commands)
            if (const auto* t = std::get_if<engine::DrawText>(&command)) out.push_back(*t);
        return out;
    }

    // Every label inside the screen and clear of every other label (with `focus`, only those
    // labels are checked, against all the others).
    void expectTidyTexts(const std::vector<engine::DrawText>& texts, const std::set<std::string>& focus) {
        constexpr float kSlack = 1;  // boxes that only touch are fine
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const engine::DrawText& a = texts[i];
            if (!focus.empty() && !focus.count(a.text)) continue;
            EXPECT_GE(a.x, -kSlack) << a.text;
            EXPECT_GE(a.y, -kSlack) << a.text;
            EXPECT_LE(a.x + a.width, 540 + kSlack) << a.text;
            EXPECT_LE(a.y + a.height, 960 + kSlack) << a.text;
            for (std::size_t k = focus.empty() ? i + 1 : 0; k < texts.size(); ++k) {
                if (k == i) continue;
                const engine::DrawText& b = texts[k];
                const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
                const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
                EXPECT_FALSE(w > kSlack && h > kSlack) << "\"" << a.text << "\" overlaps \"" << b.text << "\"";
            }
        }
    }

    void save(const std::string& name) { scenetest::saveShot(rt, renderer, name); }

    // The texts on screen are checked; with `over`, only those the newly opened screen adds
    // to what the last check saw (the screen below is covered or shaded).
    void check(const std::string& name, const std::vector<std::string>& expected, bool over = false,
               const std::set<std::string>& focus = {}) {
        SCOPED_TRACE(name);
        const auto all = textsOnScreen();
        std::vector<engine::DrawText> texts;
        for (const auto& t : all) {
            bool below = false;
            for (const auto& u : under_)
                below = below || (u.text == t.text && u.x == t.x && u.y == t.y && u.width == t.width);
            if (!over || !below) texts.push_back(t);
        }
        std::set<std::string> seen;
        for (const auto& t : all) seen.insert(t.text);
        for (const std::string& t : expected) EXPECT_TRUE(seen.count(t)) << t;
        expectTidyTexts(texts, focus);
        save(name);
        under_ = all;
    }

    // Some progress to show: levels cleared with their stars, stocks of each kind.
    void progress(int cleared) {
        setCleared(cleared);
        PlayerPreference::LoadData();
        for (int level = 0; level < cleared; ++level)
            PlayerPreference::allLevelsStars[static_cast<std::size_t>(level)] = 1 + level % 3;
        PlayerPreference::powerUps = {3, 1, 0};
        PlayerPreference::SaveData();
        PlayerPreference::Coin(2750);
        PlayerPreference::Gem(38);
    }
};

TEST_F(MapPicturesTest, TheMenusMapOnTwoPlanets) {
    progress(7);
    PlayerPreference::selectedDrone(4);
    loadMenu();
    openMap();
    rt.runSeconds(0.5);
    check("map-planet1", {"CINDER", "PLANET 1 OF 5", "BACK", "2750", "38", "8", "AMETHYA"});
    tap(at(*map, "Planets/Planet-2"));
    rt.runSeconds(0.5);
    check("map-planet3", {"GLACIA", "PLANET 3 OF 5", "21"});
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(MapPicturesTest, AMapNearTheEndOfAPlanet) {
    progress(19);
    loadMenu();
    openMap();
    rt.runSeconds(0.5);
    check("map-planet2-boss", {"AMETHYA", "20", "BOSS"});
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(MapPicturesTest, TheMenusBriefingForABossAndAnOrdinaryLevel) {
    progress(9);
    PlayerPreference::levelNo(9);
    loadMenu();
    menu->screenIndex = maptest::kBriefing;
    menu->SetScreens();
    rt.runFrames(2);
    check("briefing-boss",
          {"LEVEL 10", "KILL THE BOSS", "DOUBLE BULLETS", "SHIELD", "ELECTROCUTION", "3", "1", "PLAY", "BACK"});
    tap(at(*briefing, "Panel/Boost-0"));
    tap(at(*briefing, "Panel/Back"));
    tap(levelButton(*map, 8));
    check("briefing-taken", {"LEVEL 9", "MAKE THE MAXIMUM SCORE"}, true);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(MapPicturesTest, TheGameplayScenesMapAndBriefing) {
    progress(13);
    nebula::LevelManager& level = loadLevel(13);
    level.LevelWin_Failed(true);
    rt.runFrames(2);
    check("results-levels", {"LEVEL COMPLETE", "LEVELS", "NEXT"}, false,
          {"LEVELS"});  // the rest is the result screen's
    tap(at(*level.winlosePanel, "Panel/Levels"));
    rt.runSeconds(0.5);
    check("overlay-map", {"AMETHYA", "15"}, true);
    tap(levelButton(overlayMap(), 14));
    check("overlay-briefing", {"LEVEL 15", "KILL THE BOSS", "PLAY"}, true);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

}  // namespace
