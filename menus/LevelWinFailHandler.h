#pragma once
// The result screen at the end of a level: outcome, stars, reward, score against the best,
// play time, and the Next / Retry / Home buttons.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace nebula {

class GameManager;
class TimeController;

class LevelWinFailHandler : public engine::Component {
public:
    // The result screen created last.
    static engine::Ref<LevelWinFailHandler> instance;

    engine::Ref<engine::SceneObject> TitleWin;
    engine::Ref<engine::SceneObject> TitleLose;
    engine::Ref<engine::SceneObject> levelSelection;
    engine::Ref<engine::SceneObject> home;
    engine::Ref<engine::SceneObject> next;
    engine::Ref<engine::SceneObject> retry;
    std::vector<engine::Ref<engine::SceneObject>> starsArray;
    engine::Ref<engine::Text> coinText;
    engine::Ref<engine::Text> gemText;
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::Text> bestScoreText;
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::Text> bestTimeText;
    engine::Ref<engine::Button> levelSelectionButton;
    engine::Ref<engine::Button> homeButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> retryButton;
    engine::Ref<engine::SceneObject> levelPanel;
    engine::Ref<engine::SceneObject> gamePanel;
    engine::Ref<GameManager> gameManager;

    void onCreate() override;
    void onStart() override;

    // Called by the level flow after a doubled-reward video.
    void UpdateCoinText(int coin);
    void UpdateGemText(int gem);

private:
    void SetObjective();
    void GetButtons();
    void GetButtonsListners();
    void WinLoseCheck();
    void GiveStars();
    void SetScore();
    void SetTime();
    // The stars this play earned, by the game manager's rule.
    int EarnedStars() const;
    // The level's play-time clock, or nullptr.
    TimeController* PlayClock() const;

    void OnPressLevelSelection();
    void OnPressHome();
    void OnPressNext();
    void OnPressRetry();
    engine::Routine LoadMainMenuScene(int sceneNo);
    // Starts the load unless one is already on its way; false when it was.
    bool Leave(int sceneNo);

    bool leaving_ = false;  // a button already started a scene load
};

}  // namespace nebula
