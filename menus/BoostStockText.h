#pragma once
// A label that shows one boost's saved stock as it changes (the store's refill cards).
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace engine {
class Text;
}

namespace nebula {

class BoostStockText : public engine::Component {
public:
    int boost = 0;  // 0 double bullets, 1 shield, 2 electrocution
    engine::Ref<engine::Text> label;
    std::string prefix = "x";

    void onCreate() override;
    void onFrame() override;

private:
    void Show();
};

}  // namespace nebula
