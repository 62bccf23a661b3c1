/*
 * Moves one anchored coordinate of a rectangle over time. Starting a tween puts a shared state in
 * the runner's waiting list; a step takes the waiting tweens into the running list, advances them,
 * calls completions and drops the finished and killed ones. The handle shares that state with the
 * runner, so setters and kill write to it directly and the runner acts on it when it next reaches
 * the tween.
 */
#include "platform/ui/Tween.h"

#include <algorithm>

#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {
struct TweenSlot {
    std::unique_ptr<TweenRunner> runner;
};

TweenHandle start(RectTransform& target, TweenAxis axis, float endValue, float duration) {
    auto s = std::make_shared<TweenState>();
    s->target = &target;
    s->axis = axis;
    // The start is read now, not at the first step, so moving the rectangle in between does not
    // change the tween's path.
    s->from = axis == TweenAxis::Y ? target.anchoredPosition.y : target.anchoredPosition.x;
    s->to = endValue;
    s->duration = duration;
    TweenRunner::ensure(target.runtime()).add(s);
    return TweenHandle(s);
}
}  // namespace

float evaluateEase(Ease ease, float t) {
    t = clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    }
    return t;
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (state_) state_->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (state_) state_->complete = std::move(fn);
    return *this;
}

void TweenHandle::kill() {
    // Only marks the state, so a completion may kill tweens while step is walking the list; step
    // itself removes the entry.
    if (state_) state_->killed = true;
}

TweenHandle Tween::anchorPosY(RectTransform& target, float endValue, float duration) {
    return start(target, TweenAxis::Y, endValue, duration);
}

TweenHandle Tween::anchorPosX(RectTransform& target, float endValue, float duration) {
    return start(target, TweenAxis::X, endValue, duration);
}

void Tween::kill(RectTransform& target) { TweenRunner::ensure(target.runtime()).killTarget(target); }

int Tween::activeCount(Runtime& runtime) { return TweenRunner::ensure(runtime).activeCount(); }

TweenRunner::~TweenRunner() {
    if (runtime_) runtime_->removeSystem(this);
}

TweenRunner& TweenRunner::ensure(Runtime& runtime) {
    auto* slot = runtime.service<TweenSlot>();
    if (!slot) slot = &runtime.setService(std::make_shared<TweenSlot>());
    if (!slot->runner) {
        slot->runner = std::make_unique<TweenRunner>(runtime);
        // The slot owns the runner and the runtime is handed a bare pointer, which is why the
        // destructor takes it out again.
        runtime.addSystem(slot->runner.get());
    }
    return *slot->runner;
}

// New tweens wait for the next step, so one started by a completion does not run twice.
void TweenRunner::add(std::shared_ptr<TweenState> state) { added_.push_back(std::move(state)); }

void TweenRunner::killTarget(const RectTransform& target) {
    // Both lists are searched, since a tween started after the last step is still waiting in
    // added_.
    for (auto* list : {&tweens_, &added_})
        for (auto& t : *list)
            if (t->target.refersTo(&target)) t->killed = true;
}

int TweenRunner::activeCount() const {
    int n = 0;
    for (const auto* list : {&tweens_, &added_})
        for (const auto& t : *list)
            if (!t->finished && !t->killed && t->target) ++n;
    return n;
}

void TweenRunner::step(Runtime& runtime) {
    for (auto& s : added_) tweens_.push_back(std::move(s));
    added_.clear();
    const double dt = runtime.time().deltaTime;
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        const std::shared_ptr<TweenState> s = tweens_[i];
        if (s->finished || s->killed) continue;
        RectTransform* rt = s->target.get();
        if (!rt) {
            s->killed = true;
            continue;
        }
        s->elapsed += dt;
        // Float frame times may add up a hair short of the duration; that is the end too.
        const bool done = s->duration <= 0 || s->elapsed >= static_cast<double>(s->duration) - 1e-6;
        // A duration of 0 or less already counts as done, so it never reaches the division. The
        // last step takes the end value itself, free of rounding from the interpolation.
        const float v = done ? s->to : lerp(s->from, s->to, evaluateEase(s->ease, static_cast<float>(s->elapsed / s->duration)));
        (s->axis == TweenAxis::Y ? rt->anchoredPosition.y : rt->anchoredPosition.x) = v;
        if (done) {
            // Set before the completion runs, so inside it the handle's active() and activeCount
            // no longer count this tween.
            s->finished = true;
            if (s->complete) {
                // Moved out of the state so that whatever the function captured is released after
                // the call, even if a handle keeps the state alive.
                auto fn = std::move(s->complete);
                s->complete = nullptr;
                fn();
            }
        }
    }
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(),
                                 [](const std::shared_ptr<TweenState>& s) { return s->finished || s->killed; }),
                  tweens_.end());
}

}  // namespace engine
