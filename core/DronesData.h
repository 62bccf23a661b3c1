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
    // A video entry's own video button: it asks the scene's shared reward component for this
    // drone's videos. It goes once the drone is owned (its offer is over).
    engine::Ref<engine::SceneObject> videoOffer;

    // How the drone is paid for, in the order the hangar tries the flags.
    enum class PriceKind { None, Coins, Videos, Gems };
    PriceKind priceKind() const;

    // Children of an entry's button, as the hangar builds them.
    static constexpr int kPriceTextChild = 1;
    static constexpr int kStarsChild = 2;
    static constexpr int kPriceImageChild = 3;

    void onCreate() override;

    // A video entry's label: the videos still to watch, followed by " ADS".
    void UpdateUIPriceText();
    // The purchase display after an unlock.
    void NewDronePurchased();
    // Re-reads the upgrade level and fills its stars.
    void NewUpgrade();
    // Star fills 0 to droneLevel are shown; none is ever hidden again.
    void SetStars();
    // Owned: the price goes, the stars show, the hangar's unlock display plays while the
    // hangar is open, the video offer ends, and "DronePurchased" is written and flushed.
    void OnPurchaseDrone();

private:
    void GetData();
    // Takes the labels and stars from the entry's children (a bare record has none).
    void TakeParts();
    void RemoveVideoOffer();
};

}  // namespace nebula
