#pragma once
// Position, z-rotation in degrees and scale of a scene object, relative to its parent.
#include <cstdint>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *owner_; }

    Vec3 localPosition() const { return localPosition_; }
    float localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(float degrees);
    void setLocalScale(Vec3 s);

    Vec3 position() const;
    float rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(float worldDegrees);
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    // The object's own axes in world space.
    Vec3 up() const;
    Vec3 right() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // keepWorld: the object stays where it is on screen; otherwise its local values stay.
    void setParent(Transform* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;

    // Grows whenever this transform or one of its parents moves; lets caches skip still objects.
    std::uint64_t worldVersion() const;
    std::uint64_t localVersion() const { return version_; }

private:
    friend class SceneObject;
    friend class Runtime;
    void detachChild(Transform* child);

    // What a frame reads of every object (a bullet's move, the contacts' shape update) comes
    // first, so that it shares a cache line with the object's flags (see SceneObject.h).
    Transform* parent_ = nullptr;
    std::uint64_t version_ = 1;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    SceneObject* owner_;
    std::vector<Transform*> children_;
};

}  // namespace engine
