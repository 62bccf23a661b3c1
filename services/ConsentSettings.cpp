/*
 * Keeps the settings as a service of the runtime: the first read with none installed creates and
 * stores the defaults, so later reads find that object.
 */
#include "services/ConsentSettings.h"

#include <memory>
#include <utility>

#include "platform/engine/Runtime.h"

namespace nebula {

const ConsentSettings& ConsentSettings::of(engine::Runtime& runtime) {
    if (auto* existing = runtime.service<ConsentSettings>()) return *existing;
    return runtime.setService(std::make_shared<ConsentSettings>());
}

void ConsentSettings::install(engine::Runtime& runtime, ConsentSettings settings) {
    runtime.setService(std::make_shared<ConsentSettings>(std::move(settings)));
}

}  // namespace nebula
