#pragma once
// Every preference-store key of the game with the default its readers use, in one place.
#include <cstdint>
#include <string>

namespace nebula {

// The game's limits: the lengths of the saved rows (levels 0 to 49, drones 0 to 11,
// power-store items 0 to 7, boosts 0 to 2).
inline constexpr int kLevelCount = 50;
inline constexpr int kDroneCount = 12;
inline constexpr int kPowerItemCount = 8;
inline constexpr int kBoostCount = 3;
// A level earns at most three stars.
inline constexpr int kMaxStars = 3;
// Upgrade levels of a drone run from 0 to this.
inline constexpr int kMaxDroneLevel = 4;
// The master volume's range in decibels, as the pause slider offers it; 0 dB is the mixer's
// full level. The stored "volume" is kept inside it.
inline constexpr float kVolumeMinDb = -40;
inline constexpr float kVolumeMaxDb = 0;

namespace keys {

// A key and the value a reader gets when it is missing.
struct IntKey {
    const char* name;
    std::int32_t fallback;
};
struct FloatKey {
    const char* name;
    float fallback;
};
struct StringKey {
    const char* name;
    const char* fallback;
};
// A row of keys: the prefix followed by the index in plain decimal ("starsOfLevel_" + 7).
struct IntRow {
    const char* prefix;
    std::int32_t fallback;
};
struct FloatRow {
    const char* prefix;
    float fallback;
};

inline std::string at(const IntRow& row, int index) { return row.prefix + std::to_string(index); }
inline std::string at(const FloatRow& row, int index) { return row.prefix + std::to_string(index); }

// Balances, settings and the level being played.
inline constexpr IntKey kCoin{"coins", 100};
inline constexpr IntKey kGem{"gems", 10};
inline constexpr IntKey kSelectedDrone{"selectedDrone", 0};
inline constexpr IntKey kLevelCleared{"levelCleared", 0};
inline constexpr IntKey kLevelNo{"levelNo", 0};
inline constexpr IntKey kVibration{"vibration", 1};
inline constexpr FloatKey kVolume{"volume", 0.0f};  // decibels on the mixer's "all_Sounds"
// Enemy bullets outlined and the background darker: 1 on, 0 off. Drawing only.
inline constexpr IntKey kHighContrastBullets{"highContrastBullets", 0};

// The saved rows, in the order LoadData and SaveData walk them. Two prefixes carry no
// underscore before the index; saved games depend on that spelling.
inline constexpr IntRow kPowerUpRow{"powerUpNo_", 3};
inline constexpr IntRow kBestScoreRow{"bestScoreLevelNo_", 3};
inline constexpr FloatRow kBestTimeRow{"bestTimeLevelNo_", 3.0f};
inline constexpr IntRow kStarsRow{"starsOfLevel_", 0};
inline constexpr IntRow kPurchasedDroneRow{"purchasedDronesNo_", 0};
inline constexpr IntRow kAdsWatchedForDronesRow{"adsWatchedForDrones", 0};
inline constexpr IntRow kAdsWatchedForPowersRow{"adsWatchedForPowers", 0};
inline constexpr IntRow kDroneLevelRow{"dronesLevelOfNo_", 0};
// Our own row: the most stars each level has earned (0 to kMaxStars). "starsOfLevel_" keeps
// the 2 every finished level has always written, so old saves hold no earned stars there.
inline constexpr IntRow kBestStarsRow{"bestStarsOfLevel_", 0};

// First run and tutorial.
inline constexpr IntKey kTutorialLevel{"TutorialLevel", 0};
inline constexpr IntKey kFirstTime{"FirstTime", 0};
inline constexpr IntKey kIsFirstTimeConscent{"IsFirstTimeConscent", 0};
inline constexpr IntKey kModeTimerStarted{"ModeTimerStarted", 0};  // written only
inline constexpr IntKey kFirstGO{"FirstGO", 0};                    // written only

// Profile.
inline constexpr IntKey kTotalKills{"TotalKills", 0};
inline constexpr IntKey kTotalWavesFaced{"TotalWavesFaced", 0};
inline constexpr StringKey kPlayerRank{"PlayerRank", ""};
inline constexpr StringKey kCurrentPlanet{"CurrentPlanet", ""};
inline constexpr IntKey kPlayerImage{"PlayerImage", 0};
inline constexpr StringKey kPlayerName{"PlayerName", ""};  // empty reads as the default name

// Carried stocks of the three bombs, added at level start.
inline constexpr IntKey kPattyPower{"PattyPower", 0};
inline constexpr IntKey kMayyoPower{"MayyoPower", 0};
inline constexpr IntKey kBurgerPower{"BurgerPower", 0};

// Hangar and store flags.
inline constexpr IntKey kDronePurchased{"DronePurchased", 0};
inline constexpr IntKey kCoinPowerPurchased{"CoinPowerPurchased", 0};  // written only

// The wallet's ledger, saved with the balance it follows: every coin and gem ever received
// (levels, daily rewards, videos, offers) and the coins paid for what is used up (revives,
// the results' boost offers). The rest of what was spent is the prices of what is owned, so
// balance = start + received - spent can be checked (scenes/menu/ProgressAudit).
inline constexpr IntKey kCoinsEarned{"CoinsEarned", 0};
inline constexpr IntKey kGemsEarned{"GemsEarned", 0};
inline constexpr IntKey kCoinsOnConsumables{"CoinsOnConsumables", 0};

// Totals of the store script; not the balances above (the case differs).
inline constexpr IntKey kStoreCoins{"Coins", 0};
inline constexpr IntKey kStoreGems{"Gems", 0};  // written only

// Loading screen counters.
inline constexpr IntKey kNewbie{"Newbie", 0};
inline constexpr IntKey kCurrentLevel{"CurrentLevel", 0};
inline constexpr IntKey kUnlockedLevels{"UnlockedLevels", 0};

// Daily rewards.
inline constexpr IntKey kNewLevelReward{"newLevelReward", 0};
inline constexpr IntKey kMyRewardKey{"MY_REWARD_KEY", 0};
inline constexpr StringKey kLastRewardTime{"LastRewardTime", ""};
inline constexpr IntKey kLastReward{"LastReward", 0};
inline constexpr IntKey kDebugTime{"DebugTime", 0};

// The daily-rewards timer keys carry "_" and the timer's number unless it is timer 0.
inline std::string timerKey(const char* name, int instanceNo) {
    return instanceNo == 0 ? std::string(name) : std::string(name) + "_" + std::to_string(instanceNo);
}

}  // namespace keys
}  // namespace nebula
