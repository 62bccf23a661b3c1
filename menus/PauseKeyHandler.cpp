#include "menus/PauseKeyHandler.h"

#include "level/LevelManager.h"
#include "menus/PauseHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiNavigator.h"

namespace nebula {

namespace {

bool showing(const engine::Ref<engine::SceneObject>& panel) { return panel && panel->activeInHierarchy(); }

bool onCanvas(const engine::SceneObject& object) {
    for (const engine::SceneObject* o = &object; o; o = o->parent())
        if (o->getComponent<engine::Canvas>()) return true;
    return false;
}

// The level map (and the briefing over it) may be open over the pause screen: the keys then
// leave the level paused, as a finger could not reach Resume either.
bool pauseScreenOnTop(engine::Runtime& runtime, const LevelManager& level) {
    auto* screen = level.pausePanel ? level.pausePanel->getComponent<PauseHandler>() : nullptr;
    engine::Button* resume = screen ? screen->resumeButton.get() : nullptr;
    if (!resume || !onCanvas(resume->object())) return true;
    return engine::UiNavigator::ensure(runtime).isReachable(*resume);
}

}  // namespace

void PauseKeyHandler::onFrame() {
    const engine::Input& input = engine::Input::of(runtime());
    if (!input.keyDown(engine::Key::Escape) && !input.keyDown(engine::Key::Back) && !input.keyDown(engine::Key::Pause))
        return;
    LevelManager* level = LevelManager::instance.get();
    if (level && level->isPaused) {
        if (pauseScreenOnTop(runtime(), *level)) ResumeLevel();
    } else {
        PauseLevel();
    }
}

void PauseKeyHandler::OnFocusLost(engine::Runtime& runtime) {
    // Only pauses: a second focus loss must not toggle the game back on.
    for (PauseKeyHandler* handler : runtime.findComponents<PauseKeyHandler>()) {
        if (!handler->isActiveAndEnabled()) continue;
        handler->PauseLevel();
        return;
    }
}

bool PauseKeyHandler::PauseLevel() {
    LevelManager* level = LevelManager::instance.get();
    if (!level || !level->isActiveAndEnabled() || level->isPaused) return false;
    // The result screen and the revive offer have their own buttons; a pause there would
    // leave the game frozen behind them.
    if (showing(level->winlosePanel) || showing(level->revivePanel)) return false;
    if (!level->pausePanel) {
        engine::logError("Pause panel is not assigned.");
        return false;
    }
    level->pausePanel->setActive(true);
    level->Pause();
    return true;
}

bool PauseKeyHandler::ResumeLevel() {
    LevelManager* level = LevelManager::instance.get();
    if (!level || !level->isPaused) return false;
    PauseHandler* screen = level->pausePanel ? level->pausePanel->getComponent<PauseHandler>() : nullptr;
    if (screen && showing(level->pausePanel)) {
        screen->OnPressResume();
        return true;
    }
    if (level->pausePanel) level->pausePanel->setActive(false);
    level->Pause();
    return true;
}

}  // namespace nebula
