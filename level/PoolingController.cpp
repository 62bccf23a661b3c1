/*
 * Hands out inactive copies of templates, making the configured number at start and another
 * whenever none is free. Copies are recognised by name alone, so renaming one takes it out of
 * reuse, and templates that share a name share copies.
 */
#include "level/PoolingController.h"

#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

engine::Ref<PoolingController> PoolingController::instance;

namespace {
constexpr std::string_view kCloneSuffix = "(Clone)";

// Same test as name == GetCloneName(prefab), without building the string on every scan.
bool isCloneOf(const std::string& name, const std::string& prefabName) {
    // The length test comes first and keeps both substr calls in range: "Bullet" (6) needs a name
    // of 13 characters.
    return name.size() == prefabName.size() + kCloneSuffix.size() &&
           std::string_view(name).substr(0, prefabName.size()) == prefabName &&
           std::string_view(name).substr(prefabName.size()) == kCloneSuffix;
}
}  // namespace

void PoolingController::onCreate() {
    if (!instance) instance = this;
}

void PoolingController::onStart() { CreateNewList(); }

// Adds to the list without clearing it, so a second call creates another full set. A count of 0 or
// less creates nothing.
void PoolingController::CreateNewList() {
    for (const PoolingObjects& entry : poolingObjectsClass) {
        if (!entry.pooledPrefab) {
            engine::logError("Pooled prefab is not assigned.");
            continue;
        }
        for (int i = 0; i < entry.count; ++i) AddNewObject(entry.pooledPrefab);
    }
}

engine::SceneObject* PoolingController::GetPoolingObject(const engine::Template& prefab) {
    if (!prefab) {
        engine::logError("Pool asked for a prefab that is not assigned.");
        return nullptr;
    }
    // Copies that have since been destroyed test false and are skipped.
    for (const auto& copy : pooledObjectsList)
        if (copy && !copy->activeSelf() && isCloneOf(copy->name, prefab->name)) return copy.get();
    return AddNewObject(prefab);
}

std::string PoolingController::GetCloneName(const engine::Template& prefab) {
    if (!prefab) return std::string(kCloneSuffix);
    return prefab->name + std::string(kCloneSuffix);
}

engine::SceneObject* PoolingController::AddNewObject(const engine::Template& prefab) {
    engine::SceneObject* copy = runtime().instantiate(prefab, &object());
    if (!copy) return nullptr;
    pooledObjectsList.emplace_back(copy);
    copy->setActive(false);
    return copy;
}

}  // namespace nebula
