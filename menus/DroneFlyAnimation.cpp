/*
 * The bob is a chain of two tweens that hand over to each other: when one half ends, its
 * completion callback starts the opposite half. No per-frame method is needed, and the motion
 * starts only once onCreate has found the rectangle.
 */
#include "menus/DroneFlyAnimation.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Tween.h"

namespace nebula {

void DroneFlyAnimation::onCreate() {
    rectTransform = getComponent<engine::RectTransform>();
    if (!rectTransform) {
        engine::logError("DroneFlyAnimation on " + object().name + " has no rectangle to move.");
        return;
    }
    FlyAnimationUp();
}

void DroneFlyAnimation::FlyAnimationUp() { Step(distance, &DroneFlyAnimation::FlyAnimationDown); }

void DroneFlyAnimation::FlyAnimationDown() { Step(-distance, &DroneFlyAnimation::FlyAnimationUp); }

void DroneFlyAnimation::Step(float delta, void (DroneFlyAnimation::*next)()) {
    engine::RectTransform* rect = rectTransform.get();
    if (!rect) return;
    // Each half starts from where the picture is now, so nothing accumulates between halves.
    engine::Ref<DroneFlyAnimation> self = this;
    engine::Tween::anchorPosY(*rect, rect->anchoredPosition.y + delta, duration)
        .setEase(engine::Ease::InOutQuad)
        .onComplete([self, next] {
            // The component can be gone by the time its tween ends; the empty reference then ends
            // the chain.
            if (DroneFlyAnimation* bob = self.get()) (bob->*next)();
        });
}

}  // namespace nebula
