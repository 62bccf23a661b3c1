#pragma once
// The level map and the briefing as the player reaches them: in a stand-in main menu
// (scene 1: home, map and briefing screens under the real menu controller's screen
// operations) or over the real gameplay scene's result and pause screens (scene 2). Taps go
// through Input and the UI's hit testing, as a finger's would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "core/SceneIndex.h"
#include "level/LevelManager.h"
#include "menus/LevelSelection.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/LevelStartHandler.h"
#include "menus/MainMenuManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "scenes/GameScenes.h"
#include "scenes/menu/BriefingBuilder.h"
#include "scenes/menu/LevelMapBuilder.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/shared/GameManagerTemplate.h"
#include "tests/scenes/SceneTestKit.h"

namespace maptest {

using nebula::PlayerPreference;

// The stand-in menu's screens, as the main menu's allScreensArray orders them.
enum Screen { kHome = 0, kMap = 1, kBriefing = 2 };

class MapTest : public scenetest::SceneTest {
protected:
    engine::ScriptedInput script{engine::Input::of(rt)};

    // What the stand-in menu scene holds.
    engine::Ref<nebula::MainMenuManager> menu;
    engine::Ref<engine::SceneObject> home, map, briefing, shop, loading;
    bool gameplayLoaded = false;  // the stub scene 2 of menu runs was loaded

    // ---------------------------------------------------------------- scene 1

    // Loads the stand-in menu (scene 1) with a stub scene 2; shows no screen but home.
    void loadMenu() {
        rt.registerScene(nebula::scenes::kHome, "MainMenu", [this](engine::Runtime& r) { buildMenu(r); });
        rt.registerScene(nebula::scenes::kGameplay, "Gameplay.", [this](engine::Runtime& r) {
            gameplayLoaded = true;
            r.createObject("Gameplay");
        });
        rt.loadScene(nebula::scenes::kHome);
        rt.step();
    }
    // Play on the home screen leads here (the menu's own loading overlay aside).
    void openMap() {
        menu->screenIndex = kMap;
        menu->SetScreens();
        rt.runFrames(2);
    }
    nebula::LevelSelectionHandler& mapHandler() { return *map->getComponent<nebula::LevelSelectionHandler>(); }
    nebula::LevelStartHandler& briefingHandler() { return *briefing->getComponent<nebula::LevelStartHandler>(); }

    // ---------------------------------------------------------------- scene 2

    // The real gameplay scene on a level, run until its first frame is over.
    nebula::LevelManager& loadLevel(int levelNo) {
        setTutorialDone(true);
        nebula::registerGameScenes(rt);
        EXPECT_TRUE(nebula::startLevelDirectly(rt, levelNo));
        rt.runFrames(2);
        return *nebula::LevelManager::instance;
    }
    engine::SceneObject& overlayMap() { return *screensCanvas()->findChild("Map"); }
    engine::SceneObject* screensCanvas() { return rt.find("ScreensCanvas"); }

    // ---------------------------------------------------------------- either

    // The object at a path below `root` ("Scroll View-1/Viewport/Content/Level-12").
    static engine::SceneObject* at(engine::SceneObject& root, const std::string& path) {
        engine::SceneObject* o = &root;
        for (std::size_t from = 0; o;) {
            const std::size_t slash = path.find('/', from);
            o = o->findChild(path.substr(from, slash - from));
            if (slash == std::string::npos) return o;
            from = slash + 1;
        }
        return nullptr;
    }
    static engine::SceneObject* levelButton(engine::SceneObject& mapRoot, int level) {
        return at(mapRoot,
                  "Scroll View-" + std::to_string(level / 10) + "/Viewport/Content/Level-" + std::to_string(level));
    }

    static engine::Vec2 centreOf(const engine::SceneObject& o) {
        return o.getComponent<engine::RectTransform>()->screenRect().center();
    }
    // A finger down and up on the middle of the object. The object must be what the UI finds
    // there (or inside it), so a tap on something covered or hidden fails loudly.
    void tap(engine::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        ASSERT_TRUE(o->activeInHierarchy()) << o->name << " is not shown";
        const engine::Vec2 p = centreOf(*o);
        engine::SceneObject* hit = engine::UiInput::ensure(rt).raycast(p);
        bool inside = false;
        for (engine::SceneObject* h = hit; h && !inside; h = h->parent()) inside = h == o;
        ASSERT_TRUE(inside) << "a tap on " << o->name << " lands on " << (hit ? hit->name : std::string("nothing"));
        script.tap(script.frame(), 0, p);
        script.run(rt, 3);
    }
    // A finger dragged from one point to another over `frames` frames, then let go (a flick).
    void drag(engine::Vec2 from, engine::Vec2 to, int frames) {
        long long end = 0;
        script.drag(script.frame(), 0, from, to, frames, &end);
        script.run(rt, end - script.frame() + 2);
    }
    // The same drag held still for half a second before letting go: the path stays put.
    void dragAndHold(engine::Vec2 from, engine::Vec2 to, int frames) {
        const long long start = script.frame();
        script.down(start, 0, from);
        for (int k = 1; k <= frames; ++k)
            script.move(start + k, 0, from + (to - from) * (static_cast<float>(k) / static_cast<float>(frames)));
        script.up(start + frames + 31, 0, to);
        script.run(rt, frames + 34);
    }

    static std::string textOf(engine::SceneObject* o) {
        if (!o) return "<missing>";
        auto* t = o->getComponent<engine::Text>();
        return t ? t->text : "<no text>";
    }
    static bool shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }

    void setCleared(int levels) { PlayerPreference::levelCleared(levels); }
    void setStock(int boost, int stock) {
        PlayerPreference::LoadData();
        PlayerPreference::powerUps[static_cast<std::size_t>(boost)] = stock;
        PlayerPreference::SaveData();
    }
    int savedStock(int boost) { return rt.prefs().getInt(nebula::keys::at(nebula::keys::kPowerUpRow, boost), -1); }

private:
    engine::SceneObject& screenCanvas(engine::Runtime& r) {
        auto& c = r.createObject("Canvas");
        c.addComponent<engine::Canvas>();
        c.addComponent<engine::RectTransform>().stretch();
        return c;
    }

    void buildMenu(engine::Runtime& r) {
        nebula::GameManager* gm = nebula::ensureGameManager(r);
        // The hangar entry of the selected drone, which the level start hands over.
        auto& entry = r.createObject("DroneEntry");
        auto& data = entry.addComponent<nebula::DronesData>();
        if (gm) gm->selectedDroneData = &data;

        auto& canvas = screenCanvas(r);
        auto& homeScreen = r.createObject("Home", &canvas);
        homeScreen.addComponent<engine::RectTransform>().stretch();
        map = &nebula::buildLevelMap(r, canvas, false);
        briefing = &nebula::buildBriefing(r, canvas, false);
        home = &homeScreen;
        auto& shopPanel = r.createObject("Shop", &canvas);
        shopPanel.setActive(false);
        shop = &shopPanel;
        auto& loadingPanel = r.createObject("Loading", &canvas);
        loadingPanel.setActive(false);
        loading = &loadingPanel;

        // The controller's screen operations only: its own start-up (cutscene, balances, the
        // hangar's drone) belongs to the real menu scene, so its object stays unstarted.
        auto& holder = r.createObject("MainMenu");
        holder.setActive(false);
        auto& m = holder.addComponent<nebula::MainMenuManager>();
        m.allScreensArray = {home, map, briefing};
        m.shop = shop;
        m.loadingPanal = loading;
        auto& drones = r.createObject("Drones", &homeScreen);  // the home screen's drone displays
        for (int i = 0; i < nebula::kDroneCount; ++i) {
            auto& d = r.createObject("Drone" + std::to_string(i), &drones);
            d.addComponent<engine::RectTransform>();
            d.addComponent<engine::Image>().sprite = nebula::GameAssets::of(r).sprite("drone_" + std::to_string(i));
            m.drones.emplace_back(&d);
        }
        nebula::MainMenuManager::instance = &m;
        menu = &m;
        nebula::PlayerPreference::SetArrayActive(m.allScreensArray, kHome, true);
    }
};

}  // namespace maptest
