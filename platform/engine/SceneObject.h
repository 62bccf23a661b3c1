#pragma once
// A thing in a scene: name, tag, active flag, transform and an ordered list of components.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

namespace engine {

class Runtime;

// Aligned to a cache line: what every frame reads of an object (its flags and the moving part
// of its transform) sits in its first line, so that a pass over ten thousand objects loads one
// line of each, not two or three.
class alignas(64) SceneObject : public Lifetime {
public:
    SceneObject(Runtime& runtime, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Runtime& runtime() const { return *runtime_; }

    bool activeSelf() const { return active_; }
    // Kept up to date by every setActive and parent change in the tree (no walk up the parents).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool destroyRequested() const { return destroyRequested_; }
    // Kept across scene loads (Runtime::keepAcrossLoads).
    bool persistent() const { return persistent_; }

    SceneObject* parent() const;
    void setParent(SceneObject* parent, bool keepWorld = true);
    int childCount() const { return transform_.childCount(); }
    SceneObject* child(int index) const;
    // First direct child with this name.
    SceneObject* findChild(const std::string& childName) const;

    // Adds a component. Outside a build it is created (and enabled) at once when the
    // object is active; inside a template or scene build the hooks wait for the build's end.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        component->cloner_ = &cloneAs<T>;
        component->mayHaveFrameHook_ = detail::OwnFrameHook<T>::value;
        attach(std::move(component));
        return ref;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = detail::componentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = detail::componentCast<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object included; skips inactive objects unless asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (auto* t = c->object().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent())
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Objects come from the engine's pool of line-aligned blocks (see Pool.h).
    static void* operator new(std::size_t size, std::align_val_t) { return detail::poolAllocateLine(size); }
    static void operator delete(void* p, std::size_t size, std::align_val_t) noexcept { detail::poolFreeLine(p, size); }

private:
    friend class Runtime;
    friend class Component;
    friend class Transform;

    template <class T>
    static std::unique_ptr<Component> cloneAs(const Component& c) {
        if constexpr (std::is_copy_constructible_v<T>) {
            return std::make_unique<T>(static_cast<const T&>(c));
        } else {
            return nullptr;
        }
    }
    void attach(std::unique_ptr<Component> component);
    void propagateActive(bool nowActive);
    // Sets activeInHierarchy_ from the own flag and the parent's, and the children's after it
    // when it changed. Called after every change of an active flag or a parent link.
    void refreshActiveInHierarchy();

    // The first cache line: the lifetime's token and flag, these flags, the runtime and the
    // transform's parent, version, position and rotation (the scale starts the second line).
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool persistent_ = false;
    Runtime* runtime_;
    Transform transform_;
    // The second line: the scale, the children and the component list (what delivering a
    // contact reads); then the creation number and the tag that handlers compare.
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t order_ = 0;  // creation number: the runtime's object list is in this order

public:
    std::string tag;
    std::string name;
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace engine
