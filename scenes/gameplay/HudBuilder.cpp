#include "scenes/gameplay/HudBuilder.h"

#include <string>

#include "level/LevelClockLabel.h"
#include "level/LevelManager.h"
#include "menus/PauseKeyHandler.h"
#include "menus/TimeController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/KeyShortcut.h"
#include "scenes/shared/UiKit.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
namespace a = ui::anchor;

// Layout of the 540x960 HUD, in points.
constexpr float kStripHeight = 88;
constexpr Vec2 kPauseButton{42, -44};
constexpr float kPauseSize = 56;
constexpr float kPipSize = 13;
constexpr float kPipGap = 3;
constexpr Vec2 kPipsCentre{-104, -58};
const Color kDarkPip = Color::fromHtml("#727272").value_or(Color{0.45f, 0.45f, 0.45f, 1});  // as the level dims them
constexpr float kBannerY = 120;        // above the screen centre
constexpr Vec2 kBannerSize{540, 120};
constexpr float kBombX = -40;          // from the right edge: the drone never flies there
constexpr float kBombBottom = 130;
constexpr float kBombStep = 84;
constexpr float kBombSize = 66;

// Bomb buttons in stock order, with the pickup icon that brings each.
// The key of each (a pad's X, Y and shoulders arrive as these keys).
struct BombButton {
    const char* name;
    const char* icon;
    void (LevelManager::*perform)();
    engine::Key key;
};
constexpr BombButton kBombButtons[3] = {
    {"PattyButton", "pickup_4", &LevelManager::PerformPattyPower, engine::Key::Digit1},
    {"MayyoButton", "pickup_5", &LevelManager::PerformMayyoPower, engine::Key::Digit2},
    {"BurgerButton", "pickup_6", &LevelManager::PerformBurgerPower, engine::Key::Digit3},
};

void topStrip(engine::Runtime& rt, engine::SceneObject& hud, LevelManager& level, PauseKeyHandler& pauseKeys) {
    auto& strip = ui::node(rt, "TopStrip", hud, a::kTop, {0, -kStripHeight / 2}, {540, kStripHeight});
    ui::image(strip, "ui_white", ui::colors::kBar);
    auto& line = ui::node(rt, "Edge", strip, a::kBottom, {0, 1}, {540, 2});
    ui::image(line, "ui_white", Color{0.4f, 0.86f, 1, 0.35f});

    auto& pause = ui::node(rt, "PauseButton", hud, a::kTopLeft, kPauseButton, {kPauseSize, kPauseSize});
    ui::image(pause, "ui_pause");
    engine::Ref<PauseKeyHandler> keys = &pauseKeys;
    auto& pauseButton = pause.addComponent<engine::Button>();
    pauseButton.onClick.addListener(pauseKeys, [keys] {
        if (keys) keys->PauseLevel();
    });
    pauseButton.navigable = false;  // during play the arrows fly the drone; Escape pauses

    level.LevelNumber = &ui::labelNode(rt, "LevelNumber", hud, a::kTopLeft, {130, -28}, {110, 26}, "Level", 20,
                                       ui::colors::kText, engine::TextAlign::Left, true);
    // The level timer: its object is shown at the start and after a revive, hidden when the drone goes.
    auto& clock = ui::node(rt, "TimeCounter", hud, a::kTopLeft, {130, -58}, {110, 24});
    auto& clockText = ui::label(clock, "00:00", 18, ui::colors::kDim, engine::TextAlign::Left);
    clock.addComponent<TimeController>().TimerText = &clockText;
    clock.addComponent<LevelClockLabel>();
    clock.setActive(false);
    level.timeCounter = &clock;
    level.levelCompleteTime = &clockText;

    ui::labelNode(rt, "ScoreCaption", hud, a::kTop, {0, -20}, {140, 18}, "SCORE", 14, ui::colors::kDim,
                  engine::TextAlign::Center, true);
    level.ASText = &ui::labelNode(rt, "Score", hud, a::kTop, {0, -52}, {160, 38}, "0", 32, ui::colors::kGold,
                                  engine::TextAlign::Center, true);

    ui::labelNode(rt, "PowerCaption", hud, a::kTopRight, {kPipsCentre.x, -24}, {180, 18}, "POWER", 14,
                  ui::colors::kDim, engine::TextAlign::Center, true);
    const float rowWidth = kPipCount * kPipSize + (kPipCount - 1) * kPipGap;
    auto& pips = ui::node(rt, "BulletCount", hud, a::kTopRight, kPipsCentre, {rowWidth, kPipSize});
    for (int k = 0; k < kPipCount; ++k) {
        const float x = -rowWidth / 2 + kPipSize / 2 + static_cast<float>(k) * (kPipSize + kPipGap);
        auto& pip = ui::node(rt, "Pip" + std::to_string(k), pips, a::kCenter, {x, 0}, {kPipSize, kPipSize + 6});
        ui::image(pip, "ui_pip", kDarkPip);
    }
    level.bulletCount = &pips;
}

void waveBanner(engine::Runtime& rt, engine::SceneObject& hud, LevelManager& level) {
    // The panel's own picture is its backdrop: its children are counted by the level flow.
    auto& panel = ui::node(rt, "WavePanel", hud, a::kCenter, {0, kBannerY}, {kBannerSize.x, kBannerSize.y - 28});
    ui::image(panel, "ui_white", Color{0.02f, 0.04f, 0.12f, 0.55f}).raycastTarget = false;

    // Child 0: the wave counter, which is also the "wave" picture of the banner.
    auto& wave = ui::fill(rt, "WaveImage", panel);
    auto& waveArt = ui::fill(rt, "Art", wave, 14, 0, 14, 0);
    ui::image(waveArt, "ui_wave_banner");
    ui::labelNode(rt, "Caption", wave, a::kCenter, {-58, 0}, {150, 60}, "WAVE", 40, ui::colors::kText,
                  engine::TextAlign::Right, true);
    level.waveCountText = &ui::labelNode(rt, "WaveCount", wave, a::kCenter, {40, 2}, {70, 64}, "1", 50,
                                         ui::colors::kGold, engine::TextAlign::Center, true);
    ui::labelNode(rt, "Of", wave, a::kCenter, {86, -2}, {30, 40}, "/", 30, ui::colors::kDim);
    level.waveTotalText = &ui::labelNode(rt, "WaveTotal", wave, a::kCenter, {124, -2}, {60, 44}, "1", 32,
                                         ui::colors::kDim, engine::TextAlign::Left, true);
    level.waveImage = &wave;

    // Child 1: the boss warning.
    auto& boss = ui::fill(rt, "BossImage", panel);
    auto& bossArt = ui::fill(rt, "Art", boss, 14, 0, 14, 0);
    ui::image(bossArt, "ui_boss_banner");
    ui::labelNode(rt, "Caption", boss, a::kCenter, {0, 0}, {500, 64}, "BOSS INCOMING", 44, ui::colors::kDanger,
                  engine::TextAlign::Center, true);
    boss.setActive(false);
    level.bossImage = &boss;

    // Child 2: the tutorial's banner.
    auto& tutorial = ui::fill(rt, "TutorialBanner", panel);
    ui::labelNode(rt, "Caption", tutorial, a::kCenter, {0, 14}, {500, 50}, "TRAINING FLIGHT", 38, ui::colors::kAccent,
                  engine::TextAlign::Center, true);
    ui::labelNode(rt, "Hint", tutorial, a::kCenter, {0, -26}, {500, 28}, "Drag anywhere to fly. Your guns fire by themselves.",
                  18, ui::colors::kText);
    tutorial.setActive(false);

    panel.setActive(false);
    level.wavePanel = &panel;
}

void bombButtons(engine::Runtime& rt, engine::SceneObject& hud, LevelManager& level) {
    engine::Ref<LevelManager> lm = &level;
    for (std::size_t i = 0; i < 3; ++i) {
        const BombButton& bomb = kBombButtons[i];
        // Holder, button and count badge are all hidden while the stock is 0.
        auto& holder = ui::node(rt, std::string(bomb.name) + "Holder", hud, a::kBottomRight,
                                {kBombX, kBombBottom + kBombStep * static_cast<float>(2 - i)}, {kBombSize, kBombSize});
        auto& ring = ui::fill(rt, "Ring", holder, -6, -6, -6, -6);
        ui::image(ring, "spark", Color{1, 0.8f, 0.4f, 0.45f});
        ring.addComponent<engine::CanvasGroup>().blocksRaycasts = false;
        auto& buttonObject = ui::fill(rt, bomb.name, holder);
        ui::image(buttonObject, bomb.icon);
        auto perform = bomb.perform;
        auto& button = buttonObject.addComponent<engine::Button>();
        button.onClick.addListener(level, [lm, perform] {
            if (lm) (lm.get()->*perform)();
        });
        button.navigable = false;
        // Its key throws it while the button shows, as a tap would.
        buttonObject.addComponent<engine::KeyShortcut>().keys = {bomb.key};
        auto& badge = ui::node(rt, "CountBadge", buttonObject, a::kBottomRight, {-12, 10}, {28, 28});
        ui::panel(badge);
        // The count sits on a child of the badge: the level flow shows and hides the text's parent.
        level.PattyBurgerValuesText[i] = &ui::label(ui::fill(rt, "Count", badge), "0", 16, ui::colors::kGold,
                                                    engine::TextAlign::Center, true);
        level.PattyBurgerButtons[i] = &buttonObject;
        badge.setActive(false);
        buttonObject.setActive(false);
        holder.setActive(false);
    }
}

}  // namespace

engine::SceneObject& buildHud(engine::Runtime& rt, engine::SceneObject& canvas, LevelManager& level,
                              PauseKeyHandler& pauseKeys) {
    auto& hud = ui::fill(rt, "HUD", canvas);
    waveBanner(rt, hud, level);
    bombButtons(rt, hud, level);
    topStrip(rt, hud, level, pauseKeys);
    return hud;
}

}  // namespace nebula
