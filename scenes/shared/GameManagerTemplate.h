#pragma once
// The game manager's scene data: the waves, the boss, the enemy picture sets, the number of
// stars and the audio holder with every sound, so any scene can create it.
#include "platform/engine/Template.h"

namespace engine {
class Runtime;
}

namespace nebula {

class GameManager;

engine::Template makeGameManagerTemplate();

// The live game manager, or a new one from the template when there is none yet (it survives
// loads). Inside a scene build the new one registers itself when the build ends.
GameManager* ensureGameManager(engine::Runtime& runtime);

}  // namespace nebula
