#include "menus/ShopHandler.h"

#include <string>

#include "core/PlayerPreference.h"
#include "platform/engine/Log.h"

namespace nebula {

engine::Ref<ShopHandler> ShopHandler::instance;

// INTEGRATION-PENDING: the hangar's start-up, frame and close come with the hangar. Until
// then its hooks do nothing, so the class is complete and whatever refers to it links (the
// sanitizer build checks its type at every call).
void ShopHandler::onCreate() {}
void ShopHandler::onStart() {}
void ShopHandler::onFrame() {}
void ShopHandler::onDisable() {}

void ShopHandler::OnPressShopButton(int i) {
    selectedShop = i;
    SetHighlight(i);
    if (upgradeButtonGameobject) upgradeButtonGameobject->setActive(i == 1);
}

void ShopHandler::SetHighlight(int i) {
    PlayerPreference::SetArrayActive(highlights, i, true);
    PlayerPreference::SetArrayActive(shops, i, true);
}

}  // namespace nebula
