#include "core/DronesData.h"

#include <string>

#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "menus/ShopHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"

namespace nebula {

DronesData::PriceKind DronesData::priceKind() const {
    if (isCoins) return PriceKind::Coins;
    if (isAds) return PriceKind::Videos;
    if (isGems) return PriceKind::Gems;
    return PriceKind::None;
}

void DronesData::onCreate() { GetData(); }

void DronesData::GetData() {
    PlayerPreference::LoadData();
    isPurchased = PlayerPreference::valueAt(PlayerPreference::purchasedDrones, droneNo) == 1;
    if (priceKind() == PriceKind::None) isPurchased = true;  // nothing to pay: owned from the start
    // Once any drone has been shown as owned, an owned video drone's offer is over. One not
    // yet owned keeps it: without it the drone could never be unlocked.
    if (PlayerPreference::readInt(keys::kDronePurchased) == 1 && isAds && isPurchased) RemoveVideoOffer();

    droneLevel = PlayerPreference::valueAt(PlayerPreference::dronesLevel, droneNo);
    TakeParts();
    if (isAds) UpdateUIPriceText();
    if (isPurchased) OnPurchaseDrone();
}

void DronesData::TakeParts() {
    engine::SceneObject& entry = object();
    // Only a hangar entry (a button) must have them all; a bare record, such as one a level
    // is started with, shows whatever it carries.
    const bool hangarEntry = entry.getComponent<engine::Button>() != nullptr;
    std::string missing;
    const auto note = [&missing](const char* what) { missing += missing.empty() ? what : std::string(", ") + what; };

    if (!priceText) {
        engine::SceneObject* child = entry.child(kPriceTextChild);
        priceText = child ? child->getComponent<engine::Text>() : nullptr;
        if (!priceText) note("no price text at child 1");
    }
    if (!stars) {
        stars = entry.child(kStarsChild);
        if (!stars) note("no stars at child 2");
    }
    if (stars) {
        bool allFills = true;
        for (int i = 0; i < static_cast<int>(starFillImage.size()); ++i) {
            auto& fill = starFillImage[static_cast<std::size_t>(i)];
            if (fill) continue;
            engine::SceneObject* star = stars->child(i);
            fill = star ? star->child(0) : nullptr;
            if (!fill) allFills = false;
        }
        if (!allFills) note("fewer than five star fills");
    }
    if (!priceImage) {
        engine::SceneObject* child = entry.child(kPriceImageChild);
        priceImage = child ? child->getComponent<engine::Image>() : nullptr;
        if (!priceImage) note("no price image at child 3");
    }
    if (hangarEntry && !missing.empty())
        engine::logError("Drone entry " + std::to_string(droneNo) + " has " + missing + ".");
}

void DronesData::UpdateUIPriceText() {
    // A coin or gem drone's price is not a count of videos.
    if (!isAds) return;
    const int watched = PlayerPreference::valueAt(PlayerPreference::adsWatchedForDrones, droneNo);
    if (watched < 0 || watched > price) return;
    if (!priceText) {
        engine::logError("Drone entry " + std::to_string(droneNo) + " has no price text.");
        return;
    }
    priceText->text = std::to_string(price - watched) + " ADS";
}

void DronesData::NewDronePurchased() { OnPurchaseDrone(); }

void DronesData::NewUpgrade() {
    droneLevel = PlayerPreference::valueAt(PlayerPreference::dronesLevel, droneNo);
    SetStars();
}

void DronesData::SetStars() {
    for (int i = 0; i <= droneLevel && i < static_cast<int>(starFillImage.size()); ++i)
        if (const auto& fill = starFillImage[static_cast<std::size_t>(i)]) fill->setActive(true);
}

void DronesData::OnPurchaseDrone() {
    if (priceText) priceText->object().setActive(false);
    if (priceImage) priceImage->object().setActive(false);
    if (stars) stars->setActive(true);
    SetStars();
    // Only an open hangar shows it: a copy made while the hangar is closed plays nothing.
    ShopHandler* hangar = ShopHandler::instance.get();
    if (hangar && hangar->isActiveAndEnabled()) hangar->startRoutine(hangar->Drone_Unclocked_Image());
    if (isAds) RemoveVideoOffer();
    PlayerPreference::writeInt(keys::kDronePurchased, 1);
    PlayerPreference::flush();
}

void DronesData::RemoveVideoOffer() {
    if (!videoOffer) return;
    // Hidden at once, so it cannot be tapped again in this frame; gone at its end.
    videoOffer->setActive(false);
    runtime().destroy(videoOffer.get());
    videoOffer = nullptr;
}

}  // namespace nebula
