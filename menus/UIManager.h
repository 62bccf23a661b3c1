#pragma once
// An alternate level-UI manager: the standard banner when it starts, and Home, Play-again and
// Next actions for buttons bound in scene data, each loading the scene named "Gameplay.".
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Text;
}

namespace nebula {

class UIManager : public engine::Component {
public:
    static engine::Ref<UIManager> Instance;  // the first one created

    // Not read by its own code; kept for the scenes that set them.
    engine::Ref<engine::SceneObject> WinPanel;
    engine::Ref<engine::SceneObject> MainMenu;
    engine::Ref<engine::SceneObject> LosePanel;
    engine::Ref<engine::SceneObject> PausePanel;
    engine::Ref<engine::SceneObject> DailyRewards;
    engine::Ref<engine::SceneObject> GameplayPanel;
    engine::Ref<engine::Text> DRDay1;

    static constexpr const char* kSceneName = "Gameplay.";

    void onCreate() override;

    void Home();
    void PlayAgain();
    void Next();
    void WithDelay();

private:
    void LoadGameplay();
};

}  // namespace nebula
