#pragma once
// Fades and locks a whole subtree: its alpha multiplies every graphic below it.
#include "platform/engine/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;    // false: selectables below ignore touches
    bool blocksRaycasts = true;  // false: graphics below are not hit at all

    // Products and conjunctions of every enabled group from the object up to its canvas.
    static float effectiveAlpha(const SceneObject& object);
    static bool effectiveInteractable(const SceneObject& object);
    static bool effectiveBlocksRaycasts(const SceneObject& object);
};

}  // namespace engine
