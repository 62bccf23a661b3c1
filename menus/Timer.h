#pragma once
// A free-running "mm:ss" clock label in game time.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Text;
}

namespace nebula {

class Timer : public engine::Component {
public:
    engine::Ref<engine::Text> timerText;
    float elapsedTime = 0;

    void onFrame() override;

    // Minutes are not wrapped: 100 minutes read "100:00".
    static std::string Format(float elapsedSeconds);

private:
    bool reported_ = false;  // the missing label is logged once, not every frame
};

}  // namespace nebula
