/*
 * Passes save requests to the saver set on the runtime's shelf and relays its later answer.
 */
#include "core/ReplayShelf.h"

#include <memory>

#include "platform/engine/Runtime.h"

namespace nebula {

ReplayShelf* ReplayShelf::of(engine::Runtime& runtime) { return runtime.service<ReplayShelf>(); }

ReplayShelf& ReplayShelf::install(engine::Runtime& runtime) {
    // A second install returns the existing shelf, so a saver already set stays.
    if (ReplayShelf* shelf = of(runtime)) return *shelf;
    return runtime.setService(std::make_shared<ReplayShelf>());
}

bool ReplayShelf::saveLastRun(const engine::Lifetime& owner, Done done) {
    if (!saver_) return false;
    return saver_([life = owner.life(), done = std::move(done)](const Saved& saved) {
        if (life && life->alive && done) done(saved);
    });
}

}  // namespace nebula
