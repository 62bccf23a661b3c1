/*
 * Fills the result screen once from the game manager, the level manager and the saved data, then
 * turns a button press into a scene load. onCreate loads the saved data and takes the game
 * manager; onStart binds the buttons and then works out the outcome, stars, score and time.
 * GiveStars and SetScore also write their results into the saved rows, so showing the screen is
 * what records the play. Home, Next and Retry end in Leave, whose leaving_ flag lets one press
 * through, and the load itself follows a frame later in a routine.
 */
#include "menus/LevelWinFailHandler.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/SceneRefs.h"
#include "core/SceneIndex.h"
#include "level/LevelManager.h"
#include "menus/ButtonLookup.h"
#include "menus/TimeController.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace nebula {

engine::Ref<LevelWinFailHandler> LevelWinFailHandler::instance;

namespace {

// The "starsOfLevel_" entry a finished level gets, won or lost; saved files rely on it. The
// stars a level earned are kept apart (PlayerPreference::bestStars).
constexpr int kStarsForPlayedLevel = 2;

// A missing object is logged and skipped, so one unassigned reference does not stop the rest of
// the screen from being filled in.
void show(const engine::Ref<engine::SceneObject>& object, const char* what) {
    if (!object) {
        engine::logError(std::string(what) + " is not assigned.");
        return;
    }
    object->setActive(true);
}

void reportLevelOutside(int levelNo) {
    engine::logError("Level number " + std::to_string(levelNo) + " is outside the saved levels; its results are not kept.");
}

}  // namespace

void LevelWinFailHandler::onCreate() {
    instance = this;
    // The steps run from onStart read and write the saved rows, so the data has to be loaded
    // before them.
    PlayerPreference::LoadData();
    gameManager = GameManager::instance;
}

void LevelWinFailHandler::onStart() {
    SetObjective();
    // The lookup must come before the listeners are added: a button reference still empty at that
    // point is passed over silently and its button would do nothing.
    GetButtons();
    GetButtonsListners();
    WinLoseCheck();
    GiveStars();
    SetScore();
    SetTime();
}

void LevelWinFailHandler::UpdateCoinText(int coin) { setText(coinText, std::to_string(coin), "Coin text"); }

void LevelWinFailHandler::UpdateGemText(int gem) { setText(gemText, std::to_string(gem), "Gem text"); }

// Shows the level's coin and gem reward as it stands when the screen starts; a later change
// reaches the labels through UpdateCoinText and UpdateGemText.
void LevelWinFailHandler::SetObjective() {
    LevelManager* level = LevelManager::instance.get();
    if (!level) {
        engine::logError("No level manager for the level's reward.");
        return;
    }
    UpdateCoinText(level->levelRewardsCoins);
    UpdateGemText(level->levelRewardsGems);
}

void LevelWinFailHandler::GetButtons() {
    levelSelectionButton = buttonOf(levelSelection, "Level selection");
    homeButton = buttonOf(home, "Home");
    nextButton = buttonOf(next, "Next");
    retryButton = buttonOf(retry, "Retry");
}

void LevelWinFailHandler::GetButtonsListners() {
    // Tied to this screen, so a click that outlives it runs nothing.
    if (levelSelectionButton) levelSelectionButton->onClick.addListener(*this, [this] { OnPressLevelSelection(); });
    if (homeButton) homeButton->onClick.addListener(*this, [this] { OnPressHome(); });
    if (nextButton) nextButton->onClick.addListener(*this, [this] { OnPressNext(); });
    if (retryButton) retryButton->onClick.addListener(*this, [this] { OnPressRetry(); });
}

void LevelWinFailHandler::WinLoseCheck() {
    if (!gameManager) {
        engine::logError("Game manager is missing; the result screen shows no outcome.");
        return;
    }
    // Objects are only switched on here. The other title and button keep the state the scene gave
    // them, so all four have to start hidden.
    if (gameManager->levelWin) {
        show(TitleWin, "Win title");
        show(next, "Next button");
    } else {
        show(TitleLose, "Lose title");
        show(retry, "Retry button");
    }
}

void LevelWinFailHandler::GiveStars() {
    if (!gameManager) {
        engine::logError("Game manager is missing; no stars are given.");
        return;
    }
    gameManager->noOfStars = EarnedStars();
    const int n = gameManager->noOfStars;
    const int levelNo = PlayerPreference::levelNo();
    if (PlayerPreference::validLevel(levelNo)) {
        PlayerPreference::setAt(PlayerPreference::allLevelsStars, levelNo, kStarsForPlayedLevel);
        PlayerPreference::KeepBestStars(levelNo, n);
        // The level's end clears a first win in the frame it pays it; only a screen shown
        // without that end (no level manager) clears it here.
        const LevelManager* level = LevelManager::instance.get();
        const bool clearedAlready = level && level->FirstWinPaid();
        // A win at or beyond the cleared number raises it by exactly one: with 7 stored, winning
        // level 7 makes it 8, while winning level 3 again leaves it at 7. The FirstWinPaid test
        // keeps one win from being counted twice.
        if (gameManager->levelWin && levelNo >= PlayerPreference::levelCleared() && !clearedAlready)
            PlayerPreference::levelCleared(PlayerPreference::levelCleared() + 1);
        PlayerPreference::SaveData();
    } else {
        // A level that does not exist unlocks nothing and has no row to write.
        reportLevelOutside(levelNo);
    }
    engine::logInfo("No of stars: " + std::to_string(n));
    // The count is limited to the star objects there are: 3 stars with two objects light two, and
    // an empty array lights none.
    const int lit = std::clamp(n, 0, static_cast<int>(starsArray.size()));
    for (int i = 0; i < lit; ++i) {
        const auto& star = starsArray[static_cast<std::size_t>(i)];
        if (star) star->setActive(true);
    }
}

void LevelWinFailHandler::SetScore() {
    if (!gameManager) {
        engine::logError("Game manager is missing; no score is shown.");
        return;
    }
    const int score = gameManager->scoreLevel;
    setText(scoreText, std::to_string(score), "Score text");
    const int levelNo = PlayerPreference::levelNo();
    // A level outside the saved rows has no best to compare with, so its own score is shown as the
    // best and nothing is stored.
    if (!PlayerPreference::validLevel(levelNo)) {
        setText(bestScoreText, std::to_string(score), "Best score text");
        return;
    }
    const int best = PlayerPreference::valueAt(PlayerPreference::bestScore, levelNo);
    // Only a strictly higher score replaces the row: against a best of 900, a score of 1200 is
    // stored and shown, while 900 or less leaves the row alone and shows 900.
    if (best < score) {
        PlayerPreference::setAt(PlayerPreference::bestScore, levelNo, score);
        setText(bestScoreText, std::to_string(score), "Best score text");
    } else {
        setText(bestScoreText, std::to_string(best), "Best score text");
    }
    PlayerPreference::SaveData();
}

int LevelWinFailHandler::EarnedStars() const {
    const LevelManager* level = LevelManager::instance.get();
    // Without the level or its clock the lives or the time cannot be told: no star for them.
    const bool droneLost = !level || level->DroneLost();
    const TimeController* clock = PlayClock();
    const double seconds = clock ? clock->Elapsed() : std::numeric_limits<double>::infinity();
    // Without a game manager the play is passed on as not won.
    return GameManager::StarsEarned(gameManager && gameManager->levelWin, droneLost, seconds,
                                    PlayerPreference::levelNo());
}

// Gives nullptr when the level manager, its timer object or the clock component on that object is
// absent, so callers must test the result.
TimeController* LevelWinFailHandler::PlayClock() const {
    LevelManager* level = LevelManager::instance.get();
    if (!level || !level->timeCounter) return nullptr;
    return level->timeCounter->getComponent<TimeController>();
}

void LevelWinFailHandler::SetTime() {
    TimeController* clock = PlayClock();
    if (!clock) {
        engine::logError("Level timer is not assigned.");
        return;
    }
    setText(timeText, clock->GetTime(), "Time text");
    setText(bestTimeText, clock->GetTime(), "Best time text");
}

void LevelWinFailHandler::OnPressLevelSelection() { engine::logInfo("2x"); }

void LevelWinFailHandler::OnPressHome() {
    engine::logInfo("OnPressHome");
    if (leaving_) return;
    // SetScore has already copied the score to the labels and the best-score row by the time a
    // button can be pressed, so the reset does not lose it.
    if (gameManager) gameManager->ResetScore();
    Leave(scenes::kHome);
}

void LevelWinFailHandler::OnPressNext() {
    engine::logInfo("OnPressNext");
    if (leaving_) return;  // a second press before the load would skip a level
    if (gamePanel) gamePanel->setActive(false);
    if (gameManager) gameManager->ResetScore();
    const int levelNo = PlayerPreference::levelNo();
    if (!PlayerPreference::validLevel(levelNo + 1)) {
        // Nothing after the last level: back to the menu, the level number stays.
        engine::logInfo("No level after " + std::to_string(levelNo) + "; going home.");
        Leave(scenes::kHome);
        return;
    }
    // The number is moved before the load is started, so the gameplay scene comes up with the next
    // level: after level 12 it holds 13. Retry loads the same scene with the number unchanged.
    PlayerPreference::levelNo(levelNo + 1);
    Leave(scenes::kGameplay);
}

void LevelWinFailHandler::OnPressRetry() {
    engine::logInfo("OnPressRetry");
    if (leaving_) return;
    if (gameManager) gameManager->ResetScore();
    Leave(scenes::kGameplay);
}

bool LevelWinFailHandler::Leave(int sceneNo) {
    if (leaving_) return false;
    // Nothing in this class clears the flag again, so one screen starts at most one load.
    leaving_ = true;
    startRoutine(LoadMainMenuScene(sceneNo));
    return true;
}

engine::Routine LevelWinFailHandler::LoadMainMenuScene(int sceneNo) {
    // Waiting a frame lets the click handler that started this return before the scene is
    // replaced.
    co_await engine::nextFrame();
    runtime().loadScene(sceneNo);
}

}  // namespace nebula
