#pragma once
// Tweens of a rectangle's anchored position, stepped each frame in scene time. A tween
// reaches exactly its end value and then calls its completion once; a tween whose
// rectangle is gone just stops.
#include <functional>
#include <memory>

#include "platform/engine/Ref.h"
#include "platform/engine/Runtime.h"

namespace engine {

class RectTransform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad };
float evaluateEase(Ease ease, float t);

enum class TweenAxis { X, Y };

struct TweenState {
    Ref<RectTransform> target;
    TweenAxis axis = TweenAxis::Y;
    float from = 0;
    float to = 0;
    float duration = 0;
    double elapsed = 0;
    Ease ease = Ease::InOutQuad;
    std::function<void()> complete;
    bool finished = false;
    bool killed = false;
};

// Handle returned by the tween functions; the setters chain.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenState> s) : state_(std::move(s)) {}
    TweenHandle& setEase(Ease ease);
    TweenHandle& onComplete(std::function<void()> fn);
    void kill();  // stops without completing
    bool active() const { return state_ && !state_->finished && !state_->killed; }

private:
    std::shared_ptr<TweenState> state_;
};

class Tween {
public:
    // From the present anchored y (taken now) to endValue over duration seconds.
    static TweenHandle anchorPosY(RectTransform& target, float endValue, float duration);
    static TweenHandle anchorPosX(RectTransform& target, float endValue, float duration);
    // Stops every tween on the rectangle, without completing them.
    static void kill(RectTransform& target);
    // Live tweens in the runtime.
    static int activeCount(Runtime& runtime);
};

// Steps the runtime's tweens; the first tween installs it as a system.
class TweenRunner : public System {
public:
    explicit TweenRunner(Runtime& runtime) : runtime_(&runtime) {}
    ~TweenRunner() override;
    static TweenRunner& ensure(Runtime& runtime);
    void add(std::shared_ptr<TweenState> state);
    void killTarget(const RectTransform& target);
    int activeCount() const;
    void step(Runtime& runtime) override;

private:
    Runtime* runtime_;
    std::vector<std::shared_ptr<TweenState>> tweens_;
    std::vector<std::shared_ptr<TweenState>> added_;
};

}  // namespace engine
