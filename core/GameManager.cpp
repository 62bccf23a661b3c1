/*
 * Keeps one game manager alive across scene loads and uses it to carry the player's choices from
 * the menu into a level. On the menu side a copy of the chosen hangar entry is stored as a child
 * of this object; on the level side the newest child is read back. LevelStarted() then starts the
 * music, reads the best score, spends the chosen boosts and adds the level's reward to the level
 * manager. The reward and star rules depend on the level number and the result of the run, not on
 * this object's state.
 */
#include "core/GameManager.h"

#include <cmath>
#include <string>

#include "core/AudioManager.h"
#include "core/DronesData.h"
#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace nebula {

// Gems come only on the boss levels. Level 10 still pays as the first row does, so 10 and 11
// both give 1500 coins.
LevelReward rewardFor(int n) {
    // Level 3 pays 800 coins; level 4 pays 900 coins and 3 gems.
    if (n >= 0 && n <= 10) {
        int gems = 0;
        if (n == 4) gems = 3;
        if (n == 9) gems = 5;
        return {100 * n + 500, gems};
    }
    // Here level 14 pays 1800 coins and 5 gems, and level 49 pays 5300 coins and 12 gems.
    if (n >= 11 && n <= 50) {
        int gems = 0;
        switch (n) {
            case 14:
            case 19:
                gems = 5;
                break;
            case 24:
                gems = 7;
                break;
            case 29:
            case 34:
            case 39:
                gems = 10;
                break;
            case 44:
            case 49:
                gems = 12;
                break;
            default:
                break;
        }
        return {100 * n + 400, gems};
    }
    // A number outside both ranges, negative ones included, pays zero coins and zero gems.
    return {};
}

namespace {

// An unassigned source costs only that one sound: it is logged under the given name and the caller
// carries on.
void play(const engine::Ref<engine::AudioSource>& source, bool isPlay, const char* what) {
    if (!source) {
        engine::logError(std::string(what) + " is not assigned.");
        return;
    }
    if (isPlay) {
        source->play();
    } else {
        source->stop();
    }
}

}  // namespace

engine::Ref<GameManager> GameManager::instance;

void GameManager::onCreate() {
    if (instance && !instance.refersTo(this)) {
        // A later load of the menu scene: the first game manager stays.
        runtime().destroy(&object());
        return;
    }
    instance = this;
    // The drone copy is kept as a child of this object, so it outlives the menu scene only because
    // this object does.
    runtime().keepAcrossLoads(object());
    PlayerPreference::LoadData();
}

void GameManager::onStart() {
    // A manager turned away in onCreate() must not start the menu music as well.
    if (!instance.refersTo(this)) return;
    MainMenuBGMPlay(true);
}

void GameManager::MainMenuBGMPlay(bool isPlay) {
    if (!audioManager) {
        engine::logError("Audio manager is not assigned.");
        return;
    }
    play(audioManager->mainMenu_BGM, isPlay, "Main menu music");
}

// Touches the gameplay track only; the menu music has to be stopped by its own call.
void GameManager::GamePlayBGMPlay(bool isPlay) {
    if (!audioManager) {
        engine::logError("Audio manager is not assigned.");
        return;
    }
    play(audioManager->gamePlay_BGM, isPlay, "Gameplay music");
}

// A second call in one run would add the reward again: on a level not yet cleared, level 4 would
// offer 1800 coins instead of 900.
void GameManager::LevelStarted() {
    engine::logInfo("LevelStarted");
    GamePlayBGMPlay(true);
    GetBestScore();
    CheckBoosts();
    GetLevelRewards(PlayerPreference::levelNo());
}

void GameManager::GetBestScore() {
    bestScoreLevel = PlayerPreference::valueAt(PlayerPreference::bestScore, PlayerPreference::levelNo());
}

void GameManager::CheckBoosts() {
    // Without a level manager the choices are still cleared below, so they do not carry over into
    // a later run.
    LevelManager* level = LevelManager::instance.get();
    if (!level) {
        engine::logError("Level manager is not in the scene; the boosts are not applied.");
    } else {
        if (isDoubleBullets) level->DoubleTheBullets();
        if (isShield) level->ShieldPowerup();
        if (isElectricutuion) level->ElectricutuionPowerup();
    }
    // Each choice is for one run only; its stock was taken when it was chosen.
    isDoubleBullets = false;
    isShield = false;
    isElectricutuion = false;
}

void GameManager::GetLevelData(int levelNo) { GetLevelRewards(levelNo); }

void GameManager::GetLevelRewards(int levelNo) {
    LevelManager* level = LevelManager::instance.get();
    if (!level) {
        engine::logError("Level manager is not in the scene; no level reward is set.");
        return;
    }
    // Replays pay nothing, and the scene's starting values are dropped too. With levelCleared() at
    // 5, levels 0 to 4 give zero, while level 5 still adds 1000 coins.
    if (levelNo < PlayerPreference::levelCleared()) {
        level->levelRewardsCoins = 0;
        level->levelRewardsGems = 0;
        return;
    }
    // Added to the scene's starting values, not assigned.
    const LevelReward reward = rewardFor(levelNo);
    level->levelRewardsCoins += reward.coins;
    level->levelRewardsGems += reward.gems;
}

void GameManager::GetSelectedDroneDataFromMainMenu() {
    if (!selectedDroneData) {
        engine::logError("Selected drone data is not assigned.");
        return;
    }
    selectedDroneObject = &selectedDroneData->object();
    // Going on would clone the kept copy and then destroy it, although selectedDroneObject refers
    // to it.
    if (handedOverDrone_.refersTo(selectedDroneObject.get())) return;  // already the copy we keep
    engine::SceneObject* copy = runtime().cloneObject(*selectedDroneObject, &object());
    // One copy is enough: each play from the menu would otherwise leave one more behind.
    if (handedOverDrone_) runtime().destroy(handedOverDrone_.get());
    // selectedDroneObject still refers to the object that was chosen, not to the copy;
    // GetSelectedDroneDataFromGamePlay() switches both selected references over to the copy.
    handedOverDrone_ = copy;
}

void GameManager::GetSelectedDroneDataFromGamePlay() {
    const int count = object().childCount();
    if (count == 0) {
        engine::logError("No drone was handed over from the main menu.");
        return;
    }
    // Any child counts here, so nothing else may be added under this object after the copy. The
    // last child is taken because an older copy may still be waiting for its removal.
    engine::SceneObject* newest = object().child(count - 1);
    selectedDroneObject = newest;
    selectedDroneData = newest ? newest->getComponent<DronesData>() : nullptr;
    if (!selectedDroneData) engine::logError("The handed-over drone carries no drone data.");
}

void GameManager::ResetScore() { scoreLevel = 0; }

int GameManager::ParSeconds(int levelNo) {
    constexpr int kSecondsPerWave = 20;
    constexpr int kSecondsForBoss = 120;
    // Boss levels are 4, 9, 14 and so on, the same ones that pay gems in rewardFor(). A boss level
    // with three waves has a par of 3 * 20 + 120 = 180 seconds.
    const bool boss = PlayerPreference::validLevel(levelNo) && levelNo % 5 == 4;
    return kSecondsPerWave * LevelManager::GetNoOfWaves(levelNo) + (boss ? kSecondsForBoss : 0);
}

// The two extra stars are independent: a win within par after losing the drone gives 2, and so
// does a slow win without losing it.
int GameManager::StarsEarned(bool won, bool droneLost, double playSeconds, int levelNo) {
    if (!won) return 0;
    int stars = 1;
    if (!droneLost) ++stars;
    // Whole seconds, as the result screen shows them: 01:20 is still within a par of 80.
    if (std::floor(playSeconds) <= ParSeconds(levelNo)) ++stars;
    return stars;
}

void GameManager::ResetLevelWin() { levelWin = false; }

}  // namespace nebula
