#pragma once
// Scene 1's story cutscene: a full-screen canvas of its own over the menu, with the opening's
// shots (the fleet, a world under attack, the pilots, the launch), the intro caption, the
// speakers' cards, the dialogue line with its continue button, and a skip button.
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace nebula {

class CutsceneDialogue;

// Above the menu's canvases, below the ads and the save notice.
inline constexpr int kCutsceneSorting = 500;
// The letterbox: the film runs between these bars; the dialogue sits in the bottom one.
inline constexpr float kCutsceneTopBar = 100;
inline constexpr float kCutsceneBottomBar = 330;

struct CutsceneParts {
    engine::SceneObject* root = nullptr;     // MainMenuManager::Cutscene; built hidden
    CutsceneDialogue* dialogue = nullptr;    // on root; TO_BE_TURNED_OFF / ON are the scene's to fill
    engine::SceneObject* opening = nullptr;  // the first child: the shots
    engine::Text* intro = nullptr;           // StartingdialogueEditor
    engine::Text* line = nullptr;            // every dialogueEditor entry
    engine::Button* continueButton = nullptr;
    engine::Button* skipButton = nullptr;
};

// A top-level object of its own, hidden until the menu shows it on the first start.
CutsceneParts buildCutscene(engine::Runtime& rt);

// Seconds from the cutscene's start at which the shots change, following the intro lines:
// the attack follows the fleet as the third line begins, the launch follows the pilots as
// the sixth does.
double cutsceneAttackStarts();
double cutsceneLaunchStarts();

}  // namespace nebula
