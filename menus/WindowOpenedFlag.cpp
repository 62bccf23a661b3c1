/*
 * Passes each enable and disable on to the caller as true or false, when a caller is set.
 */
#include "menus/WindowOpenedFlag.h"

#include "services/RunCallerSDK.h"

namespace nebula {

void WindowOpenedFlag::onEnable() {
    if (RunCallerSDK* c = caller.get()) c->WindowOpened(true);
}

void WindowOpenedFlag::onDisable() {
    if (RunCallerSDK* c = caller.get()) c->WindowOpened(false);
}

}  // namespace nebula
