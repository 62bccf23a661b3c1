#pragma once
// Base of every game class: lifecycle hooks, timed routines and named delayed calls.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
class Random;
class PreferenceStore;
struct Time;
class Collider2D;

class Component : public Lifetime {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Hooks, in the order the engine calls them.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onFrame() {}
    virtual void onTriggerEnter(Collider2D& /*other*/) {}
    virtual void onTriggerExit(Collider2D& /*other*/) {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    SceneObject& object() const { return *owner_; }
    Transform& transform() const;
    Runtime& runtime() const;
    const Time& time() const;
    Random& random() const;
    PreferenceStore& prefs() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }

    // Starts a routine now: it runs until its first wait before this returns.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // Calls fn after the given scene-time seconds under a name that can cancel it.
    void callAfter(double seconds, const std::string& name, std::function<void()> fn);
    void cancelCall(const std::string& name);
    void cancelAllCalls();
    bool isCallPending(const std::string& name) const;

    template <class T>
    T* getComponent() const;

private:
    friend class SceneObject;
    friend class Runtime;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    SceneObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable sent and onDisable not yet
    bool destroyed_ = false;
};

}  // namespace engine
