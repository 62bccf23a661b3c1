/*
 * Users get a copy from GetPoolingObject, activate it, and deactivate it to give it back; there is
 * no separate release call.
 */
#pragma once
// A pool of pre-made, inactive copies of object templates.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace nebula {

struct PoolingObjects {
    engine::Template pooledPrefab;
    int count = 0;
};

class PoolingController : public engine::Component {
public:
    std::vector<PoolingObjects> poolingObjectsClass;
    std::vector<engine::Ref<engine::SceneObject>> pooledObjectsList;
    static engine::Ref<PoolingController> instance;

    void onCreate() override;
    void onStart() override;

    // Returns the copy still inactive; until the caller activates it, another request can return
    // the same one. Null if the prefab is unassigned.
    engine::SceneObject* GetPoolingObject(const engine::Template& prefab);
    static std::string GetCloneName(const engine::Template& prefab);
    engine::SceneObject* AddNewObject(const engine::Template& prefab);
    void CreateNewList();
};

}  // namespace nebula
