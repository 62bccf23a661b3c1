#pragma once
// Keeps coin and gem totals under keys of their own, for scene bindings.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace nebula {

class StoreScriptHandler : public engine::Component {
public:
    static engine::Ref<StoreScriptHandler> storeScript;

    int totalEarnedCash = 0;
    int totalEarnedGems = 0;

    void onCreate() override;

    void setTotalEarnedCash(int temp);
    int getTotalEarnedCash();
    void setTotalEarnedGems(int temp);
};

}  // namespace nebula
