#include "menus/BoostStockText.h"

#include "core/PlayerPreference.h"
#include "platform/engine/Log.h"
#include "platform/ui/Text.h"

namespace nebula {

void BoostStockText::onCreate() {
    if (!label) engine::logError("The stock label of boost " + std::to_string(boost) + " is not assigned.");
    if (!PlayerPreference::validBoost(boost)) engine::logError("Boost " + std::to_string(boost) + " does not exist.");
    Show();
}

// Every frame: a refill or a boost taken anywhere shows at once.
void BoostStockText::onFrame() { Show(); }

void BoostStockText::Show() {
    if (!label || !PlayerPreference::validBoost(boost)) return;
    label->text = prefix + std::to_string(PlayerPreference::powerUps[static_cast<std::size_t>(boost)]);
}

}  // namespace nebula
