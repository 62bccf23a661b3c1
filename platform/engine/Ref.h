#pragma once
// Weak references to scene objects and components that test false once the target is gone.
#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/engine/Pool.h"

namespace engine {

class SceneObject;
class Component;
class Transform;

struct LifeToken {
    bool alive = true;
};
using Life = std::shared_ptr<LifeToken>;

// Base of everything a Ref can point at.
class Lifetime {
public:
    Lifetime() : life_(newLife()) {}
    // A copy is a new thing with a life of its own.
    Lifetime(const Lifetime&) : life_(newLife()) {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    const Life& life() const { return life_; }
    // Read from the object itself (the token is a separate allocation, a cache miss in a crowd).
    bool alive() const { return alive_; }

protected:
    friend class Runtime;
    void markDead() {
        life_->alive = false;
        alive_ = false;
    }

private:
    static Life newLife() { return std::allocate_shared<LifeToken>(detail::PoolAllocator<LifeToken>()); }

    Life life_;
    bool alive_ = true;  // the token's flag, kept beside the object; markDead sets both
};

namespace detail {

// While an object tree is being copied, every Ref copied along with it is noted here so
// that references pointing inside the copied tree can be moved to the copy afterwards.
struct CloneMap {
    // Life token of each copied thing -> (original, copy), so a Ref can move without
    // knowing its target's full type: the copy has the same layout as the original.
    std::unordered_map<const LifeToken*, std::pair<const Lifetime*, Lifetime*>> lives;
};

struct CloneContext {
    struct Entry {
        void* ref;
        void (*patch)(void* ref, const CloneMap& map);
    };
    std::vector<Entry> refs;
};

extern thread_local CloneContext* activeClone;

const Life& lifeOf(const SceneObject* p);
const Life& lifeOf(const Component* p);
const Life& lifeOf(const Transform* p);

}  // namespace detail

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : ptr_(p), life_(p ? detail::lifeOf(p) : Life()) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : Ref(o.get()) {}

    Ref(const Ref& o) : ptr_(o.ptr_), life_(o.life_) { noteCopy(); }
    Ref& operator=(const Ref& o) = default;
    Ref(Ref&& o) noexcept = default;
    Ref& operator=(Ref&& o) noexcept = default;

    T* get() const { return (ptr_ && life_->alive) ? ptr_ : nullptr; }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void reset() { ptr_ = nullptr; life_.reset(); }
    // Same target, alive or not.
    bool refersTo(const T* p) const { return ptr_ == p && ptr_ != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    template <class>
    friend class Ref;

    void noteCopy() {
        if (detail::activeClone && ptr_) detail::activeClone->refs.push_back({this, &Ref::patch});
    }
    static void patch(void* self, const detail::CloneMap& map) {
        auto* r = static_cast<Ref*>(self);
        if (!r->ptr_ || !r->life_) return;
        auto it = map.lives.find(r->life_.get());
        if (it == map.lives.end()) return;
        const auto shift = reinterpret_cast<const char*>(it->second.second) -
                           reinterpret_cast<const char*>(it->second.first);
        r->ptr_ = reinterpret_cast<T*>(reinterpret_cast<char*>(r->ptr_) + shift);
        r->life_ = it->second.second->life();
    }

    T* ptr_ = nullptr;
    Life life_;
};

}  // namespace engine
