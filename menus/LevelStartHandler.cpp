/*
 * Shows the briefing for the level stored in PlayerPreference and moves boost units between the
 * saved stock and the flags in GameManager. Each enabling redraws title, objective, pictures and
 * boost slots. A press that finds stock flips the flag, moves one unit, records the direction in
 * tempTick and lets SetUI save and redraw that slot. Play goes through the main menu, or reloads
 * the gameplay scene when the briefing is already in it.
 */
#include "menus/LevelStartHandler.h"

#include <string>

#include "core/GameManager.h"
#include "core/LevelNumbers.h"
#include "core/PlayerPreference.h"
#include "core/SceneIndex.h"
#include "menus/MainMenuManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace nebula {

namespace {

void setActive(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}

// Returns a reference, so assigning to the result changes the saved stock itself. This powerUps is
// PlayerPreference's array of counts, not the handler's array of labels with the same name. The
// index is not checked here: callers pass 0 to 2 or test validBoost first.
int& stockOf(int n) { return PlayerPreference::powerUps[static_cast<std::size_t>(n)]; }

// The picture at `index`, or nothing when the list has none there.
engine::SpritePtr pick(const std::vector<engine::SpritePtr>& list, int index) {
    // A null entry inside the list also comes back as null, so callers test the result and not the
    // index.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)];
}

}  // namespace

void LevelStartHandler::onCreate() {
    PlayerPreference::LoadData();
    for (int i = 0; i < kBoosts; ++i) {
        const auto& label = powerUps[static_cast<std::size_t>(i)];
        if (!label) {
            engine::logError("Briefing: the count label of boost " + std::to_string(i) + " is not assigned.");
            continue;
        }
        // The count object is derived from its label, so the two cannot point at different slots.
        // A slot without a label keeps what it had, and the setActive helper skips it when empty.
        noOfPowerups[static_cast<std::size_t>(i)] = &label->object();
    }
}

void LevelStartHandler::onEnable() {
    const int level = PlayerPreference::levelNo();
    if (levelNo) {
        levelNo->text = "LEVEL " + std::to_string(level + 1);
    } else {
        engine::logError("Briefing: the level title is not assigned.");
    }
    // Every level that ends with a boss says so, the fifth ones as well as the tenth.
    if (objectiveText) {
        objectiveText->text = isBossLevel(level) ? "KILL THE BOSS" : "MAKE THE MAXIMUM SCORE";
    } else {
        engine::logError("Briefing: the objective text is not assigned.");
    }
    ShowLevelPictures(level);
    SetValuesForPowerUps();
}

// Redraws each slot from the flag and the stock, not from the last press, so it also fits a
// briefing opened again with boosts already taken. Without a game manager there is no flag, and
// the stock alone decides.
void LevelStartHandler::SetValuesForPowerUps() {
    for (int i = 0; i < kBoosts; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const int stock = stockOf(i);
        const bool* chosen = BoostFlag(i);
        // Tested before the stock, because taking the last unit leaves 0 behind: a slot with stock
        // 1 that was just taken would otherwise show the plus sign instead of the tick.
        if (chosen && *chosen) {
            // Taken and waiting for the level: the tick stands for it.
            setActive(plusSigns[k], false);
            setActive(noOfPowerups[k], false);
            setActive(tickSigns[k], true);
        } else if (stock != 0) {
            // Also after a refill: the count comes back and the plus sign goes.
            if (powerUps[k]) powerUps[k]->text = std::to_string(stock);
            setActive(noOfPowerups[k], true);
            setActive(plusSigns[k], false);
        } else {
            setActive(noOfPowerups[k], false);
            setActive(plusSigns[k], true);
        }
    }
}

// Hands out the address of the manager's own flag, so writing through it takes the boost into the
// level. The result is null without a manager or for a number outside 0 to 2. Fetch it anew for
// each use, since it is valid only as long as that manager lives.
bool* LevelStartHandler::BoostFlag(int n) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return nullptr;
    switch (n) {
        case 0:
            return &gm->isDoubleBullets;
        case 1:
            return &gm->isShield;
        case 2:
            return &gm->isElectricutuion;
        default:
            return nullptr;
    }
}

void LevelStartHandler::OnPressPowerup(int powerUpNo) {
    if (!PlayerPreference::validBoost(powerUpNo)) {
        engine::logInfo("Wrong Powerup");
        return;
    }
    const int n = powerUpNo;
    if (stockOf(n) == 0) {
        // An empty stock leads to the store's refills; the gameplay scene has no menu to go to.
        MainMenuManager* menu = MainMenuManager::instance.get();
        if (!menu) {
            engine::logInfo("Boost " + std::to_string(n) + " is empty; refills are sold in the main menu.");
            return;
        }
        menu->ShopPowerupSelection();
        menu->screenIndex = 0;
        return;
    }
    // Checked before anything is changed, so a missing manager costs the player no unit.
    bool* flag = BoostFlag(n);
    if (!flag) {
        engine::logError("No game manager to take boost " + std::to_string(n) + " into the level.");
        return;
    }
    *flag = !*flag;
    const auto k = static_cast<std::size_t>(n);
    // The flag has already been flipped, so true means the boost was just taken. From a stock of
    // 3, taking leaves 2 and giving back makes it 3 again.
    if (*flag) {
        stockOf(n) -= 1;
        tempTick = true;
        setActive(tickSigns[k], true);
    } else {
        // A saturating add keeps a stock at the top of its range from overflowing.
        stockOf(n) = PlayerPreference::SaturatingAdd(stockOf(n), 1);
        tempTick = false;
        setActive(tickSigns[k], false);
    }
    // SetUI goes by tempTick and the new stock, so both must be set before this call.
    SetUI(n);
}

// Valid only for the slot just pressed, since tempTick holds a single answer for all three boosts.
// To redraw the other slots use SetValuesForPowerUps.
void LevelStartHandler::SetUI(int n) {
    // The stock is saved at once, so the unit taken is gone even if the game is killed now.
    PlayerPreference::SaveData();
    const auto k = static_cast<std::size_t>(n);
    if (tempTick) {
        setActive(plusSigns[k], false);
        setActive(noOfPowerups[k], false);
        setActive(tickSigns[k], true);
        return;
    }
    setActive(tickSigns[k], false);
    if (stockOf(n) != 0) {
        setActive(noOfPowerups[k], true);
        if (powerUps[k]) powerUps[k]->text = std::to_string(stockOf(n));
    } else {
        setActive(noOfPowerups[k], false);
        setActive(plusSigns[k], true);
    }
}

void LevelStartHandler::OnClickPlay() {
    if (runtime().activeSceneIndex() != scenes::kGameplay) {
        MainMenuManager* menu = MainMenuManager::instance.get();
        if (!menu) {
            engine::logError("No main menu to start the level.");
            return;
        }
        menu->OnPressSecondPlay();
        return;
    }
    if (GameManager* gm = GameManager::instance.get()) {
        // Reset before the scene loads again, so the new attempt does not start with the old
        // points. A missing manager is logged but does not stop the load.
        gm->ResetScore();
    } else {
        engine::logError("No game manager to reset the score.");
    }
    runtime().loadScene(scenes::kGameplay);
}

// Picks the boss picture for a boss level and the planet picture for others. Both images are
// optional and independent, so one may be missing without affecting the other.
void LevelStartHandler::ShowLevelPictures(int level) {
    const int planet = planetOf(level);
    if (objectiveImage) {
        engine::SpritePtr picture;
        if (isBossLevel(level)) {
            if (GameManager* gm = GameManager::instance.get()) picture = pick(gm->bossSet, bossSpriteIndex(level));
        } else {
            picture = pick(planetPictures, planet);
        }
        // Without a picture the whole object is hidden, so the previous level's boss or planet
        // does not stay on show. The backdrop below instead keeps its old sprite, so the panel is
        // never left without one it had.
        objectiveImage->object().setActive(picture != nullptr);
        if (picture) objectiveImage->sprite = picture;
    }
    if (backdrop) {
        if (engine::SpritePtr picture = pick(backdropSprites, planet)) backdrop->sprite = picture;
    }
}

}  // namespace nebula
