#include "scenes/GameScenes.h"

#include <string>

#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/SceneIndex.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "scenes/gameplay/GameplayScene.h"
#include "scenes/menu/MenuScene.h"
#include "scenes/shared/GameManagerTemplate.h"
#include "scenes/shared/LevelStart.h"
#include "scenes/splash/SplashScene.h"
#include "services/AdPlacements.h"

namespace nebula {

namespace {

// The menu music starts when the game manager does; a level started directly stops it
// again in the same frame, as the menu does before it loads a level.
class MenuMusicOff : public engine::Component {
public:
    void onStart() override {
        if (GameManager* gm = GameManager::instance.get()) gm->MainMenuBGMPlay(false);
        setEnabled(false);
    }
};

}  // namespace

void registerGameScenes(engine::Runtime& runtime) {
    InstallAdResumeRule(runtime);
    runtime.registerScene(scenes::kSplash, "Splash", buildSplashScene);
    runtime.registerScene(scenes::kHome, "MainMenu", buildMenuScene);
    runtime.registerScene(scenes::kGameplay, "Gameplay.", buildGameplayScene);
}

bool startLevelDirectly(engine::Runtime& runtime, int levelNo) { return startLevelDirectly(runtime, levelNo, {}); }

bool startLevelDirectly(engine::Runtime& runtime, int levelNo, const std::function<void(DronesData&)>& beforeLoad) {
    if (!PlayerPreference::validLevel(levelNo)) {
        engine::logError("Level number " + std::to_string(levelNo) + " is outside the levels 0 to 49.");
        return false;
    }
    if (!runtime.hasScene(scenes::kGameplay)) {
        engine::logError("The gameplay scene is not registered.");
        return false;
    }
    const bool fresh = !GameManager::instance;
    GameManager* gm = ensureGameManager(runtime);
    if (!gm) return false;
    if (fresh) gm->object().addComponent<MenuMusicOff>();
    // The entry stays in the scene that is left; the game manager keeps its copy.
    DronesData& entry = MakeSelectedDroneEntry(runtime);
    if (beforeLoad) beforeLoad(entry);
    return HandOverAndLoad(runtime, entry, levelNo);
}

}  // namespace nebula
