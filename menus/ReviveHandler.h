#pragma once
// The revive offer shown when the drone is destroyed: pay 5000 coins or watch a video.
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace nebula {

class ReviveHandler : public engine::Component {
public:
    // The first revive screen created (until its scene goes).
    static engine::Ref<ReviveHandler> instance;
    static constexpr int kRevivePrice = 5000;

    engine::Ref<engine::SceneObject> reviveVideo;
    engine::Ref<engine::SceneObject> reviveCoins;
    engine::Ref<engine::Text> continueText;
    engine::Ref<engine::Button> reviveVideoButton;
    engine::Ref<engine::Button> reviveCoinsButton;

    void onCreate() override;

    // The rewarded video for a revive has been watched.
    void OnPressReviveWithVideo();

private:
    void OnPressReviveWithCoins();
};

}  // namespace nebula
