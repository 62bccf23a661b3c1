#include "menus/VolumeOnStart.h"

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Runtime.h"

namespace nebula {

void VolumeOnStart::onStart() { Apply(runtime()); }

void VolumeOnStart::Apply(engine::Runtime& runtime) {
    GameMixer(runtime).setFloat(engine::AudioMixer::kMasterParameter, PlayerPreference::volume());
}

engine::AudioMixer& VolumeOnStart::GameMixer(engine::Runtime& runtime) {
    const GameManager* gm = GameManager::instance.get();
    if (gm && gm->audioManager && gm->audioManager->audioMixer) return *gm->audioManager->audioMixer;
    // Every audio source plays through the runtime's mixer, so that is the one to set.
    return engine::AudioMixer::of(runtime);
}

}  // namespace nebula
