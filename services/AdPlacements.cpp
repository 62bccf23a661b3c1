/*
 * Registers a callback rather than a fixed number, so the pause state is read when the service
 * calls it; without a level instance it gives 1.
 */
#include "services/AdPlacements.h"

#include "level/LevelManager.h"
#include "platform/engine/Runtime.h"
#include "platform/services/AdService.h"

namespace nebula {

float TimeScaleAfterAd() {
    const LevelManager* level = LevelManager::instance.get();
    return level && level->isPaused ? 0.0f : 1.0f;
}

void InstallAdResumeRule(engine::Runtime& runtime) {
    engine::AdService::of(runtime).setResumeTimeScale([] { return TimeScaleAfterAd(); });
}

}  // namespace nebula
