/*
 * Raises a percentage by speed times frame time and shows it on the bar as a fraction, until a
 * frame finds it at 100 or more. Disabling clears both the percentage and the finished flag.
 */
#include "menus/fake_loading.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

namespace nebula {

void fake_loading::onCreate() {
    if (!loading_bar) engine::logError("The loading bar of " + object().name + " is not assigned.");
}

void fake_loading::onStart() {
    callAfter(kLoadNextDelay, "LoadNext", [this] { LoadNext(); });
}

void fake_loading::onFrame() {
    if (is_complte) return;  // a full bar stays full
    if (current_ammount < 100) {
        engine::logInfo(std::to_string(time().deltaTime));
        current_ammount += speed * time().deltaTime;
    } else {
        // This is reached on the frame after the percentage got to 100, and the fill is then
        // written one last time.
        is_complte = true;
    }
    if (loading_bar) loading_bar->setFillAmount(current_ammount / 100);
}

void fake_loading::onDisable() {
    // The next showing starts from empty.
    is_complte = false;
    current_ammount = 0;
    // The bar is emptied right away, so a reopened panel does not begin with the old fill.
    if (loading_bar) loading_bar->setFillAmount(0);
}

void fake_loading::LoadNext() {}

}  // namespace nebula
