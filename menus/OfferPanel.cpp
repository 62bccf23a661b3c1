#include "menus/OfferPanel.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace nebula {

void OfferPanel::onEnable() {
    if (!winlosePanel) {
        engine::logError("The offer panel's result screen is not assigned.");
    } else {
        // The result screen opens in the same frame as the offer and saves the level's
        // progress in its first frame, which never comes while it is hidden: it is hidden
        // one frame later, under the offer, so a game closed on the offer keeps the level.
        startRoutine(HideResultsAfterTheirStart());
    }
    if (offers.empty()) {
        engine::logError("The offer panel has no offers.");
        return;
    }
    // Offers shown before stay shown; the panel lives for one level.
    const int pick = random().range(0, static_cast<int>(offers.size()));
    const engine::Ref<engine::SceneObject>& offer = offers[static_cast<std::size_t>(pick)];
    if (!offer) {
        engine::logError("Offer " + std::to_string(pick) + " of the offer panel is not assigned.");
        return;
    }
    offer->setActive(true);
}

engine::Routine OfferPanel::HideResultsAfterTheirStart() {
    co_await engine::nextFrame();
    if (winlosePanel) winlosePanel->setActive(false);
}

void OfferPanel::onDisable() {
    // A scene being torn down disables the panel without hiding it: only a real hide
    // brings the results back.
    if (object().activeSelf() || !winlosePanel) return;
    winlosePanel->setActive(true);
}

}  // namespace nebula
