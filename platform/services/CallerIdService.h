#pragma once
// The caller-identification SDK the game offers its players: a requirements-met query, a
// set-up flow launched with a launch type, and an event when that flow ends. This base is the
// absent SDK (not on this device): the query answers no and launching does nothing.
#include <memory>
#include <string>

#include "platform/ui/Event.h"

namespace engine {

class Runtime;

// Where the set-up flow was launched from (the SDK's own values on a phone).
enum class CallerIdLaunchType { AppOpen, GiftIcon };
const char* launchTypeName(CallerIdLaunchType type);

class CallerIdService {
public:
    explicit CallerIdService(Runtime& runtime) : runtime_(&runtime) {}
    virtual ~CallerIdService() = default;
    CallerIdService(const CallerIdService&) = delete;
    CallerIdService& operator=(const CallerIdService&) = delete;

    // The runtime's service; the absent one is made and registered on first use.
    static CallerIdService& of(Runtime& runtime);
    // Replaces the runtime's service (registered under this base type, so `of` finds it).
    static CallerIdService& install(Runtime& runtime, std::shared_ptr<CallerIdService> service);

    virtual bool isPresent() const { return false; }
    // Yes once the SDK is fully set up on the device.
    virtual bool requirementsMet() const { return false; }
    // Shows the SDK's own set-up flow and returns at once; nothing waits for it.
    virtual void launchSetup(CallerIdLaunchType /*type*/) {}
    // The set-up flow's window is on the screen.
    virtual bool windowOpen() const { return false; }

    // Raised on the main thread when a set-up flow ends: true after a set-up, false after a
    // cancel or an error.
    Event<bool> onSetupFinished;

protected:
    Runtime& runtime() const { return *runtime_; }

private:
    Runtime* runtime_;
};

}  // namespace engine
