/*
 * Assembles the gameplay scene object by object, with the LevelManager as the hub that the rest is
 * wired to. Templates and settings go into it first; then the HUD and panel builders run, most of
 * them taking the manager, and the panels they return are stored in its fields. The order matters:
 * the pause key handler and the manager come before the HUD, the HUD before the results, the
 * results before the offer, and the level map before the buttons that open it. Two canvases keep
 * the modal screens above the HUD.
 */
#include "scenes/gameplay/GameplayScene.h"

#include "level/AssistantDroneController.h"
#include "level/Boundary.h"
#include "level/DirectMoving.h"
#include "level/LevelController.h"
#include "level/LevelManager.h"
#include "level/RepeatingBackground.h"
#include "menus/LevelWinFailHandler.h"
#include "menus/PauseKeyHandler.h"
#include "menus/VolumeOnStart.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "scenes/gameplay/HudBuilder.h"
#include "scenes/gameplay/LevelTemplates.h"
#include "scenes/gameplay/PanelBuilders.h"
#include "scenes/gameplay/PickupTemplates.h"
#include "scenes/menu/BriefingBuilder.h"
#include "scenes/menu/LevelMapBuilder.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/shared/SkyBuilder.h"
#include "scenes/shared/UiKit.h"
#include "services/AdmobRewardedVideo.h"
#include "services/LoadBanner.h"
#include "services/SmallBannerWhileShown.h"

namespace nebula {

namespace {

// Level settings of the scene.
constexpr int kShieldSeconds = 6;
constexpr int kElectrocutionSeconds = 8;
constexpr int kDoubleBulletsSeconds = 8;
// Canvas order from back to front: the boss's bar at 5, the HUD at 10, the modal screens at 20. A
// new canvas has to fit between these.
constexpr int kHudSorting = 10;
constexpr int kScreensSorting = 20;
constexpr engine::Vec2 kLevelsButtonAt{0, -56};  // below the panel's bottom edge
constexpr engine::Vec2 kLevelsButtonSize{240, 64};
// Offsets count upward from the panel's bottom edge, so this positive value puts the button inside
// the panel, while -56 above hangs it underneath.
constexpr engine::Vec2 kResultsLevelsAt{0, 66};  // between Home and 2x on the result screen's bottom row
constexpr engine::Vec2 kResultsLevelsSize{130, 62};
constexpr int kLevelsButtonFont = 26;

// Keeps the view 10 world units wide on whatever screen it finds and lets the height follow. The
// orthographic size is half the height: at 540x960 the aspect is 0.5625, so 10 / 0.5625 / 2 gives
// about 8.89. The screen is read once, as the scene is built.
void camera(engine::Runtime& rt) {
    auto& o = rt.createObject("Main Camera");
    o.transform().setPosition({0, 0, -10});
    auto& cam = o.addComponent<engine::Camera>();
    const engine::Screen screen = engine::SceneRenderer::screenOf(rt);
    cam.orthographicSize = kViewWidth / screen.aspect() / 2;
    cam.background = engine::Color{0.01f, 0.01f, 0.04f, 1};
}

void boundary(engine::Runtime& rt) {
    auto& o = rt.createObject("Boundary");
    o.addComponent<engine::BoxCollider2D>().setIsTrigger(true);
    o.addComponent<Boundary>();
}

// Fills in what the manager needs from the templates and returns it, so the scene builder can
// attach the HUD and panels afterwards. Its panel fields are not set yet at this point.
LevelManager& levelManager(engine::Runtime& rt, const LevelTemplates& t) {
    auto& o = rt.createObject("LevelManager");
    auto& warning = o.addComponent<engine::AudioSource>();
    // The source sits ready for the boss warning and must not sound when the scene starts.
    warning.playOnAwake = false;
    auto& level = o.addComponent<LevelManager>();
    level.timeForShield = kShieldSeconds;
    level.timeForElectricution = kElectrocutionSeconds;
    level.timeForDoubleBullets = kDoubleBulletsSeconds;
    level.levelRewardsCoins = 0;  // the game manager adds the level's pay
    level.levelRewardsGems = 0;
    level.dronesPrefabs = t.drones;
    level.enemyWavesArray = t.waves.waves;
    level.BossAudioSource = &warning;
    level.BossAudioClip = GameAssets::of(rt).clip("boss_warning");
    level.TutorialWave = t.waves.tutorial;
    level.GrenadesPrefab = t.bombs;
    level.electricSparkEffect = t.effects.electricSpark;
    level.electricBuzzClip = GameAssets::of(rt).clip("hit");
    return level;
}

// Puts the pickup and planet spawner and the helper-drone controller on separate objects. Neither
// needs the LevelManager passed in, only the templates.
void controllers(engine::Runtime& rt, const LevelTemplates& t) {
    auto& o = rt.createObject("LevelController");
    auto& lc = o.addComponent<LevelController>();
    lc.powerUp = t.pickup;
    lc.timeForNewPowerup = kTimeForNewPowerup;
    lc.planets = t.planets;
    lc.timeBetweenPlanets = kTimeBetweenPlanets;
    lc.planetsSpeed = kPlanetSpeed;
    auto& helpers = rt.createObject("AssistantDroneController").addComponent<AssistantDroneController>();
    helpers.dronePrefabs = {t.helperDrone};  // the drone's HelperDroneMount hands it the ship
}

// A Levels button just under a modal screen's panel: it opens the level map over the screen.
void levelsButton(engine::Runtime& rt, engine::SceneObject& screen, engine::SceneObject& map, engine::Vec2 at,
                  engine::Vec2 size) {
    // The button hangs from the child named "Panel", so renaming that child in a panel builder
    // loses the button. The error is logged and the scene goes on building without it.
    engine::SceneObject* box = screen.findChild("Panel");
    if (!box) {
        engine::logError(screen.name + " has no panel for its Levels button.");
        return;
    }
    // The click comes long after this function has returned, so the listener holds its own Ref and
    // tests it, in case the map is gone by then.
    engine::Ref<engine::SceneObject> overlay = &map;
    ui::button(rt, "Levels", *box, ui::anchor::kBottom, at, size, "LEVELS",
               ui::ButtonStyle::Blue, kLevelsButtonFont)
        .onClick.addListener(screen, [overlay] {
            if (overlay) overlay->setActive(true);
        });
}

// The scene's one reward component, shared by the 2x and revive video buttons.
void rewards(engine::Runtime& rt) {
    auto& o = rt.createObject("Rewards");
    // The source shares the object with the reward component and stays quiet at scene start.
    o.addComponent<engine::AudioSource>().playOnAwake = false;
    o.addComponent<AdmobRewardedVideo>().CoinsIncreament = GameAssets::of(rt).clip("coin");
}

// Makes a full-screen root for UI: the stretched rectangle gives children the whole screen to
// anchor to, and the sorting number places the canvas among the others.
engine::SceneObject& canvas(engine::Runtime& rt, const char* name, int sorting) {
    auto& o = rt.createObject(name);
    o.addComponent<engine::Canvas>().sortingOrder = sorting;
    o.addComponent<engine::RectTransform>().stretch();
    return o;
}

}  // namespace

void buildGameplayScene(engine::Runtime& rt) {
    const LevelTemplates& t = levelTemplates();
    camera(rt);
    buildSky(rt);
    boundary(rt);
    rt.createObject("Volume").addComponent<VolumeOnStart>();
    // Made ahead of the HUD because the HUD's pause button calls this handler, so the button and
    // the pause key share one path.
    auto& pauseKeys = rt.createObject("PauseKeys").addComponent<PauseKeyHandler>();

    LevelManager& level = levelManager(rt, t);
    controllers(rt, t);
    rewards(rt);

    auto& hudCanvas = canvas(rt, "HudCanvas", kHudSorting);
    // Besides returning the HUD root, this fills the manager's HUD fields, such as the score text,
    // wave panel and bomb buttons.
    engine::SceneObject& hud = buildHud(rt, hudCanvas, level, pauseKeys);
    hud.addComponent<LoadBanner>();  // the banner goes with the in-play panel

    auto& screens = canvas(rt, "ScreensCanvas", kScreensSorting);
    level.PowersPanel = &buildPowersPanel(rt, screens);
    level.TutorialPanel = &buildTutorialPanel(rt, screens, level);
    level.LetsPlayPanel = &buildLetsPlayPanel(rt, screens, level);
    level.revivePanel = &buildRevivePanel(rt, screens, level);
    // Needs the HUD, so it cannot move above buildHud. The offer panel, the Levels button and the
    // map's banner below all use the panel stored here.
    level.winlosePanel = &buildResultsPanel(rt, screens, hud);
    level.offerPanel = &buildOfferPanel(rt, screens, *level.winlosePanel);  // after the results: it opens over them
    level.pausePanel = &buildPausePanel(rt, screens);
    // The level map opens over the result and pause screens; a level tapped there opens the
    // briefing over the map, whose Play starts that level afresh.
    engine::SceneObject& map = buildLevelMap(rt, screens, true);
    // Built after the map on the same canvas, since it has to open on top of it.
    level.levelStartPanel = &buildBriefing(rt, screens, true);
    // Both calls dereference panels stored above and take the finished map, so they have to stay
    // below all three builders.
    levelsButton(rt, *level.winlosePanel, map, kResultsLevelsAt, kResultsLevelsSize);
    levelsButton(rt, *level.pausePanel, map, kLevelsButtonAt, kLevelsButtonSize);
    // Hands the results handler the same map its Levels button opens. If the panel has no such
    // handler, this step is skipped and the scene still builds.
    if (auto* results = level.winlosePanel->getComponent<LevelWinFailHandler>()) results->levelPanel = &map;
    // Over the results, whose large banner would cover the map's planet bar.
    map.addComponent<SmallBannerWhileShown>().largeBannerScreen = level.winlosePanel;
}

}  // namespace nebula
