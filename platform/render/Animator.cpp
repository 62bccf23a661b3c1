/*
 * Turns trigger names into clip starts on the Animation beside it, and stops that Animation when
 * disabled.
 */
#include "platform/render/Animator.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Animation.h"

namespace engine {

Animation* Animator::animation() const { return getComponent<Animation>(); }

void Animator::setTrigger(const std::string& name) {
    if (!isActiveAndEnabled()) {
        // Only one trigger can wait; a later one replaces it.
        pending_ = name;
        return;
    }
    fire(name);
}

void Animator::resetTrigger(const std::string& name) {
    if (pending_ == name) pending_.clear();
}

void Animator::fire(const std::string& name) {
    auto it = triggers.find(name);
    if (it == triggers.end()) {
        logWarning("Animator trigger not found: " + name);
        return;
    }
    Animation* a = animation();
    if (!a) {
        logError("Animator on " + object().name + " has no Animation.");
        return;
    }
    a->play(it->second);
}

void Animator::onEnable() {
    if (!defaultClip.empty())
        if (Animation* a = animation()) a->play(defaultClip);
    // Runs after the default clip, so a waiting trigger has the last word.
    if (!pending_.empty()) {
        // Copied and cleared before firing, so the trigger is used up even if it maps to nothing.
        const std::string name = pending_;
        pending_.clear();
        fire(name);
    }
}

void Animator::onDisable() {
    if (Animation* a = animation()) a->stop();
}

}  // namespace engine
