// What the gameplay scene's screens put on screen: each shown screen draws its own texts.
// With NEBULA_SCENE_SHOTS set to a folder, each moment is also saved there as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <variant>

#include "level/AssistantDroneController.h"
#include "level/LevelManager.h"
#include "platform/backend/headless/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "scenes/GameScenes.h"
#include "tests/scenes/SceneTestKit.h"
#include "tests/scenes/PictureShots.h"

namespace {

using nebula::LevelManager;

// Drives the game's own scenes in a runtime and reads back the strings they draw. The first test
// starts level 4 afresh for each row of a table, brings up one state through LevelManager and
// looks for that row's texts; the second does the same for the home screen. The picture is saved
// after the texts are checked, and errors logged on the way fail the test at its end.
class ScenePicturesTest : public scenetest::SceneTest {
protected:
    engine::SceneRenderer renderer;

    std::set<std::string> textsOnScreen() { return scenetest::textsOnScreen(rt, renderer); }

    void save(const std::string& name) { scenetest::saveShot(rt, renderer, name); }
};

// texts lists strings that must be among those drawn; show gets the running level's manager and
// may do nothing, as in the hud row.
struct Moment {
    const char* name;
    std::function<void(LevelManager&)> show;
    std::vector<std::string> texts;
};

TEST_F(ScenePicturesTest, EachScreenDrawsItsTexts) {
    setTutorialDone(true);
    nebula::registerGameScenes(rt);
    const Moment moments[] = {
        {"hud", [](LevelManager&) {}, {"SCORE", "POWER", "WAVE"}},
        {"stocked",
         [](LevelManager& lm) {
             lm.ShieldPowerup();
             lm.PattyPowerUp();
             lm.MayyoPowerUp();
             lm.MayyoPowerUp();
             lm.burgerPowerUp();
             if (nebula::AssistantDroneController::instance) nebula::AssistantDroneController::instance->SpawnDrones();
         },
         {"1", "2"}},
        {"pause", [](LevelManager& lm) { lm.pausePanel->setActive(true); }, {"PAUSED", "VOLUME", "RESUME", "ON"}},
        {"revive", [](LevelManager& lm) { lm.revivePanel->setActive(true); }, {"REVIVE?", "WATCH VIDEO", "NO THANKS"}},
        {"results", [](LevelManager& lm) { lm.LevelWin_Failed(true); }, {"LEVEL COMPLETE", "NEXT", "HOME", "2x"}},
        {"offer", [](LevelManager& lm) { lm.offerPanel->setActive(true); }, {"SPECIAL OFFER", "YOUR COINS", "CLOSE"}},
        {"powers", [](LevelManager& lm) { lm.PowersPanel->setActive(true); }, {"POWER-UPS"}},
        {"tutorial", [](LevelManager& lm) { lm.TutorialPanel->setActive(true); }, {"HOW TO FLY", "PRACTICE WAVE"}},
        {"letsplay", [](LevelManager& lm) { lm.LetsPlayPanel->setActive(true); }, {"WELL FLOWN!", "LET'S PLAY"}},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        // Panels opened for the previous moment could still be drawing their texts, so each moment
        // starts from a cleared runtime.
        rt.clear();
        ASSERT_TRUE(nebula::startLevelDirectly(rt, 4));
        rt.runSeconds(4);  // the first banner is up
        m.show(*LevelManager::instance);
        rt.runFrames(2);
        const auto texts = textsOnScreen();
        // The lookup allows other texts on screen, and how often one is drawn is not seen.
        for (const std::string& t : m.texts) EXPECT_TRUE(texts.count(t)) << t;
        save(m.name);
    }
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(ScenePicturesTest, TheHomeScreenShowsTheBalancesAndPlay) {
    setTutorialDone(true);
    // Set before loadScene, so the home scene finds it from its first frame.
    rt.prefs().setInt(nebula::keys::kFirstTime.name, 1);
    nebula::registerGameScenes(rt);
    rt.loadScene(1);
    rt.runFrames(2);
    const auto texts = textsOnScreen();
    // Whole strings are matched, so "10" needs a text of its own and is not met by "100".
    for (const char* t : {"NEBULA DRONES", "PLAY", "HANGAR", "STORE", "DAILY", "100", "10"})
        EXPECT_TRUE(texts.count(t)) << t;
    save("home");
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

}  // namespace
