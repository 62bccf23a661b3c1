/*
 * Keeps each object's own active switch apart from its effective activity, which also needs every
 * ancestor to be active, and turns changes of the latter into component hooks. The cached flags of
 * a subtree are refreshed first, then propagateActive walks the same subtree to call the hooks, so
 * a hook already reads the new state. Components reach onCreate once, then onEnable and the start
 * queue, either on attach or on a later activation; during a build they are queued on the runtime
 * instead.
 */
#include "platform/engine/SceneObject.h"

#include "platform/engine/Runtime.h"

namespace engine {

SceneObject::SceneObject(Runtime& runtime, std::string objectName)
    : runtime_(&runtime), transform_(*this), name(std::move(objectName)) {
    components_.reserve(4);  // most objects have a few: one allocation, not one per doubling
}

// Children outlive their parent here and become roots. Only their cached activity is refreshed,
// without hooks: a switched-on child of an inactive parent now reads as active.
SceneObject::~SceneObject() {
    if (transform_.parent_) transform_.parent_->detachChild(&transform_);
    for (Transform* c : transform_.children_) {
        c->parent_ = nullptr;
        c->owner_->refreshActiveInHierarchy();
    }
}

void SceneObject::refreshActiveInHierarchy() {
    const Transform* p = transform_.parent_;
    const bool now = active_ && (!p || p->owner_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;  // the children agree with it already
    activeInHierarchy_ = now;
    for (Transform* c : transform_.children_) c->owner_->refreshActiveInHierarchy();
}

SceneObject* SceneObject::parent() const { return transform_.parent_ ? transform_.parent_->owner_ : nullptr; }

void SceneObject::setParent(SceneObject* newParent, bool keepWorld) {
    const bool wasActive = activeInHierarchy();
    transform_.setParent(newParent ? &newParent->transform_ : nullptr, keepWorld);
    // Persistence is only gained here: moving out from under a persistent parent does not clear
    // it.
    if (newParent && newParent->persistent_) persistent_ = true;
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) propagateActive(nowActive);
}

SceneObject* SceneObject::child(int index) const {
    Transform* t = transform_.child(index);
    return t ? t->owner_ : nullptr;
}

SceneObject* SceneObject::findChild(const std::string& childName) const {
    for (Transform* c : transform_.children_)
        if (c->owner_->name == childName) return c->owner_;
    return nullptr;
}

void SceneObject::setActive(bool active) {
    if (active == active_) return;
    const bool wasActive = activeInHierarchy();
    active_ = active;
    refreshActiveInHierarchy();
    const bool nowActive = activeInHierarchy();
    // Under an inactive parent the switch changes but the effective state stays false, so no hook
    // runs until the parent is activated.
    if (wasActive != nowActive) propagateActive(nowActive);
}

// Walks the subtree whose effective activity just changed.
void SceneObject::propagateActive(bool nowActive) {
    if (!alive()) return;
    if (nowActive) {
        // By index, with the size reread, because a hook may attach components and reallocate the
        // vector.
        for (std::size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.destroyed_) continue;
            if (!c.created_) {
                if (runtime_->building()) {
                    runtime_->queueCreate(c);
                    continue;
                }
                c.created_ = true;
                c.onCreate();
            }
            // Checked again because onCreate may have disabled the component or deactivated the
            // object.
            if (c.enabled_ && !c.enableNotified_ && activeInHierarchy()) {
                // Set before the call, so a nested activation from inside onEnable cannot notify
                // twice.
                c.enableNotified_ = true;
                c.onEnable();
                runtime_->queueStart(c);
            }
        }
    } else {
        for (auto& cp : components_) {
            Component& c = *cp;
            runtime_->stopRoutinesOf(c);
            if (c.enableNotified_) {
                c.enableNotified_ = false;
                c.onDisable();
            }
        }
    }
    // Copy: hooks may reparent children.
    const std::vector<Transform*> kids = transform_.children_;
    for (Transform* k : kids)
        if (k->owner_->active_) k->owner_->propagateActive(nowActive);
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    c.slot_ = static_cast<std::uint32_t>(components_.size());
    components_.push_back(std::move(component));
    if (c.mayHaveFrameHook_) runtime_->listFrameHook(c);
    if (runtime_->building()) {
        runtime_->queueCreate(c);
        return;
    }
    // created_ stays false, leaving onCreate to the first activation in propagateActive.
    if (!activeInHierarchy()) return;
    c.created_ = true;
    c.onCreate();
    if (c.enabled_ && !c.enableNotified_ && !c.destroyed_ && activeInHierarchy()) {
        c.enableNotified_ = true;
        c.onEnable();
        runtime_->queueStart(c);
    }
}

}  // namespace engine
