#pragma once
// A small menu scene around the daily-rewards panel, as scene 1 will hold it: the timer, the
// panel on its canvas, the menu controller with its one-second check, the scene's reward
// component and the desktop ad stand-in. Each visit starts the wall clock where the command
// line's --now would and builds the scene afresh on the same saved progress; the panel is
// driven with real taps on its buttons' paths.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "bot/UiInspector.h"
#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "menus/DailyRewardItem.h"
#include "menus/DailyRewardsInterface.h"
#include "menus/MainMenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/services/AdService.h"
#include "platform/services/DesktopAdService.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/menu/DailyRewardsBuilder.h"
#include "scenes/shared/BuildScope.h"
#include "scenes/shared/DebugPanels.h"
#include "scenes/shared/GameManagerTemplate.h"
#include "services/AdmobRewardedVideo.h"
#include "services/DailyRewardsSetup.h"
#include "services/DailyRewardsTimer.h"
#include "tests/scenes/SceneTestKit.h"

namespace dailytest {

namespace keys = nebula::keys;

inline const engine::WallTime kStart = *engine::WallTime::parse("2027-01-05T10:00:00.0000000+01:00");

inline engine::WallTicks hours(double h) {
    return std::chrono::round<engine::WallTicks>(std::chrono::duration<double, std::ratio<3600>>(h));
}

// Paths from the panel's canvas, as --tap takes them.
inline const std::string kPanel = "DailyRewardsPanel";
inline const std::string kBox = kPanel + "/Panel";
inline const std::string kClaim = kBox + "/Claim";
inline const std::string kBack = kBox + "/Back";
inline const std::string kAdvance = kBox + "/TestPanel/AdvanceOneDay";
inline const std::string kReset = kBox + "/TestPanel/Reset";
inline const std::string kRewardBox = kPanel + "/RewardPanel/Panel";
inline const std::string kDouble = kRewardBox + "/DoubleReward";
inline const std::string kRewardOk = kRewardBox + "/Close";
inline const std::string kVideoClose = "RewardedVideo/Close";

// What a visit's scene holds.
struct Layout {
    bool timer = true;   // the object tagged "Daily_Rewards"
    bool menu = true;    // the menu controller, which opens the panel one second in
    bool ads = true;     // the desktop ad stand-in (else no ad service)
    bool debug = false;  // --debug-panels
};

// What a visit's scene holds.
struct MenuScene {
    nebula::DailyRewardsTimer* timer = nullptr;
    nebula::DailyRewardsCanvas canvas;
    nebula::DailyRewardsPanelParts panel;
    nebula::MainMenuManager* menu = nullptr;
    nebula::AdmobRewardedVideo* rewards = nullptr;
};

// The small menu scene: the game manager, the timer, the menu's own canvas, the panel on its
// canvas, the shared reward component and the menu controller, in one build.
inline MenuScene buildMenuScene(engine::Runtime& rt, const Layout& layout) {
    MenuScene scene;
    nebula::BuildScope scope(rt);
    nebula::GameManager* gm = nebula::ensureGameManager(rt);
    scene.timer = layout.timer ? &nebula::buildDailyRewardsTimer(rt) : nullptr;
    auto& main = rt.createObject("MainCanvas");
    main.addComponent<engine::Canvas>();
    main.addComponent<engine::RectTransform>().stretch();
    main.addComponent<engine::CanvasGroup>();
    scene.canvas = nebula::buildDailyRewardsCanvas(rt);
    scene.panel = nebula::buildDailyRewardsPanel(rt, *scene.canvas.root, scene.timer);
    auto& shared = rt.createObject("Rewards");
    shared.addComponent<engine::AudioSource>().playOnAwake = false;
    scene.rewards = &shared.addComponent<nebula::AdmobRewardedVideo>();
    if (layout.menu) {
        auto* menu = &rt.createObject("MainMenu").addComponent<nebula::MainMenuManager>();
        menu->MainCanvas = &main;
        menu->dailyRewardsCanvas = scene.canvas.root;
        menu->dailyRewardsPanel = scene.panel.root;
        menu->audioManager = gm ? gm->audioManager.get() : nullptr;
        menu->coins = &rt.createObject("Coins", &main).addComponent<engine::Text>();
        menu->gems = &rt.createObject("Gems", &main).addComponent<engine::Text>();
        for (int i = 0; i < nebula::kDroneCount; ++i) menu->drones.emplace_back(&rt.createObject("Drone", &main));
        scene.menu = menu;
    }
    return scene;
}

class DailyKit : public scenetest::SceneTest {
protected:
    nebula::DailyRewardsTimer* timer = nullptr;
    nebula::DailyRewardsCanvas canvas;
    nebula::DailyRewardsPanelParts panel;
    nebula::MainMenuManager* menu = nullptr;
    nebula::AdmobRewardedVideo* rewards = nullptr;
    std::shared_ptr<engine::DesktopAdService> ads;

    DailyKit() {
        rt.setService(std::make_shared<engine::Input>());
        // A player past the first start: no cutscene in the way.
        rt.prefs().setInt(keys::kFirstTime.name, 1);
    }

    // The menu `h` hours after kStart, as a start of the program with --now; nothing run yet.
    void build(double h, Layout layout = {}) { buildAt(kStart + hours(h), layout); }
    void buildAt(engine::WallTime now, Layout layout = {}) {
        rt.clear();
        engine::WallClock::of(rt).startAt(now);
        if (layout.ads) {
            ads = std::make_shared<engine::DesktopAdService>(rt);
            engine::AdService::install(rt, ads);
        } else {
            ads.reset();
            engine::AdService::install(rt, std::make_shared<engine::AdService>(rt));
        }
        nebula::DebugPanels::show(rt, layout.debug);
        MenuScene scene = buildMenuScene(rt, layout);
        timer = scene.timer;
        canvas = scene.canvas;
        panel = scene.panel;
        menu = scene.menu;
        rewards = scene.rewards;
    }
    // build(), then 1.1 s of the menu: the check one second in has run.
    void visit(double h, Layout layout = {}) { visitAt(kStart + hours(h), layout); }
    void visitAt(engine::WallTime now, Layout layout = {}) {
        buildAt(now, layout);
        frames(66);
    }
    // The moment of the last claim, as stored.
    engine::WallTime claimedAt() {
        return engine::WallTime::parse(rt.prefs().getString(keys::kLastRewardTime.name, ""))
            .value_or(engine::WallTime::earliest());
    }
    // A claim of `day` stored as made `h` hours after kStart, as an earlier run would leave it.
    void storeClaim(double h, int day) {
        rt.prefs().setString(keys::kLastRewardTime.name, (kStart + hours(h)).toIso8601());
        rt.prefs().setInt(keys::kLastReward.name, day);
    }

    nebula::DailyRewardsInterface& daily() { return *panel.daily; }
    bool panelOpen() const { return panel.root->activeInHierarchy(); }
    int coins() { return nebula::PlayerPreference::Coin(); }
    int gems() { return nebula::PlayerPreference::Gem(); }
    int stored(const keys::IntKey& key) { return rt.prefs().getInt(key.name, key.fallback); }

    void frames(long long n) { scriptOf().run(rt, n); }
    void seconds(double s) { frames(static_cast<long long>(s * 60 + 0.5)); }

    // Why a finger on the element at `path` (from its canvas) would not press it; empty when it would.
    std::string problem(const std::string& path) {
        const auto found = nebula::UiInspector(rt).findTapTarget(path);
        return found.element ? "" : found.problem;
    }
    // A finger down and up on the element's centre, then a frame for the click to land.
    void tap(const std::string& path) {
        const auto found = nebula::UiInspector(rt).findTapTarget(path);
        ASSERT_TRUE(found.element) << path << ": " << found.problem;
        engine::ScriptedInput& s = scriptOf();
        s.tap(s.frame(), 0, nebula::UiInspector::centre(*found.element));
        s.run(rt, 3);
    }
    std::string text(const engine::Text* label) const { return label ? label->text : "<none>"; }
    std::string timeDue() const { return text(panel.daily->textTimeDue.get()); }
    std::string message() const { return text(panel.textReward); }
    // The day whose view shows the state, in day order.
    std::vector<int> daysIn(nebula::DailyRewardItem::State state) const {
        std::vector<int> out;
        for (const auto* item : panel.days)
            if (item->state == state) out.push_back(item->day);
        return out;
    }
    // The one day whose border shows, 0 when none does, -1 when several do.
    int border() const {
        int day = 0, shown = 0;
        for (std::size_t i = 0; i < timer->borders.size(); ++i)
            if (timer->borders[i] && timer->borders[i]->activeSelf()) ++shown, day = static_cast<int>(i) + 1;
        return shown > 1 ? -1 : day;
    }
    // Error lines other than the menu scene's own complaints about what this scene leaves out.
    std::vector<std::string> dailyErrors() const {
        std::vector<std::string> out;
        for (const auto& line : log.lines(engine::LogLevel::Error))
            if (line != "The hangar is not assigned; no drone is selected." && line != "SDK button is not assigned." &&
                line != "Case 6")
                out.push_back(line);
        return out;
    }

private:
    engine::ScriptedInput& scriptOf() {
        if (!script_) script_ = std::make_unique<engine::ScriptedInput>(engine::Input::of(rt));
        return *script_;
    }
    std::unique_ptr<engine::ScriptedInput> script_;
};

}  // namespace dailytest
