#include "menus/ShopHandler.h"

#include <string>

#include "core/PlayerPreference.h"
#include "platform/engine/Log.h"

namespace nebula {

engine::Ref<ShopHandler> ShopHandler::instance;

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
