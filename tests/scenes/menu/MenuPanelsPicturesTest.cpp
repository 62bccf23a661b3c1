// What scene 1's profile, loading, free-currency and gems panels put on screen: each shown
// panel draws its own texts. With NEBULA_SCENE_SHOTS set to a folder, each is also saved
// there as a PNG to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "core/PrefsKeys.h"
#include "menus/FreeCoinsPanel.h"
#include "platform/backend/headless/OffscreenRenderer.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/menu/MenuDrones.h"
#include "scenes/menu/MenuOverlays.h"
#include "scenes/menu/ProfilePanel.h"
#include "scenes/shared/UiKit.h"
#include "tests/scenes/SceneTestKit.h"
#include "tests/scenes/PictureShots.h"

namespace {

// Builds one menu panel at a time on a fresh canvas, runs frames, and compares the texts the
// renderer drew with a table of expected ones before saving a picture. The table's functions fill
// the panels, setting saved values or switching texts and buttons by hand where the menu would. A
// second test flies three drones to their places and takes two pictures on the way, with the error
// log as its check. Both tests share the fixture's renderer and runtime.
class MenuPanelsPicturesTest : public scenetest::SceneTest {
protected:
    engine::SceneRenderer renderer;

    // Makes the camera as well as the canvas, because the runtime is cleared before each panel and
    // would have neither. The sky becomes a child of the canvas before a panel is built there.
    engine::SceneObject& canvas() {
        addCamera();
        auto& o = rt.createObject("Canvas");
        o.addComponent<engine::Canvas>();
        o.addComponent<engine::RectTransform>().stretch();
        // The home screen would be behind the panels.
        auto& sky = rt.createObject("Sky", &o);
        sky.addComponent<engine::RectTransform>().stretch();
        nebula::ui::image(sky, "background_0", engine::Color{0.8f, 0.8f, 0.9f, 1});
        return o;
    }

    std::set<std::string> textsOnScreen() { return scenetest::textsOnScreen(rt, renderer); }

    void save(const std::string& name) { scenetest::saveShot(rt, renderer, name); }
};

// The name labels a failure and also names the picture. The texts are the ones that must appear;
// further texts on the screen do not fail the test.
struct Shot {
    const char* name;
    std::function<void(engine::Runtime&, engine::SceneObject& canvas)> show;
    std::vector<std::string> texts;
};

TEST_F(MenuPanelsPicturesTest, EachPanelDrawsItsTexts) {
    const auto noAction = [] {};
    const Shot shots[] = {
        {"menu_profile",
         [](engine::Runtime& r, engine::SceneObject& c) {
             // Saved before the panel is built and shown, so its labels have values to read.
             // Levels are saved from zero: 7 here is the "8" expected below.
             r.prefs().setInt(nebula::keys::kLevelNo.name, 7);
             r.prefs().setInt(nebula::keys::kTotalKills.name, 1234);
             r.prefs().setInt(nebula::keys::kTotalWavesFaced.name, 87);
             r.prefs().setInt(nebula::keys::kPlayerImage.name, 3);
             r.prefs().setString(nebula::keys::kPlayerName.name, "Nova Vega");
             nebula::buildProfilePanel(r, c).root->setActive(true);
         },
         {"PILOT PROFILE", "Nova Vega", "LIEUTENANT", "TALOS", "8", "1234", "87", "CLOSE", "CHOOSE YOUR AVATAR"}},
        {"menu_loading",
         [](engine::Runtime& r, engine::SceneObject& c) {
             nebula::buildLoadingPanel(r, c).root->setActive(true);
             // Gives the bar time to move, so the picture shows it partly or fully filled instead
             // of empty.
             r.runSeconds(2);
         },
         {"NEBULA DRONES", "LOADING..."}},
        {"menu_free_coins",
         [noAction](engine::Runtime& r, engine::SceneObject& c) {
             nebula::buildFreeCoinsPanel(r, c, {noAction, noAction}).root->setActive(true);
         },
         {"FREE REWARD", "WATCH AD TO GET 500 FREE COINS", "WATCH AD", "+500", "LATER"}},
        {"menu_free_gems",
         [noAction](engine::Runtime& r, engine::SceneObject& c) {
             auto parts = nebula::buildFreeCoinsPanel(r, c, {noAction, noAction});
             parts.root->setActive(true);
             // The panel comes built for coins, so the text and both buttons are switched here to
             // get the gems version.
             parts.parts->rewardText->text = "WATCH AD TO GET 5 FREE GEMS";
             parts.parts->CoinsCollectButton->setActive(false);
             parts.parts->GemsCollectButton->setActive(true);
         },
         {"WATCH AD TO GET 5 FREE GEMS", "+5"}},
        {"menu_gems_offer",
         [noAction](engine::Runtime& r, engine::SceneObject& c) {
             auto panel = nebula::buildGemsOfferPanel(r, c, {noAction, noAction, {}});
             panel.root->setActive(true);
             panel.text->text = "DO YOU WANT TO WATCH 3 VIDEO ADS TO GET 50 GEMS";
             panel.tenGemsButton->setActive(false);
             panel.fiftyGemsButton->setActive(true);
         },
         {"FREE GEMS", "DO YOU WANT TO WATCH 3 VIDEO ADS TO GET 50 GEMS", "+50", "NO THANKS"}},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.name);
        // Removes the previous panel, whose texts could otherwise satisfy this one's list. Saved
        // preferences outlive the clearing.
        rt.clear();
        auto& c = canvas();
        s.show(rt, c);
        rt.runFrames(2);
        const auto texts = textsOnScreen();
        // Whole strings are compared, so "+500" does not count as "+5". A missing text does not
        // stop the loop, and the picture is still saved to show what went wrong.
        for (const std::string& t : s.texts) EXPECT_TRUE(texts.count(t)) << t;
        save(s.name);
    }
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(MenuPanelsPicturesTest, TheHomeDronesFlyIn) {
    addCamera();
    auto& look = rt.createObject("Look");
    look.transform().setPosition({0, 6, 0});
    const float places[3][2] = {{-3, 1}, {0, 2.5f}, {3, 1}};
    // Flies drones 0, 4 and 8. Each starts below at twice its place's x, so the outer two come
    // from -6 and 6 to -3 and 3.
    for (int i = 0; i < 3; ++i) {
        auto& place = rt.createObject("Place" + std::to_string(i));
        place.transform().setPosition({places[i][0], places[i][1], 0});
        nebula::buildFlyingDrone(rt, i * 4, {places[i][0] * 2, -7, 0}, place.transform(), look.transform());
    }
    rt.runSeconds(3);
    save("menu_drones_stunt");
    // Adds to the 3 seconds already run, so the second picture is taken at 11.5 seconds.
    rt.runSeconds(8.5);
    save("menu_drones_home");
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

}  // namespace
