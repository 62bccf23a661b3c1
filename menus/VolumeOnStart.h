#pragma once
// Puts the stored volume on the mixer when its scene starts, before any pause screen exists.
#include "platform/engine/Component.h"

namespace engine {
class AudioMixer;
class Runtime;
}  // namespace engine

namespace nebula {

class VolumeOnStart : public engine::Component {
public:
    void onStart() override;

    // The stored "volume" onto the mixer's "all_Sounds" (the store is not written).
    static void Apply(engine::Runtime& runtime);
    // The game's mixer: the audio manager's when it holds one, else the runtime's own.
    static engine::AudioMixer& GameMixer(engine::Runtime& runtime);
};

}  // namespace nebula
