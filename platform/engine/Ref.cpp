/*
 * Finds the life token a Ref watches; for a Transform that is its object's, so both expire
 * together.
 */
#include "platform/engine/Ref.h"

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace engine::detail {

thread_local CloneContext* activeClone = nullptr;

const Life& lifeOf(const SceneObject* p) { return p->life(); }
const Life& lifeOf(const Component* p) { return p->life(); }
const Life& lifeOf(const Transform* p) { return p->object().life(); }

}  // namespace engine::detail
