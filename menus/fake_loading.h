#pragma once
// A loading bar that fills at a steady speed while its panel is shown; the screens that show
// it load on their own timers.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Image;
}

namespace nebula {

class fake_loading : public engine::Component {
public:
    engine::Ref<engine::Image> loading_bar;  // fill amount 0 to 1
    float speed = 0;                         // percent per second of game time
    float current_ammount = 0;               // percent
    bool is_complte = false;
    engine::Ref<engine::SceneObject> consent_go;  // not used
    bool track = false;                           // not used

    // Seconds after the panel starts at which LoadNext runs.
    static constexpr double kLoadNextDelay = 7;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDisable() override;

    // Where the panel's own load would go; the screens around it load on their timers.
    void LoadNext();
};

}  // namespace nebula
