/*
 * Divides the screen size by the reference resolution and applies the result once. A world-space
 * canvas is scaled as a whole through its transform; for other render modes Stretch walks down the
 * object tree and rewrites sizes and positions in place. A second run would multiply values that
 * are already scaled.
 */
#include "menus/UIMessedUpSOlver.h"

#include <algorithm>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace nebula {

void UIMessedUpSOlver::onStart() {
    auto* canvas = getComponent<engine::Canvas>();
    if (!canvas) {
        engine::logError("Screen fitting on " + object().name + " needs a canvas.");
        return;
    }
    // Both values are divisors below; the negated test refuses NaN as well as zero and negatives.
    if (!(referenceResolution.x > 0) || !(referenceResolution.y > 0)) {
        engine::logError("Screen fitting on " + object().name + " has no reference resolution.");
        return;
    }
    const engine::Screen screen = engine::SceneRenderer::screenOf(runtime());
    const engine::Vec2 factor{static_cast<float>(screen.width) / referenceResolution.x,
                              static_cast<float>(screen.height) / referenceResolution.y};
    if (canvas->renderMode == engine::RenderMode::WorldSpace) {
        // The smaller factor keeps the proportions: 2400x1080 over 1920x1080 gives 1.25 and 1, so
        // the scale is 1.
        const float scale = std::min(factor.x, factor.y);
        transform().setLocalScale({scale, scale, 1});
        return;
    }
    // Widths and heights take different factors: the layout stretches to the screen's aspect.
    Stretch(object(), factor);
}

void UIMessedUpSOlver::Stretch(engine::SceneObject& object, engine::Vec2 factor) {
    for (auto* rect : object.getComponents<engine::RectTransform>()) {
        // With factors 1.25 and 1, a 100x50 rectangle becomes 125x50.
        rect->sizeDelta = {rect->sizeDelta.x * factor.x, rect->sizeDelta.y * factor.y};
        rect->anchoredPosition = {rect->anchoredPosition.x * factor.x, rect->anchoredPosition.y * factor.y};
    }
    for (int i = 0; i < object.childCount(); ++i) {
        engine::SceneObject* child = object.child(i);
        // An inactive child is skipped with everything below it, so that subtree keeps its
        // original layout.
        if (child && child->activeSelf()) Stretch(*child, factor);
    }
}

}  // namespace nebula
