/*
 * Gives launch types readable names and keeps one service per runtime, falling back to the base
 * class so callers of of() need no null check.
 */
#include "platform/services/CallerIdService.h"

#include <utility>

#include "platform/engine/Runtime.h"

namespace engine {

const char* launchTypeName(CallerIdLaunchType type) {
    switch (type) {
        case CallerIdLaunchType::AppOpen:
            return "app open";
        case CallerIdLaunchType::GiftIcon:
            return "gift icon";
    }
    // Reached only by a value outside the named launch types.
    return "unknown";
}

CallerIdService& CallerIdService::of(Runtime& runtime) {
    if (auto* existing = runtime.service<CallerIdService>()) return *existing;
    return runtime.setService<CallerIdService>(std::make_shared<CallerIdService>(runtime));
}

CallerIdService& CallerIdService::install(Runtime& runtime, std::shared_ptr<CallerIdService> service) {
    // Installing null puts the absent service back.
    if (!service) service = std::make_shared<CallerIdService>(runtime);
    return runtime.setService<CallerIdService>(std::move(service));
}

}  // namespace engine
