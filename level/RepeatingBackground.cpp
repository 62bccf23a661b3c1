/*
 * Lifts its object by twice verticalSize once y falls below -verticalSize: with size 10, -10.2
 * becomes 9.8, keeping the overshoot.
 */
#include "level/RepeatingBackground.h"

#include "platform/engine/Transform.h"

namespace nebula {

void RepeatingBackground::onFrame() {
    if (transform().position().y < -verticalSize) RepositionBackground();
}

void RepeatingBackground::RepositionBackground() {
    const engine::Vec3 p = transform().position();
    transform().setPosition({p.x, p.y + 2 * verticalSize, 0});
}

}  // namespace nebula
