/*
 * Copies one drone's picture, name and price into the panel. On enable the drone is found through
 * the hangar's active display; on later frames the hangar's current drone data takes over whenever
 * it is set. Both paths end in Show, which skips widgets that are not assigned.
 */
#include "menus/UnlockDroneOffer.h"

#include "core/DronesData.h"
#include "menus/ShopHandler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace nebula {

namespace {

// Gives null for an index outside the list. The sign is tested before the cast, since a negative
// int would turn into a huge index.
template <class T>
const T* pick(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? &list[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

}  // namespace

// The hangar opens this panel before it notes the drone tapped: the drone shown large is it.
void UnlockDroneOffer::onEnable() {
    ShopHandler* hangar = ShopHandler::instance.get();
    if (!hangar) return;
    // The two lists run in parallel, display n belonging to button n, and the shorter one ends the
    // search.
    for (std::size_t n = 0; n < hangar->displayDrones.size() && n < hangar->droneButtons.size(); ++n) {
        const auto& display = hangar->displayDrones[n];
        const auto& entry = hangar->droneButtons[n];
        if (!display || !display->activeSelf() || !entry) continue;
        if (const auto* d = entry->object().getComponent<DronesData>()) Show(*d);
        // The first active display with a button ends the search, even if that button carries no
        // drone data; the panel then stays as it was.
        return;
    }
}

void UnlockDroneOffer::onFrame() {
    ShopHandler* hangar = ShopHandler::instance.get();
    if (const DronesData* d = hangar ? hangar->current_DroneData.get() : nullptr) Show(*d);
}

void UnlockDroneOffer::Show(const DronesData& d) {
    if (picture)
        if (const auto* sprite = pick(pictures, d.droneNo)) picture->sprite = *sprite;
    if (droneName)
        if (const auto* name = pick(names, d.droneNo)) droneName->text = *name;
    if (priceText) priceText->text = std::to_string(d.price);
    if (priceIcon) priceIcon->sprite = d.isCoins ? coinSprite : gemSprite;
}

}  // namespace nebula
