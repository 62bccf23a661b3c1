#include "platform/services/WallClock.h"

#include <cmath>
#include <ctime>

#include "platform/engine/Runtime.h"

namespace engine {

WallClock& WallClock::of(Runtime& runtime) {
    if (auto* existing = runtime.service<WallClock>()) return *existing;
    return runtime.setService<WallClock>(std::make_shared<WallClock>(runtime));
}

WallClock& WallClock::install(Runtime& runtime, std::shared_ptr<WallClock> clock) {
    if (!clock) clock = std::make_shared<WallClock>(runtime);
    return runtime.setService<WallClock>(std::move(clock));
}

WallTime WallClock::now() const {
    if (!start_) return readDevice();
    // The run's own clock, not the device's: the same frames give the same moment.
    const double elapsed = runtime_.time().realTime - startRealTime_;
    return *start_ + WallTicks(std::llround(elapsed * WallTicks::period::den));
}

void WallClock::startAt(WallTime start) {
    start_ = start;
    startRealTime_ = runtime_.time().realTime;
}

void WallClock::resumed() {
    ++resumeCount_;
    const auto snapshot = listeners_;  // a listener may add or remove listeners
    for (const auto& l : snapshot)
        if (l.owner->alive) l.fn();
}

int WallClock::addResumeListener(const Lifetime& owner, std::function<void()> listener) {
    if (!listener) return -1;
    // Listeners of objects that are gone are dropped here rather than piling up.
    std::erase_if(listeners_, [](const Listener& l) { return !l.owner->alive; });
    listeners_.push_back(Listener{++nextId_, owner.life(), std::move(listener)});
    return nextId_;
}

void WallClock::removeResumeListener(int id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

WallTime WallClock::readDevice() const {
    // The zone may have changed since the last read (a phone that travelled).
    tzset();
    const auto since = std::chrono::floor<WallTicks>(std::chrono::system_clock::now().time_since_epoch());
    return WallTime(since, deviceOffsetMinutesAt(since));
}

}  // namespace engine
