#pragma once
// One drone entry of the hangar: which drone it is, how it is unlocked and its labels.
#include <array>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace nebula {

class DronesData : public engine::Component {
public:
    int droneNo = 0;     // index into the per-drone rows and the level's drone templates
    int droneLevel = 0;  // copied from the saved upgrade level
    bool isGems = false;
    bool isAds = false;
    bool isCoins = false;
    int price = 0;  // coins, gems or videos, by the flag above
    bool isPurchased = false;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Image> priceImage;
    engine::Ref<engine::SceneObject> stars;
    std::array<engine::Ref<engine::SceneObject>, 5> starFillImage;
};

}  // namespace nebula
