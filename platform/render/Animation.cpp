/*
 * Plays keyframed clips on a scene object and its named children. Starting a clip sets the playing
 * pointer, its owner and the clock, and applies the first pose. Each frame then advances the
 * clock, folds it by the clip's wrap mode and writes the pose for that time straight into
 * transforms, colours and sprites. No earlier values are saved, so stopping leaves the last pose
 * in place.
 */
#include "platform/render/Animation.h"

#include <cmath>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
// Walks the path one child name at a time: "arm/hand" finds arm under the root, then hand under
// arm. An empty path gives the root itself, and a missing child ends the walk with null.
SceneObject* resolve(SceneObject& root, const std::string& path) {
    SceneObject* o = &root;
    std::size_t start = 0;
    while (o && start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        o = o->findChild(name);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return o;
}

void apply(SceneObject& o, AnimProperty prop, float v) {
    Transform& t = o.transform();
    switch (prop) {
        case AnimProperty::PositionX: { Vec3 p = t.localPosition(); p.x = v; t.setLocalPosition(p); break; }
        case AnimProperty::PositionY: { Vec3 p = t.localPosition(); p.y = v; t.setLocalPosition(p); break; }
        case AnimProperty::PositionZ: { Vec3 p = t.localPosition(); p.z = v; t.setLocalPosition(p); break; }
        case AnimProperty::ScaleX: { Vec3 s = t.localScale(); s.x = v; t.setLocalScale(s); break; }
        case AnimProperty::ScaleY: { Vec3 s = t.localScale(); s.y = v; t.setLocalScale(s); break; }
        case AnimProperty::Rotation: t.setLocalRotation(v); break;
        // Only the first of these components found gets the alpha, so on an object with both a
        // SpriteRenderer and a CanvasGroup the group is left alone.
        case AnimProperty::Alpha:
            if (auto* sr = o.getComponent<SpriteRenderer>()) sr->color.a = v;
            else if (auto* g = o.getComponent<Graphic>()) g->color.a = v;
            else if (auto* cg = o.getComponent<CanvasGroup>()) cg->alpha = v;
            break;
        case AnimProperty::AnchoredX:
            if (auto* rt = o.getComponent<RectTransform>()) rt->anchoredPosition.x = v;
            break;
        case AnimProperty::AnchoredY:
            if (auto* rt = o.getComponent<RectTransform>()) rt->anchoredPosition.y = v;
            break;
    }
}
}  // namespace

const AnimationClip* Animation::clip(const std::string& name) const {
    for (const auto& c : clips)
        if (c && c->name == name) return c.get();
    return nullptr;
}

// The first clip of that name wins when there are duplicates. An unknown name leaves the current
// clip running.
bool Animation::play(const std::string& name) {
    for (const auto& c : clips)
        if (c && c->name == name) {
            hold_ = c;
            playing_ = c.get();
            everPlayed_ = true;
            time_ = 0;
            // Needs playing_ set already, since sample does nothing without it.
            sample(0);
            return true;
        }
    logWarning("Animation clip not found: " + name);
    return false;
}

bool Animation::play() {
    if (clips.empty()) return false;
    // A null first entry gives false even when later entries are usable.
    if (defaultClip.empty()) return clips.front() ? play(clips.front()->name) : false;
    return play(defaultClip);
}

// playing_ points into the clip that hold_ owns, so the two are cleared together.
void Animation::stop() {
    playing_ = nullptr;
    hold_.reset();
    time_ = 0;
}

bool Animation::isPlaying(const std::string& name) const { return playing_ && playing_->name == name; }

const std::string& Animation::currentClip() const {
    // The function returns a reference, so the "nothing playing" case needs a string that outlives
    // the call.
    static const std::string none;
    return playing_ ? playing_->name : none;
}

void Animation::sample(float t) {
    if (!playing_) return;
    SceneObject& self = object();
    // Curves run in list order, so a later one overrides an earlier one on the same target and
    // property. A curve whose path finds no object is skipped.
    for (const AnimationCurve& c : playing_->curves) {
        SceneObject* target = c.path.empty() ? &self : resolve(self, c.path);
        if (target) apply(*target, c.property, c.evaluate(t));
    }
    if (!playing_->spriteFrames.empty()) {
        // Picks the last frame in the list already due: with frames at 0, 0.1 and 0.2, time 0.15
        // shows the second. Before the first frame's time, the first is shown.
        std::size_t at = 0;
        for (std::size_t i = 0; i < playing_->spriteFrames.size(); ++i)
            if (playing_->spriteFrames[i].time <= t) at = i;
        const SpritePtr& shown = playing_->spriteFrames[at].sprite;
        SceneObject* target = playing_->spritePath.empty() ? &self : resolve(self, playing_->spritePath);
        if (target) {
            if (auto* sr = target->getComponent<SpriteRenderer>()) sr->sprite = shown;
            else if (auto* img = target->getComponent<Image>()) img->sprite = shown;
        }
    }
}

void Animation::onEnable() {
    if (playAutomatically) play();
}

// Clips given after the component was added (outside a build) still start on their own.
void Animation::onStart() {
    // Tests everPlayed_ rather than playing_, so a clip that was started and has already stopped
    // is not started again.
    if (playAutomatically && !everPlayed_) play();
}

// Switching the component off ends the clip; the pose it reached stays.
void Animation::onDisable() { stop(); }

void Animation::onFrame() {
    if (!playing_) return;
    const float dt = unscaledTime ? time().unscaledDeltaTime : time().deltaTime;
    time_ += dt;
    const float len = playing_->length;
    switch (playing_->wrap) {
        case WrapMode::Once:
            if (time_ >= len) {
                // Samples at exactly the length, so a long frame that overshoots still lands on
                // the end pose; it must come before stop, which clears playing_.
                sample(len);
                stop();
                return;
            }
            sample(time_);
            break;
        case WrapMode::Loop:
            // A zero length would make fmod return NaN, so such a clip just holds its first pose.
            if (len <= 0) { sample(0); break; }
            time_ = std::fmod(time_, len);
            sample(time_);
            break;
        case WrapMode::PingPong: {
            if (len <= 0) { sample(0); break; }
            // One cycle is there and back, twice the length. For length 2, a clock of 2.5 samples
            // 1.5 on the way back, and 4.5 wraps to 0.5.
            time_ = std::fmod(time_, 2 * len);
            sample(time_ <= len ? time_ : 2 * len - time_);
            break;
        }
    }
}

}  // namespace engine
