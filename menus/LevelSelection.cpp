/*
 * Turns one map button into a view of the saved progress. Creation loads the save, hooks up the
 * tap, reads the level number from the object's name and collects the children, and only then sets
 * markers, stars and number, since each step uses what the one before stored. Enabling the button
 * merely refreshes the picture of the selected drone. A tap stores the level number in
 * PlayerPreference first and then opens the briefing, through LevelManager on the gameplay map and
 * through MainMenuManager elsewhere.
 */
#include "menus/LevelSelection.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/LevelNumbers.h"
#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "menus/DroneFlyAnimation.h"
#include "menus/LevelSelectionHandler.h"
#include "menus/MainMenuManager.h"
#include "menus/NameNumber.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace nebula {

namespace {
// The number behind this marker counts from 0, while the label counts from 1: the button
// "Level-12" holds levelNo 12 and reads 13.
constexpr const char* kNameMarker = "Level-";
}  // namespace

void LevelSelection::onCreate() {
    PlayerPreference::LoadData();
    thisLevelButton = getComponent<engine::Button>();
    if (!thisLevelButton) {
        engine::logError("Level button " + object().name + " has no button.");
        return;
    }
    engine::Ref<LevelSelection> self = this;
    // Hooked up before the name is checked, so a badly named button still answers a tap: levelNo
    // is then -1 and OnClickLevel logs it instead of opening a briefing.
    thisLevelButton->onClick.addListener(*this, [self] {
        if (self) self->OnClickLevel();
    });
    // Bad scene data leaves the button as it was built: one line, no half-made state.
    if (!GetLevelNo() || !GetLevelsStatusImages()) return;
    // GetStarts has to run before SetLevelStatus, which ends in FillStars and uses the stars
    // container and its list.
    GetStarts();
    SetLevelStatus();
    ShowNumber();
}

// Runs at each enabling, so a drone selected while the map was hidden appears when it comes back.
// Buttons without an image skip the lookup and its error lines.
void LevelSelection::onEnable() {
    if (image) ShowSelectedDrone();
}

int LevelSelection::StarsEarned(int levelNo) {
    // The saved stars of a level; a best-stars row, once saved, takes this place.
    return PlayerPreference::valueAt(PlayerPreference::allLevelsStars, levelNo);
}

// Stores the number only after both checks pass; on failure levelNo keeps its -1, which
// OnClickLevel rejects. "Level-49" is accepted, while "Level-50" has a number but fails the range
// check.
bool LevelSelection::GetLevelNo() {
    const std::optional<int> parsed = numberInName(object().name, kNameMarker);
    if (!parsed) {
        engine::logError("Level button name " + object().name + " does not name a level (Level-0 to Level-49).");
        return false;
    }
    if (!PlayerPreference::validLevel(*parsed)) {
        engine::logError("Level button " + object().name + " names a level outside 0 to 49.");
        return false;
    }
    levelNo = *parsed;
    return true;
}

// Needs at least six children and ignores further ones. A failure also takes back the level number
// that GetLevelNo has just stored, so call it after that method, not before.
bool LevelSelection::GetLevelsStatusImages() {
    if (object().childCount() < kStatusCount) {
        engine::logError("Level button " + object().name + " has " + std::to_string(object().childCount()) +
                         " children; it needs its six status children.");
        levelNo = -1;  // nothing to show, nothing to choose
        return false;
    }
    levelStatus.clear();
    // Child i lands at index i, which lets the Status values index the list directly. Reordering
    // the children in the scene would swap the markers without an error.
    for (int i = 0; i < kStatusCount; ++i) levelStatus.emplace_back(object().child(i));
    return true;
}

// Takes the last entry as the stars container, which is kStars because exactly six children were
// stored. On an empty levelStatus, back() would be undefined, so this may run only after
// GetLevelsStatusImages succeeds.
void LevelSelection::GetStarts() {
    stars = levelStatus.back();
    starsFill.clear();
    for (int i = 0; i < stars->childCount(); ++i) starsFill.emplace_back(stars->child(i));
}

// Compares the level with the count of cleared levels, which is also the number of the next level
// to play. With 12 cleared, levels 0 to 11 show as cleared, 12 as current and 13 onwards as
// locked. Markers are only switched on here, never off, so the others keep the state the scene
// gave them.
void LevelSelection::SetLevelStatus() {
    const int cleared = PlayerPreference::levelCleared();
    const auto show = [this](Status s) { levelStatus[static_cast<std::size_t>(s)]->setActive(true); };
    // Tested first, so a boss level shows the boss marker whether it is cleared, current or
    // locked; only interactable tells these apart. With 9 cleared, boss level 9 can be tapped and
    // boss level 14 cannot.
    if (bossLevel) {
        InstantiateDroneBoss();
        show(kBoss);
        thisLevelButton->interactable = levelNo <= cleared;
    } else if (levelNo < cleared) {
        thisLevelButton->interactable = true;
        show(kCleared);
    } else if (levelNo == cleared) {
        thisLevelButton->interactable = true;
        show(kCurrent);
    } else {
        thisLevelButton->interactable = false;
        show(kLocked);
    }
    FillStars();
}

void LevelSelection::FillStars() {
    // Only a cleared level has earned stars to show.
    const bool cleared = levelNo < PlayerPreference::levelCleared();
    stars->setActive(cleared);
    if (!cleared) return;
    // The saved count is held between 0 and the number of stars in the scene. A count of 2 with
    // three stars lights indexes 0 and 1 and turns the third one's fill off.
    const int lit = std::clamp(StarsEarned(levelNo), 0, static_cast<int>(starsFill.size()));
    for (std::size_t i = 0; i < starsFill.size(); ++i) {
        engine::SceneObject* star = starsFill[i].get();
        if (!star) continue;
        // A star's first child is its fill; a star without one is the fill itself.
        engine::SceneObject* fill = star->childCount() > 0 ? star->child(0) : star;
        fill->setActive(static_cast<int>(i) < lit);
    }
}

void LevelSelection::ShowNumber() {
    engine::SceneObject* holder = levelStatus[kNumber].get();
    auto* label = holder ? holder->getComponent<engine::Text>() : nullptr;
    if (!label) {
        engine::logError("Level button " + object().name + " has no number label.");
        return;
    }
    label->text = std::to_string(levelNo + 1);
    label->fontSize = kNumberFontSize;
}

// Adds the boss picture as an extra child of the button. When the manager or the picture is
// missing it logs and returns, and SetLevelStatus still shows the boss marker.
void LevelSelection::InstantiateDroneBoss() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        engine::logError("No game manager: level " + std::to_string(levelNo + 1) + " shows no boss.");
        return;
    }
    const int index = bossSpriteIndex(levelNo);
    if (index < 0 || static_cast<std::size_t>(index) >= gm->bossSet.size() ||
        !gm->bossSet[static_cast<std::size_t>(index)]) {
        engine::logError("The boss set has no picture for level " + std::to_string(levelNo + 1) + ".");
        return;
    }
    engine::SceneObject& preview = runtime().createObject("BossPreview", &object());
    auto& rect = preview.addComponent<engine::RectTransform>();
    rect.anchoredPosition = bossPreviewPosition;
    preview.transform().setLocalScale({bossPreviewScale, bossPreviewScale, 1});
    auto& picture = preview.addComponent<engine::Image>();
    picture.sprite = gm->bossSet[static_cast<std::size_t>(index)];
    picture.raycastTarget = false;  // a bobbing picture must not take taps meant for its neighbours
    // Both sides must be positive for the fixed size to count; 200 x 0 falls back to the native
    // size. That size comes from the sprite, so the sprite is assigned above first.
    if (bossPreviewSize.x > 0 && bossPreviewSize.y > 0) {
        rect.sizeDelta = bossPreviewSize;
    } else {
        picture.setNativeSize();
    }
    // Last: the bob starts from the height just set.
    preview.addComponent<DroneFlyAnimation>(bossBobDistance, bossBobDuration);
}

// Borrows the sprite from the main menu's own drone object, so the map needs no second list of
// pictures. On each failure the image keeps the sprite it had.
void LevelSelection::ShowSelectedDrone() {
    MainMenuManager* menu = MainMenuManager::instance.get();
    if (!menu) {
        engine::logError("No main menu: level button " + object().name + " shows no drone.");
        return;
    }
    const int selected = PlayerPreference::selectedDrone();
    if (selected < 0 || static_cast<std::size_t>(selected) >= menu->drones.size() ||
        !menu->drones[static_cast<std::size_t>(selected)]) {
        engine::logError("The main menu shows no drone " + std::to_string(selected) + ".");
        return;
    }
    auto* shown = menu->drones[static_cast<std::size_t>(selected)]->getComponentInChildren<engine::Image>(true);
    if (!shown) {
        engine::logError("The main menu's drone " + std::to_string(selected) + " has no picture.");
        return;
    }
    image->sprite = shown->sprite;
}

void LevelSelection::OnClickLevel() {
    if (!PlayerPreference::validLevel(levelNo)) {
        engine::logError("Level button " + object().name + " stands for no level.");
        return;
    }
    // Stored before a panel opens, because the briefing reads this number when it is enabled and
    // would otherwise show the level chosen before.
    PlayerPreference::levelNo(levelNo);
    LevelSelectionHandler* map = LevelSelectionHandler::instance.get();
    if (map && map->isGamePlay) {
        LevelManager* level = LevelManager::instance.get();
        if (!level || !level->levelStartPanel) {
            engine::logError("The gameplay scene's briefing panel is not assigned.");
            return;
        }
        level->levelStartPanel->setActive(true);
        return;
    }
    MainMenuManager* menu = MainMenuManager::instance.get();
    if (!menu) {
        engine::logError("No main menu to open the briefing.");
        return;
    }
    // SetScreens takes no argument, so the index is moved on before the call.
    ++menu->screenIndex;
    menu->SetScreens();
}

}  // namespace nebula
