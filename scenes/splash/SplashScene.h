#pragma once
// Scene 0 until the consent and splash screen exists: the title for a moment, then scene 1.
#include "platform/engine/Component.h"

namespace engine {
class Runtime;
}

namespace nebula {

// Loads the launcher (scene 1) as soon as the splash scene starts.
class SplashForward : public engine::Component {
public:
    void onStart() override;
};

void buildSplashScene(engine::Runtime& runtime);

}  // namespace nebula
