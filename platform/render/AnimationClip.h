#pragma once
// A named clip: keyframed curves over time for an object (or a named child) and sprite frames.
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace engine {

enum class AnimProperty {
    PositionX, PositionY, PositionZ,  // local position
    ScaleX, ScaleY,                   // local scale
    Rotation,                         // local z rotation, degrees
    Alpha,                            // colour alpha of the SpriteRenderer, Image or Text
    AnchoredX, AnchoredY              // a RectTransform's anchored position
};

enum class WrapMode { Once, Loop, PingPong };

struct Keyframe {
    float time = 0;
    float value = 0;
};

// One property over time, linear between keys, held before the first and after the last.
struct AnimationCurve {
    AnimProperty property = AnimProperty::PositionY;
    std::string path;  // "" for the animated object itself, else child names joined by '/'
    std::vector<Keyframe> keys;
    float evaluate(float t) const;
};

struct SpriteFrame {
    float time = 0;
    SpritePtr sprite;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    WrapMode wrap = WrapMode::Once;
    std::vector<AnimationCurve> curves;
    std::vector<SpriteFrame> spriteFrames;  // shown on the SpriteRenderer or Image, by time
    std::string spritePath;                 // where the sprite frames go ("" for self)

    // Convenience builders for scene data.
    AnimationClip& curve(AnimProperty property, std::vector<Keyframe> keys, std::string path = {}) {
        curves.push_back(AnimationCurve{property, std::move(path), std::move(keys)});
        return *this;
    }
};
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

inline AnimationClipPtr makeClip(AnimationClip clip) { return std::make_shared<const AnimationClip>(std::move(clip)); }

}  // namespace engine
