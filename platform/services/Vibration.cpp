/*
 * Keeps one vibrator per runtime and counts each vibrate() call before the virtual buzz(), so a
 * backend's override need not count.
 */
#include "platform/services/Vibration.h"

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace engine {

Vibrator& Vibrator::of(Runtime& runtime) {
    if (auto* existing = runtime.service<Vibrator>()) return *existing;
    return runtime.setService<Vibrator>(std::make_shared<Vibrator>());
}

Vibrator& Vibrator::install(Runtime& runtime, std::shared_ptr<Vibrator> vibrator) {
    // Null puts the logging default back.
    if (!vibrator) vibrator = std::make_shared<Vibrator>();
    return runtime.setService<Vibrator>(std::move(vibrator));
}

void Vibrator::vibrate() {
    ++count_;
    buzz();
}

void Vibrator::buzz() { logInfo("Vibrate"); }

}  // namespace engine
