#include "scenes/menu/MenuScene.h"

#include <functional>
#include <string>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "menus/DroneFlyAnimation.h"
#include "menus/GenericPlayerProfile.h"
#include "menus/MainMenuManager.h"
#include "menus/ShopHandler.h"
#include "menus/WindowOpenedFlag.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/menu/BriefingBuilder.h"
#include "scenes/menu/CutsceneBuilder.h"
#include "scenes/menu/DailyRewardsBuilder.h"
#include "scenes/menu/GiftButtonBuilder.h"
#include "scenes/menu/HangarBuilder.h"
#include "scenes/menu/HomeBuilder.h"
#include "scenes/menu/LevelMapBuilder.h"
#include "scenes/menu/MenuDrones.h"
#include "scenes/menu/MenuOverlays.h"
#include "scenes/menu/ProfilePanel.h"
#include "scenes/menu/ScreenFitting.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/shared/GameManagerTemplate.h"
#include "scenes/shared/SkyBuilder.h"
#include "scenes/shared/UiKit.h"
#include "services/AdmobRewardedVideo.h"
#include "services/DailyRewardsSetup.h"
#include "services/DailyRewardsTimer.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
namespace a = ui::anchor;
namespace c = ui::colors;

// Canvases, bottom to top.
// (the daily rewards' canvas sorts at kDailyRewardsCanvasSorting, the story above them all)
constexpr int kMainSorting = 0;
constexpr int kLoadingSorting = 50;
// The drones that fly in beside the selected one: where they start and where they land, in
// world units (the view is 10 units wide).
constexpr Vec3 kEscortStart[2] = {{-7.5f, -6.5f, 0}, {7.5f, -6.5f, 0}};
constexpr Vec3 kEscortPost[2] = {{-3.5f, 0.2f, 0}, {3.5f, 0.2f, 0}};
constexpr Vec3 kEscortLook[2] = {{-3.5f, 6, 0}, {3.5f, 6, 0}};
constexpr int kEscortDrone[2] = {1, 2};
// The selected drone's bob on the home screen.
constexpr float kDroneBob = 16;
constexpr float kDroneBobSeconds = 1.4f;
// The name field of the profile.
constexpr int kNameLimit = 16;
constexpr Vec2 kUpgradePanelSize{440, 360};

void camera(engine::Runtime& rt) {
    auto& o = rt.createObject("Main Camera");
    o.transform().setPosition({0, 0, -10});
    auto& cam = o.addComponent<engine::Camera>();
    const engine::Screen screen = engine::SceneRenderer::screenOf(rt);
    cam.orthographicSize = 10.0f / screen.aspect() / 2;
    cam.background = Color{0.01f, 0.01f, 0.04f, 1};
}

engine::SceneObject& canvas(engine::Runtime& rt, const char* name, int sorting, bool group) {
    auto& o = rt.createObject(name);
    o.addComponent<engine::Canvas>().sortingOrder = sorting;
    o.addComponent<engine::RectTransform>().stretch();
    if (group) o.addComponent<engine::CanvasGroup>();
    fitToScreen(o);
    return o;
}

// The scene's one reward component, shared by every video button of the menu.
void rewards(engine::Runtime& rt) {
    auto& o = rt.createObject("Rewards");
    o.addComponent<engine::AudioSource>().playOnAwake = false;
    o.addComponent<AdmobRewardedVideo>().CoinsIncreament = GameAssets::of(rt).clip("coin");
}

// Two escorts fly in and take their posts beside the selected drone.
void escorts(engine::Runtime& rt) {
    for (int i = 0; i < 2; ++i) {
        auto& post = rt.createObject("EscortPost" + std::to_string(i));
        post.transform().setPosition(kEscortPost[i]);
        auto& look = rt.createObject("EscortLook" + std::to_string(i));
        look.transform().setPosition(kEscortLook[i]);
        buildFlyingDrone(rt, kEscortDrone[i], kEscortStart[i], post.transform(), look.transform());
    }
}

// Opens the hangar on one of its tabs; its controller starts the first time the panel shows.
void openHangarTab(const engine::Ref<engine::SceneObject>& shop, int tab) {
    if (!shop) return;
    shop->setActive(true);
    if (ShopHandler* handler = shop->getComponent<ShopHandler>()) handler->OnPressShopButton(tab);
}

// Shown after Play when the level to play is a positive multiple of five: a nudge to
// upgrade before the harder planets.
engine::SceneObject& upgradePanel(engine::Runtime& rt, engine::SceneObject& parent, const HangarPanel& hangar) {
    auto& box = ui::modal(rt, "UpgradePanel", parent, kUpgradePanelSize, "UPGRADE TIME");
    auto& root = *box.parent();
    ui::labelNode(rt, "Message", box, a::kTop, {0, -118}, {380, 80},
                  "Tougher planets ahead. Upgrade your drone in the hangar for more damage and a longer shield.", 19,
                  c::kText);
    engine::Ref<engine::SceneObject> panel = &root;
    engine::Ref<engine::SceneObject> shop = hangar.root;
    ui::button(rt, "OpenHangar", box, a::kBottom, {0, 140}, {260, 66}, "TO THE HANGAR", ui::ButtonStyle::Green, 24)
        .onClick.addListener(root, [panel, shop] {
            if (panel) panel->setActive(false);
            openHangarTab(shop, MainMenuManager::kDronesTab);
        });
    ui::backAction(ui::button(rt, "Close", box, a::kBottom, {0, 62}, {220, 62}, "LATER", ui::ButtonStyle::Blue, 24))
        .onClick.addListener(root, [panel] {
            if (panel) panel->setActive(false);
        });
    root.setActive(false);
    return root;
}

// The profile's name field: what the player types becomes the name, with the profile's rules.
void nameField(engine::Runtime& rt, ProfilePanel& profile) {
    if (!profile.nameField || !profile.profile) return;
    auto& field = ui::textField(rt, "Field", *profile.nameField, a::kCenter, {0, 0}, ui::rectOf(*profile.nameField).sizeDelta,
                                "Your name", kNameLimit);
    bindNameField(field.onValueChanged, *profile.profile);
    bindNameField(field.onSubmit, *profile.profile);
    const std::string saved = PlayerPreference::readString(keys::kPlayerName);
    field.setTextWithoutNotify(saved);
}

template <class Fn>
std::function<void()> onMenu(Fn fn) {
    return [fn] {
        if (MainMenuManager* m = MainMenuManager::instance.get()) fn(*m);
    };
}

}  // namespace

void buildMenuScene(engine::Runtime& rt) {
    // The game manager comes first: it survives loads, and a later visit's copy removes itself.
    GameManager* gm = ensureGameManager(rt);
    PlayerPreference::LoadData();

    camera(rt);
    buildSky(rt);
    rewards(rt);
    DailyRewardsTimer& timer = buildDailyRewardsTimer(rt);
    escorts(rt);

    auto& mainCanvas = canvas(rt, "MainCanvas", kMainSorting, true);
    DailyRewardsCanvas dailyCanvas = buildDailyRewardsCanvas(rt);
    fitToScreen(*dailyCanvas.root);
    auto& loadingCanvas = canvas(rt, "LoadingCanvas", kLoadingSorting, false);
    // Screens under the panels: a panel opened over any screen draws and takes touches on top.
    auto& screens = ui::fill(rt, "Screens", mainCanvas);
    auto& panels = ui::fill(rt, "Panels", mainCanvas);

    HangarPanel hangar = buildHangar(rt, panels);
    engine::SceneObject& map = buildLevelMap(rt, screens, false);
    engine::SceneObject& briefing = buildBriefing(rt, screens, false);
    ProfilePanel profile = buildProfilePanel(rt, panels);
    nameField(rt, profile);
    FreeCoinsPanelParts freeCoins = buildFreeCoinsPanel(
        rt, panels,
        {onMenu([](MainMenuManager& m) { m.RewardedVideoFor500Coins(); }),
         onMenu([](MainMenuManager& m) { m.RewardedVideoFor5Gems(); })});
    GemsOfferPanel gemsOffer = buildGemsOfferPanel(rt, panels,
                                                   {onMenu([](MainMenuManager& m) { m.Reward_For_Gems_10(); }),
                                                    onMenu([](MainMenuManager& m) { m.Reward_For_Gems_30(); }),
                                                    onMenu([](MainMenuManager& m) { m.Close_Watch_Video_Get_Gems(); })});
    engine::SceneObject& upgrade = upgradePanel(rt, panels, hangar);
    LoadingPanel loading = buildLoadingPanel(rt, loadingCanvas);
    DailyRewardsPanelParts daily = buildDailyRewardsPanel(rt, *dailyCanvas.root, &timer);
    CutsceneParts cutscene = buildCutscene(rt);

    // The controller last: its creation reads the hangar and the game manager.
    auto& menuObject = rt.createObject("MainMenu");
    auto& menu = menuObject.addComponent<MainMenuManager>();
    HomeScreen home = buildHomeScreen(rt, screens, menu);
    auto& bob = home.droneStage->addComponent<DroneFlyAnimation>();
    bob.distance = kDroneBob;
    bob.duration = kDroneBobSeconds;
    GiftButton gift = buildGiftButton(rt, *home.giftSlot);
    menu.runSDKButton = gift.root;
    // The gift button keeps still while a window of the menu is open over it.
    for (engine::SceneObject* window : {profile.root, freeCoins.root, gemsOffer.root, &upgrade, daily.root, hangar.root})
        if (window) window->addComponent<WindowOpenedFlag>().caller = gift.caller;
    engine::Ref<engine::SceneObject> shop = hangar.root;
    home.hangar->onClick.addListener(menu, [shop] { openHangarTab(shop, MainMenuManager::kDronesTab); });
    home.store->onClick.addListener(menu, [shop] { openHangarTab(shop, MainMenuManager::kStoreTab); });
    engine::Ref<engine::SceneObject> profileRoot = profile.root;
    home.profile->onClick.addListener(menu, [profileRoot] {
        if (profileRoot) profileRoot->setActive(true);
    });

    menu.allScreensArray = {home.root, &map, &briefing};
    menu.drones = home.drones;
    menu.shop = hangar.root;
    menu.freeCoins_GemsPanel = freeCoins.root;
    menu.loadingPanal = loading.root;
    menu.UpgradePanel = &upgrade;
    menu.coins = home.coins;
    menu.gems = home.gems;
    menu.Watch_Video_Get_Gems = gemsOffer.root;
    menu.Watch_Video_Get_Gems_Text = gemsOffer.text;
    menu.Ten_GemsButton = gemsOffer.tenGemsButton;
    menu.Fifty_GemsButton = gemsOffer.fiftyGemsButton;
    menu.MainCanvas = &mainCanvas;
    menu.dailyRewardsCanvas = dailyCanvas.root;
    menu.dailyRewardsPanel = daily.root;
    menu.Cutscene = cutscene.root;
    if (gm) menu.audioManager = gm->audioManager;
}

}  // namespace nebula
