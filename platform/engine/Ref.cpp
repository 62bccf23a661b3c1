#include "platform/engine/Ref.h"

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace engine::detail {

thread_local CloneContext* activeClone = nullptr;

SceneObject* remapObject(const CloneMap& map, const SceneObject* p) {
    auto it = map.objects.find(p);
    return it == map.objects.end() ? nullptr : it->second;
}

Component* remapComponent(const CloneMap& map, const Component* p) {
    auto it = map.components.find(p);
    return it == map.components.end() ? nullptr : it->second;
}

Transform* remapTransform(const CloneMap& map, const Transform* p) {
    SceneObject* o = remapObject(map, &p->object());
    return o ? &o->transform() : nullptr;
}

const Life& lifeOf(const SceneObject* p) { return p->life(); }
const Life& lifeOf(const Component* p) { return p->life(); }
const Life& lifeOf(const Transform* p) { return p->object().life(); }

}  // namespace engine::detail
