#pragma once
// Fades and locks a whole subtree: its alpha multiplies every graphic below it.
#include <atomic>
#include <cstdint>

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
    // Changes whenever a group is made (copies too) or goes, so a remembered list of the groups
    // above an object knows to look again.
    static std::uint64_t census() { return census_.load(std::memory_order_relaxed); }

private:
    struct Counted {
        Counted() { bump(); }
        Counted(const Counted&) { bump(); }
        Counted& operator=(const Counted&) { return *this; }
        ~Counted() { bump(); }
        static void bump() { census_.fetch_add(1, std::memory_order_relaxed); }
    };
    static inline std::atomic<std::uint64_t> census_{1};
    Counted counted_;
};

}  // namespace engine
