#pragma once
// The hangar as the player reaches it: a stand-in main menu (scene 1) with the game manager,
// the scene's shared reward component, the home screen's labels and drone displays, the
// briefing and the real hangar panel, and the desktop's sample ads. Taps go through Input and
// the UI's hit testing, as a finger's would; videos are watched to the end and closed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "core/SceneIndex.h"
#include "menus/ItemStat.h"
#include "menus/LevelStartHandler.h"
#include "menus/MainMenuManager.h"
#include "menus/ShopHandler.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/DesktopAdService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "scenes/menu/BriefingBuilder.h"
#include "scenes/menu/HangarBuilder.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/shared/GameManagerTemplate.h"
#include "services/AdmobRewardedVideo.h"
#include "tests/scenes/SceneTestKit.h"

namespace hangartest {

using nebula::PlayerPreference;

constexpr long long kVideoFrames = 300;  // the sample video's 5 s at 60 frames a second

class HangarTest : public scenetest::SceneTest {
protected:
    engine::ScriptedInput script{engine::Input::of(rt)};
    std::shared_ptr<engine::DesktopAdService> ads;

    // What the stand-in menu scene holds.
    nebula::HangarPanel hangar;
    engine::Ref<nebula::AdmobRewardedVideo> rewards;
    engine::Ref<nebula::MainMenuManager> menu;
    engine::Ref<engine::Text> homeCoins, homeGems;
    engine::Ref<engine::SceneObject> home, briefing;

    HangarTest() {
        ads = std::make_shared<engine::DesktopAdService>(rt);
        engine::AdService::install(rt, ads);
    }

    // ---------------------------------------------------------------- the scene

    // Loads the stand-in menu; the hangar is built hidden, as the menu shows it later.
    void load() {
        rt.registerScene(nebula::scenes::kHome, "MainMenu", [this](engine::Runtime& r) { build(r); });
        rt.loadScene(nebula::scenes::kHome);
        rt.step();
    }
    // What the home screen's hangar and store buttons do: show the panel on a tab.
    void open(int tab) {
        menu->OnPressShop();
        ASSERT_TRUE(nebula::ShopHandler::instance) << "the hangar did not start";
        nebula::ShopHandler::instance->OnPressShopButton(tab);
        rt.runFrames(2);
    }
    void openDrones() { open(nebula::MainMenuManager::kDronesTab); }
    void openStore() { open(nebula::MainMenuManager::kStoreTab); }
    nebula::ShopHandler& shop() { return *hangar.handler; }

    // The object at a path below the hangar's root ("Drones/Entries/Drone-3").
    engine::SceneObject* at(const std::string& path) const { return below(*hangar.root, path); }
    static engine::SceneObject* below(engine::SceneObject& root, const std::string& path) {
        engine::SceneObject* o = &root;
        for (std::size_t from = 0; o;) {
            const std::size_t slash = path.find('/', from);
            o = o->findChild(path.substr(from, slash - from));
            if (slash == std::string::npos) return o;
            from = slash + 1;
        }
        return nullptr;
    }
    engine::SceneObject* entry(int droneNo) { return at("Drones/Entries/Drone-" + std::to_string(droneNo)); }
    engine::SceneObject* item(int id) { return at("Store/Item-" + std::to_string(id)); }
    engine::SceneObject* droneWatch(int droneNo) {
        return at("Drones/Showcase/Displays/Display-" + std::to_string(droneNo) + "/Watch");
    }

    // ---------------------------------------------------------------- a finger

    static engine::Vec2 centreOf(const engine::SceneObject& o) {
        return o.getComponent<engine::RectTransform>()->screenRect().center();
    }
    // A finger down and up on the middle of the object, which must be what the UI finds there
    // (or inside it): a tap on something covered or hidden fails loudly.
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
    void tap(const std::string& path) { tap(at(path)); }
    void tap(engine::Button* button) { tap(button ? &button->object() : nullptr); }
    void frames(long long n) { script.run(rt, n); }
    void seconds(double s) { frames(static_cast<long long>(s * 60 + 0.5)); }

    // The sample video asked for last, watched to its end and closed; its reward lands in
    // the frame after the close.
    void watchVideo() {
        ASSERT_TRUE(ads->videoShowing()) << "no video is showing";
        frames(kVideoFrames);
        engine::SceneObject* overlay = rt.find(engine::DesktopAdService::kOverlayName);
        ASSERT_NE(overlay, nullptr);
        tap(below(*overlay, "RewardedVideo/Close"));
        frames(2);
    }
    // The next video is loading for a while after one was shown.
    void waitForNextVideo() {
        for (int i = 0; i < 600 && !ads->videoReady(); ++i) frames(1);
        ASSERT_TRUE(ads->videoReady());
    }

    // ---------------------------------------------------------------- the log

    // The reward table writes some of its developer lines as errors ("Case4", "Power Index 5");
    // these are every other error line.
    std::vector<std::string> otherErrors() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines(engine::LogLevel::Error)) {
            const bool rewardLine = line == "Case1" || line == "Case3" || line == "Case4" || line == "Case 6" ||
                                    line.rfind("Power Index ", 0) == 0 || line.rfind(" uiIndex ", 0) == 0;
            if (!rewardLine) out.push_back(line);
        }
        return out;
    }
    std::string otherErrorText() const {
        std::string out;
        for (const auto& line : otherErrors()) out += "\n  " + line;
        return out;
    }

    // ---------------------------------------------------------------- what shows

    static std::string textOf(engine::SceneObject* o) {
        if (!o) return "<missing>";
        auto* t = o->getComponent<engine::Text>();
        return t ? t->text : "<no text>";
    }
    static std::string textOf(const engine::Ref<engine::Text>& t) { return t ? t->text : "<missing>"; }
    static bool shown(engine::SceneObject* o) { return o && o->activeInHierarchy(); }
    static bool shown(const engine::Ref<engine::SceneObject>& o) { return shown(o.get()); }
    int coins() { return PlayerPreference::Coin(); }
    int gems() { return PlayerPreference::Gem(); }
    // What a reader of the store gets (the row's default when the key is missing).
    int saved(const nebula::keys::IntRow& row, int i) {
        return rt.prefs().getInt(nebula::keys::at(row, i), row.fallback);
    }
    void setCoins(int n) { rt.prefs().setInt(nebula::keys::kCoin.name, n); }
    void setGems(int n) { rt.prefs().setInt(nebula::keys::kGem.name, n); }
    void setSaved(const nebula::keys::IntRow& row, int i, int value) {
        rt.prefs().setInt(nebula::keys::at(row, i), value);
    }
    int selectedDrone() { return PlayerPreference::selectedDrone(); }
    nebula::DronesData* data(int droneNo) { return hangar.drones[static_cast<std::size_t>(droneNo)]; }

private:
    engine::SceneObject& screenCanvas(engine::Runtime& r) {
        auto& c = r.createObject("Canvas");
        c.addComponent<engine::Canvas>();
        c.addComponent<engine::RectTransform>().stretch();
        return c;
    }

    void build(engine::Runtime& r) {
        nebula::ensureGameManager(r);
        auto& rewardsHolder = r.createObject("Rewards");
        rewards = &rewardsHolder.addComponent<nebula::AdmobRewardedVideo>();

        auto& canvas = screenCanvas(r);
        auto& homeScreen = r.createObject("Home", &canvas);
        homeScreen.addComponent<engine::RectTransform>().stretch();
        homeCoins = &r.createObject("Coins", &homeScreen).addComponent<engine::Text>();
        homeGems = &r.createObject("Gems", &homeScreen).addComponent<engine::Text>();
        auto& map = r.createObject("Map", &canvas);
        map.setActive(false);
        briefing = &nebula::buildBriefing(r, canvas, false);
        home = &homeScreen;
        hangar = nebula::buildHangar(r, canvas);

        // The controller's operations only: its own start-up belongs to the real menu scene.
        auto& holder = r.createObject("MainMenu");
        holder.setActive(false);
        auto& m = holder.addComponent<nebula::MainMenuManager>();
        m.allScreensArray = {home, &map, briefing};
        m.shop = hangar.root;
        m.coins = homeCoins;
        m.gems = homeGems;
        auto& drones = r.createObject("Drones", &homeScreen);
        for (int i = 0; i < nebula::kDroneCount; ++i) {
            auto& d = r.createObject("Drone" + std::to_string(i), &drones);
            d.addComponent<engine::RectTransform>();
            m.drones.emplace_back(&d);
        }
        nebula::MainMenuManager::instance = &m;
        menu = &m;
        PlayerPreference::SetArrayActive(m.allScreensArray, 0, true);
    }
};

}  // namespace hangartest
