/*
 * Passes a component's requests on to the runtime of its object and sends onEnable and onDisable
 * in pairs. The accessors, routines and delayed calls go through owner_ unchecked, and it starts
 * null, so a component's constructor cannot use them.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace engine {

// Only settings are copied. The created, started and notified flags keep their defaults, so the
// copy gets its own onCreate, onEnable and onStart.
Component::Component(const Component& other)
    : Lifetime(other), enabled_(other.enabled_), mayHaveFrameHook_(other.mayHaveFrameHook_), cloner_(other.cloner_) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Runtime& Component::runtime() const { return owner_->runtime(); }
const Time& Component::time() const { return runtime().time(); }
Random& Component::random() const { return runtime().random(); }
PreferenceStore& Component::prefs() const { return runtime().prefs(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // Before creation only the flag changes; Runtime::endBuild reads it later and sends onEnable
    // itself.
    if (!owner_ || !created_ || destroyed_ || !owner_->activeInHierarchy()) return;
    if (on && !enableNotified_) {
        // Set ahead of the hook, so a setEnabled(false) inside onEnable still sends the matching
        // onDisable.
        enableNotified_ = true;
        onEnable();
        // Ignored once started, so enabling again does not repeat onStart.
        runtime().queueStart(*this);
    } else if (!on && enableNotified_) {
        enableNotified_ = false;
        onDisable();
    }
}

RoutineHandle Component::startRoutine(Routine routine) { return runtime().startRoutineFor(*this, std::move(routine)); }
void Component::stopRoutine(const RoutineHandle& handle) { runtime().stopRoutine(handle); }
void Component::stopAllRoutines() { runtime().stopRoutinesOf(*this); }

void Component::callAfter(double seconds, const std::string& name, std::function<void()> fn) {
    runtime().addDelayedCall(*this, seconds, name, std::move(fn));
}
void Component::cancelCall(const std::string& name) { runtime().cancelDelayedCall(*this, name); }
void Component::cancelAllCalls() { runtime().cancelDelayedCallsOf(*this); }
bool Component::isCallPending(const std::string& name) const { return runtime().hasDelayedCall(*this, name); }

}  // namespace engine
