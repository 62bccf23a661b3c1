#pragma once
// Holds the game's audio sources and its mixer; lives with the game manager.
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace nebula {

class AudioManager : public engine::Component {
public:
    engine::Ref<engine::AudioSource> mainMenu_BGM;
    engine::Ref<engine::AudioSource> gamePlay_BGM;
    engine::Ref<engine::AudioSource> clickMusic;
    engine::Ref<engine::AudioSource> dailyRewardsPanel;
    engine::Ref<engine::AudioSource> levelFailed;
    engine::Ref<engine::AudioSource> revivePanel;
    engine::Ref<engine::AudioSource> offerPanel;
    engine::Ref<engine::AudioSource> bossDie;
    engine::Ref<engine::AudioSource> DroneUnlocked;
    engine::AudioMixer* audioMixer = nullptr;            // the runtime's mixer; not owned
    engine::AudioMixerGroup* audioMixerGroup = nullptr;  // a group of that mixer; not owned
};

}  // namespace nebula
