#include "menus/DailyRewardItem.h"

#include <string>

#include "platform/ui/Text.h"

namespace nebula {

namespace {

void show(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}

void write(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace

void DailyRewardItem::Refresh() {
    show(highlight, state == Available);
    show(tick, state == Claimed);
    show(fader, state != Claimed);
    write(dayText, "DAY " + std::to_string(day));
    // A day that pays nothing shows no amount at all rather than a 0 that reads as a prize.
    write(amountText, reward.reward > 0 ? std::to_string(reward.reward) : "");
    write(unitText, reward.unit);
}

}  // namespace nebula
