#pragma once
// Whether the scenes build their test panels (the daily rewards' +1 day and reset buttons),
// as the command line's --debug-panels asks. A runtime without the setting builds none.
#include <memory>

#include "platform/engine/Runtime.h"

namespace nebula {

class DebugPanels {
public:
    static bool shown(const engine::Runtime& runtime) {
        const auto* setting = runtime.service<DebugPanels>();
        return setting && setting->shown_;
    }
    static void show(engine::Runtime& runtime, bool on) {
        auto* setting = runtime.service<DebugPanels>();
        if (!setting) setting = &runtime.setService(std::make_shared<DebugPanels>());
        setting->shown_ = on;
    }

private:
    bool shown_ = false;
};

}  // namespace nebula
