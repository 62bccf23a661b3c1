#pragma once
// One item of the power-up store: bought once for coins or gems after a confirmation, or
// earned by watching its videos, and kept for good in "adsWatchedForPowers".
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Text;
}

namespace nebula {

class ItemStat : public engine::Component {
public:
    int ID = 0;     // the item number, 0 to 7
    int price = 0;  // coins, gems or videos
    engine::Ref<engine::SceneObject> adImage;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::SceneObject> priceImage;
    bool isAd = false;
    bool isCoin = false;
    bool isGem = false;
    bool isPurchased = false;
    engine::Ref<engine::SceneObject> UpgradeDronePowerImage;  // the confirmation of a coin or gem item
    // A video item's own video button (it asks the scene's shared reward component for this
    // item's videos); it goes once the item is earned, so no further video is offered.
    engine::Ref<engine::SceneObject> videoOffer;
    // Optional: what the card shows instead of its price once the item is bought or earned.
    engine::Ref<engine::SceneObject> ownedMark;

    // The gem packs: what items 6 and 7 pay once their videos are watched.
    static constexpr int kTenGemsItem = 6;
    static constexpr int kFiftyGemsItem = 7;
    static constexpr int kTenGems = 10;
    static constexpr int kFiftyGems = 50;

    void onStart() override;

    // The item's button: the confirmation, or the shortfall on the hangar's message panel.
    void OnPurchasePower();
    // The confirmation's yes-button; after each counted video for a video item.
    void PurchasePower();
    void ClosePowerUpgradeScreen();

private:
    enum class Kind { None, Coins, Videos, Gems };
    // The flags in the order the store tries them.
    Kind kind() const;
    int count() const;
    // A coin or gem item bought (the count says so even before the first frame).
    bool bought() const;
    void BuyWith(bool coins);
    void ShowShortfall(const char* text);
    void HideVideoOffer();
    void ShowOwned();
};

}  // namespace nebula
