#pragma once
// Marks the selected drone's entry in the hangar, whoever changed the selection.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

class SelectedDroneMark : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> marks;  // one per drone number

    void onFrame() override;
};

}  // namespace nebula
