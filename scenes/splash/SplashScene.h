#pragma once
// Scene 0, where the game starts: the consent dialog on the first start, then the splash
// (the title for seven seconds) and the main menu. Under its canvas "Canvas":
//   Consent/Panel/PrivacyPolicy   opens the privacy policy in the browser
//   Consent/Panel/Terms           opens the terms and conditions
//   Consent/Panel/Accept          ConsentScript::Yes
//   Splash                        covers everything once shown; nothing on it is tappable
// The links come from the runtime's ConsentSettings.
#include "platform/engine/Ref.h"

namespace engine {
class Button;
class Runtime;
class SceneObject;
}  // namespace engine

namespace nebula {

class ConsentScript;

struct ConsentSceneParts {
    engine::Ref<ConsentScript> consent;
    engine::Ref<engine::SceneObject> dialog;
    engine::Ref<engine::SceneObject> splash;
    engine::Ref<engine::Button> accept;
    engine::Ref<engine::Button> privacyPolicy;
    engine::Ref<engine::Button> terms;
};

// Builds the scene into the runtime and returns its parts (for tests and tools).
ConsentSceneParts buildConsentScene(engine::Runtime& runtime);
// The scene builder registered as scene 0.
void buildSplashScene(engine::Runtime& runtime);

}  // namespace nebula
