#include "menus/ScrollToActiveLevel.h"

#include <string>

#include "core/LevelNumbers.h"
#include "core/PlayerPreference.h"
#include "menus/NameNumber.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace nebula {

namespace {
constexpr const char* kNameMarker = "Scroll View-";
}  // namespace

void ScrollToActiveLevel::onEnable() {
    PlayerPreference::LoadData();
    auto* content = getComponent<engine::RectTransform>();
    engine::SceneObject* viewport = object().parent();
    engine::SceneObject* scrollView = viewport ? viewport->parent() : nullptr;
    if (!content || !scrollView) {
        engine::logError("ScrollToActiveLevel on " + object().name + " is not the content of a scroll view.");
        return;
    }
    const float x = content->anchoredPosition.x;
    const std::optional<int> planet = numberInName(scrollView->name, kNameMarker);
    if (!planet) {
        engine::logError("Scroll view name " + scrollView->name + " does not name a planet (Scroll View-0 ...).");
        return;
    }
    const int cleared = PlayerPreference::levelCleared();
    // The planet holding the next level scrolls to it; every other planet to its start.
    const bool holdsNext = cleared >= 0 && *planet == planetOf(cleared);
    const int slot = holdsNext ? cleared % kLevelsPerPlanet : 0;
    content->anchoredPosition = {x, posY[static_cast<std::size_t>(slot)]};
    // A fling left over from the last visit would carry the content away again.
    if (auto* scroll = scrollView->getComponent<engine::ScrollRect>()) scroll->stopMovement();
}

}  // namespace nebula
