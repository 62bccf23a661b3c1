#pragma once
// The device's local date and time, read when asked. A run given a start (--now) reads that
// start plus the unscaled seconds it has run since, so a seeded run replays to the bit.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/services/WallTime.h"

namespace engine {

class Runtime;

class WallClock {
public:
    explicit WallClock(Runtime& runtime) : runtime_(runtime) {}
    virtual ~WallClock() = default;
    WallClock(const WallClock&) = delete;
    WallClock& operator=(const WallClock&) = delete;

    // The runtime's clock; the device's is made and registered on first use.
    static WallClock& of(Runtime& runtime);
    // Replaces the runtime's clock (registered under this base type, so `of` finds it).
    static WallClock& install(Runtime& runtime, std::shared_ptr<WallClock> clock);

    // The local date and time now.
    WallTime now() const;
    // From here on reads give `start` plus the runtime's unscaled seconds since this call.
    void startAt(WallTime start);
    bool fixed() const { return start_.has_value(); }

    // The application is back in the foreground (time may have passed that the frames never
    // saw): every listener reads the clock again. Called between frames.
    void resumed();
    int resumeCount() const { return resumeCount_; }
    // The listener is skipped once its owner is gone.
    int addResumeListener(const Lifetime& owner, std::function<void()> listener);
    void removeResumeListener(int id);
    int resumeListenerCount() const { return static_cast<int>(listeners_.size()); }

protected:
    // The device's clock and zone; a test scripts its own.
    virtual WallTime readDevice() const;

private:
    struct Listener {
        int id;
        Life owner;
        std::function<void()> fn;
    };

    Runtime& runtime_;
    std::optional<WallTime> start_;
    double startRealTime_ = 0;
    std::vector<Listener> listeners_;
    int nextId_ = 0;
    int resumeCount_ = 0;
};

}  // namespace engine
