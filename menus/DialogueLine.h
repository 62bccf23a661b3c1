#pragma once
// One line of the story cutscene's dialogue: who speaks (may be empty), what, and their voice.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

struct DialogueLine {
    engine::Ref<engine::SceneObject> Character;  // the speaker's picture, shown while the line is current
    std::string dialogueText;
    engine::AudioClipPtr voiceClip;  // may be empty
};

}  // namespace nebula
