#pragma once
// Plays named clips on its object. Disabling the component stops the playing clip where it
// is (the pose stays); enabling it again replays the default clip when playAutomatically.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/AnimationClip.h"

namespace engine {

class Animation : public Component {
public:
    std::vector<AnimationClipPtr> clips;
    std::string defaultClip;       // "" : the first clip
    bool playAutomatically = true;
    bool unscaledTime = false;     // real time instead of scene time

    void addClip(AnimationClipPtr clip) { if (clip) clips.push_back(std::move(clip)); }
    const AnimationClip* clip(const std::string& name) const;

    // Starts the clip from its beginning and applies its first pose now. False (and a
    // warning) when there is no clip of that name.
    bool play(const std::string& name);
    bool play();  // the default clip
    void stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(const std::string& name) const;
    const std::string& currentClip() const;
    float clipTime() const { return time_; }

    // Applies the playing clip at the given time (used by onFrame; public for tools and tests).
    void sample(float time);

    void onEnable() override;
    void onStart() override;
    void onDisable() override;
    void onFrame() override;

private:
    bool everPlayed_ = false;
    const AnimationClip* playing_ = nullptr;
    AnimationClipPtr hold_;  // keeps the playing clip alive if the list changes
    float time_ = 0;
};

}  // namespace engine
