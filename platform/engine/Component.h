#pragma once
// Base of every game class: lifecycle hooks, timed routines and named delayed calls.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Pool.h"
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
    // Classes without a frame hook of their own are noted the first time and skipped after.
    virtual void onFrame() { noFrameHook_ = true; }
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

    // Components come from the engine's pool of small blocks (see Pool.h); a class aligned
    // past 16 bytes gets an ordinary aligned allocation.
    static void* operator new(std::size_t size) { return detail::poolAllocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::poolFree(p, size); }
    static void* operator new(std::size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, std::size_t size, std::align_val_t align) noexcept {
        ::operator delete(p, size, align);
    }

private:
    friend class SceneObject;
    friend class Runtime;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable sent and onDisable not yet
    bool destroyed_ = false;
    bool noFrameHook_ = false;          // this class keeps the empty onFrame above (found by calling it)
    bool mayHaveFrameHook_ : 1 = true;  // false: its class is known not to override onFrame
    bool frameHookListed_ : 1 = false;  // in the runtime's list of frame hooks
    SceneObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    std::uint32_t slot_ = 0;  // index in its object's component list
};

namespace detail {

// Whether T (or a base between it and Component) declares an onFrame of its own. A class that
// keeps Component's never needs a place in the runtime's list of frame hooks; when the member
// cannot be named (private, overloaded) the answer is yes, and the first call tells (as for
// every class: Component's own onFrame notes that it was reached).
template <class T, class = void>
struct OwnFrameHook : std::true_type {};
template <class T>
struct OwnFrameHook<T, std::void_t<decltype(&T::onFrame)>>
    : std::bool_constant<!std::is_same_v<decltype(&T::onFrame), void (Component::*)()>> {};

// dynamic_cast from a component to T, with the answer for each concrete class remembered. A
// dynamic_cast that fails (the common case when a lookup scans every component) compares type
// names all along the class's bases; a concrete class always holds its T part at the same
// offset, so after the first cast per class the answer is one table lookup.
template <class T>
T* componentCast(Component* c) {
    if (!c) return nullptr;
    struct Entry {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
        bool ok = false;
    };
    static thread_local Entry cache[64];
    const std::type_info* type = &typeid(*c);
    Entry& e = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) & 63];
    if (e.type != type) {
        T* t = dynamic_cast<T*>(c);
        e.type = type;
        e.ok = t != nullptr;
        e.offset = t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
        return t;
    }
    return e.ok ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
}

template <class T>
const T* componentCast(const Component* c) {
    return componentCast<T>(const_cast<Component*>(c));
}

}  // namespace detail

}  // namespace engine
