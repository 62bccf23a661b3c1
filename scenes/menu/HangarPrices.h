#pragma once
// The hangar's price list: what each drone and each power-up store item costs and in what,
// with the names the screens show. Every price of the hangar and the store is here.
#include <array>

#include "core/PrefsKeys.h"

namespace nebula {

enum class Currency { Owned, Coins, Gems, Videos };

struct DroneOffer {
    const char* name;
    Currency currency;
    int price;
};

// By drone number. Within each currency the prices rise with the drone number; the first
// coin drone is paid by the first level's reward (500 coins).
inline constexpr std::array<DroneOffer, kDroneCount> kDroneOffers{{
    {"SPARROW", Currency::Owned, 0},
    {"HORNET", Currency::Coins, 500},
    {"FALCON", Currency::Videos, 2},
    {"VIPER", Currency::Coins, 1500},
    {"KESTREL", Currency::Gems, 10},
    {"RAPTOR", Currency::Videos, 3},
    {"PHANTOM", Currency::Coins, 3000},
    {"TEMPEST", Currency::Gems, 15},
    {"NOVA", Currency::Videos, 4},
    {"SPECTRE", Currency::Coins, 6000},
    {"TITAN", Currency::Gems, 20},
    {"ZENITH", Currency::Gems, 30},
}};

struct ItemOffer {
    const char* name;
    const char* effect;  // one line under the name
    const char* icon;    // a picture of the generated kit
    const char* badge;   // a number on the icon ("" for none)
    Currency currency;
    int price;
};

// By item number (the index into "adsWatchedForPowers"). Items 0 to 5 act at every level's
// start while their count is exactly 1, so they are bought once with coins or gems; the two
// gem packs count their videos up to the price.
inline constexpr std::array<ItemOffer, kPowerItemCount> kItemOffers{{
    {"WEAPON POWER 3", "Power 3 from every start", "pickup_0", "3", Currency::Coins, 500},
    {"WEAPON POWER 4", "Power 4 from every start", "pickup_0", "4", Currency::Coins, 1500},
    {"WEAPON POWER 5", "Power 5 from every start", "pickup_0", "5", Currency::Coins, 4000},
    {"WEAPON POWER 6", "Power 6 from every start", "pickup_0", "6", Currency::Gems, 15},
    {"DOUBLE BULLETS", "On from every start", "pickup_2", "", Currency::Gems, 10},
    {"SHIELD", "On from every start", "pickup_1", "", Currency::Coins, 2500},
    {"10 GEMS", "", "ui_gem", "10", Currency::Videos, 1},
    {"50 GEMS", "", "ui_gem", "50", Currency::Videos, 3},
}};

struct BoostRefill {
    const char* name;
    const char* icon;
};

// By boost number (0 double bullets, 1 shield, 2 electrocution): one video, one unit.
inline constexpr std::array<BoostRefill, kBoostCount> kBoostRefills{{
    {"DOUBLE BULLETS", "pickup_2"},
    {"SHIELD", "pickup_1"},
    {"ELECTROCUTION", "pickup_3"},
}};

}  // namespace nebula
