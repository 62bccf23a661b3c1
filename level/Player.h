#pragma once
// The player's drone: what a hit does, its destruction and the take-off after a win.
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace nebula {

class Player : public engine::Component {
public:
    engine::Template destructionFX;
    engine::Ref<engine::SceneObject> shieldObject;
    static engine::Ref<Player> instance;

    void onCreate() override;

    void GetDamage(int damage);
    void Destruction();
    void ActivateDeactivateShield(bool activate);
    engine::Routine PlayTakeOffAnimation();
};

}  // namespace nebula
