/*
 * Recomputes what a saved progress should hold from its own rows and reports each mismatch as a
 * line of text. The folder entry point picks a file, parses it and hands the values to the main
 * check, which tests the rows first, then prices what is owned to test the wallet, then compares
 * the receipts with the levels cleared. Nothing is kept between calls and the values are only
 * read. Findings pile up instead of stopping the check, so one bad row can also show up as a wrong
 * balance further down.
 */
#include "scenes/menu/ProgressAudit.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <variant>

#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "scenes/menu/HangarPrices.h"

namespace nebula {

namespace {

using Values = engine::PrefsFormat::Values;

// A missing key and a value of another type both give the fallback, so a partly filled save is
// judged as if the absent entries held their defaults.
int intOf(const Values& values, const std::string& key, int fallback) {
    const auto it = values.find(key);
    if (it == values.end()) return fallback;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : fallback;
}
int intOf(const Values& values, const keys::IntKey& key) { return intOf(values, key.name, key.fallback); }
int rowOf(const Values& values, const keys::IntRow& row, int i) { return intOf(values, keys::at(row, i), row.fallback); }

// Drone 0 and drones marked Owned in the price list need no saved row; for the others only a
// stored 1 counts. The number indexes the price list unchecked, so callers must pass one from 0 to
// kDroneCount - 1.
bool owned(const Values& values, int droneNo) {
    return droneNo == 0 || kDroneOffers[static_cast<std::size_t>(droneNo)].currency == Currency::Owned ||
           rowOf(values, keys::kPurchasedDroneRow, droneNo) == 1;
}

std::string drone(int i) { return "drone " + std::to_string(i) + " (" + kDroneOffers[static_cast<std::size_t>(i)].name + ")"; }
std::string item(int i) { return "store item " + std::to_string(i) + " (" + kItemOffers[static_cast<std::size_t>(i)].name + ")"; }

}  // namespace

// Prices come from the current offer tables, not from the save, so changing a price there changes
// the balance that check expects of existing saves. Offers paid in videos add nothing.
ProgressAudit::Spent ProgressAudit::spent(const Values& values) {
    Spent s;
    for (int i = 0; i < kDroneCount; ++i) {
        // Upgrades on a drone that is not owned are left out of the sum too; check reports that
        // state by itself.
        if (!owned(values, i)) continue;
        const DroneOffer& offer = kDroneOffers[static_cast<std::size_t>(i)];
        if (offer.currency == Currency::Coins) s.coins += offer.price;
        if (offer.currency == Currency::Gems) s.gems += offer.price;
        // The first upgrade is paid in coins, the later ones in gems.
        const int level = rowOf(values, keys::kDroneLevelRow, i);
        // Level 3 adds the price of step 0 in coins and those of steps 1 and 2 in gems. The second
        // bound keeps a level above the maximum from asking for prices past the last step, and a
        // negative level adds nothing.
        for (int l = 0; l < level && l < kMaxDroneLevel; ++l) {
            const int price = PlayerPreference::DronesStatsUpgradePrice(l);
            if (l == 0) {
                s.coins += price;
            } else {
                s.gems += price;
            }
        }
    }
    for (int i = 0; i < kPowerItemCount; ++i) {
        const ItemOffer& offer = kItemOffers[static_cast<std::size_t>(i)];
        // For items sold for coins or gems this row serves as the purchase mark, so any count from
        // 1 up is charged once.
        if (rowOf(values, keys::kAdsWatchedForPowersRow, i) < 1) continue;
        if (offer.currency == Currency::Coins) s.coins += offer.price;
        if (offer.currency == Currency::Gems) s.gems += offer.price;
    }
    // Consumables come from a stored running total, because the loops above price only drones,
    // upgrades and items.
    s.coins += intOf(values, keys::kCoinsOnConsumables);
    return s;
}

std::vector<std::string> ProgressAudit::check(const Values& values, Options options) {
    std::vector<std::string> problems;
    const auto say = [&problems](std::string line) { problems.push_back(std::move(line)); };

    // The rows keep their rules: what is upgraded is owned, a bought item is bought once, a
    // video count never passes its price and an unlocked video drone has all its videos.
    for (int i = 0; i < kDroneCount; ++i) {
        const DroneOffer& offer = kDroneOffers[static_cast<std::size_t>(i)];
        const int level = rowOf(values, keys::kDroneLevelRow, i);
        const int videos = rowOf(values, keys::kAdsWatchedForDronesRow, i);
        if (level < 0 || level > kMaxDroneLevel) say(drone(i) + " is at upgrade level " + std::to_string(level));
        if (level > 0 && !owned(values, i)) say(drone(i) + " is upgraded to level " + std::to_string(level) + " but not owned");
        if (offer.currency == Currency::Videos) {
            if (videos < 0 || videos > offer.price)
                say(drone(i) + " counts " + std::to_string(videos) + " videos of " + std::to_string(offer.price));
            // With a price of 5 videos, an owned drone must count exactly 5. The reverse is not
            // reported: 5 videos on a drone not yet owned pass.
            if (owned(values, i) && videos != offer.price)
                say(drone(i) + " is owned after " + std::to_string(videos) + " of its " + std::to_string(offer.price) + " videos");
        } else if (videos != 0) {
            say(drone(i) + " is not sold for videos but counts " + std::to_string(videos));
        }
    }
    const int selected = intOf(values, keys::kSelectedDrone);
    // The range tests must stay ahead of owned, which would otherwise index the price list with
    // whatever number was saved.
    if (selected < 0 || selected >= kDroneCount || !owned(values, selected))
        say("the selected drone " + std::to_string(selected) + " is not owned");
    for (int i = 0; i < kPowerItemCount; ++i) {
        const ItemOffer& offer = kItemOffers[static_cast<std::size_t>(i)];
        const int count = rowOf(values, keys::kAdsWatchedForPowersRow, i);
        // A video item may count up to its price, while a coin or gem item holds 0 or 1 in the
        // same row.
        const int most = offer.currency == Currency::Videos ? offer.price : 1;
        if (count < 0 || count > most) say(item(i) + " counts " + std::to_string(count) + ", at most " + std::to_string(most));
    }
    for (int i = 0; i < kBoostCount; ++i) {
        const int stock = rowOf(values, keys::kPowerUpRow, i);
        if (stock < 0) say("boost " + std::to_string(i) + " has a stock of " + std::to_string(stock));
    }

    // The wallet: what it started with, plus what it received, less what is owned.
    const long long coinsEarned = intOf(values, keys::kCoinsEarned);
    const long long gemsEarned = intOf(values, keys::kGemsEarned);
    const Spent s = spent(values);
    const long long coins = intOf(values, keys::kCoin);
    const long long gems = intOf(values, keys::kGem);
    // The fallback of the balance key doubles as the starting balance. If that were 100, with 500
    // received and 350 spent, 250 must remain. A purchase paid but not granted leaves fewer coins
    // than expected, one granted but not paid leaves more.
    const long long coinsExpected = keys::kCoin.fallback + coinsEarned - s.coins;
    const long long gemsExpected = keys::kGem.fallback + gemsEarned - s.gems;
    if (coins != coinsExpected)
        say("coins are " + std::to_string(coins) + ", but " + std::to_string(keys::kCoin.fallback) + " + " +
            std::to_string(coinsEarned) + " received - " + std::to_string(s.coins) + " spent make " +
            std::to_string(coinsExpected));
    if (gems != gemsExpected)
        say("gems are " + std::to_string(gems) + ", but " + std::to_string(keys::kGem.fallback) + " + " +
            std::to_string(gemsEarned) + " received - " + std::to_string(s.gems) + " spent make " +
            std::to_string(gemsExpected));

    // What was received covers the first wins of the levels cleared and the daily rewards
    // claimed; without videos there is nothing else.
    const int cleared = intOf(values, keys::kLevelCleared);
    if (cleared < 0 || cleared > kLevelCount) say("levelCleared is " + std::to_string(cleared));
    long long levelCoins = 0, levelGems = 0;
    // With 3 levels cleared this sums the rewards of levels 0 to 2. The kLevelCount bound keeps an
    // oversized count, already reported above, from reaching rewardFor.
    for (int l = 0; l < cleared && l < kLevelCount; ++l) {
        const LevelReward r = rewardFor(l);
        levelCoins += r.coins;
        levelGems += r.gems;
    }
    const long long dailyCoins = intOf(values, keys::kMyRewardKey);
    const long long coinsFromPlay = levelCoins + dailyCoins;
    // Videos can add coins beyond play, so normally the receipts need only reach this sum; without
    // videos a surplus is reported as well.
    if (coinsEarned < coinsFromPlay || (options.noVideos && coinsEarned != coinsFromPlay))
        say("coins received are " + std::to_string(coinsEarned) + ", but the " + std::to_string(cleared) +
            " levels cleared paid " + std::to_string(levelCoins) + " and the daily rewards " + std::to_string(dailyCoins));
    if (gemsEarned < levelGems)
        say("gems received are " + std::to_string(gemsEarned) + ", fewer than the " + std::to_string(levelGems) +
            " the levels cleared paid");
    if (options.noVideos) {
        for (int i = 0; i < kDroneCount; ++i)
            if (rowOf(values, keys::kAdsWatchedForDronesRow, i) != 0) say(drone(i) + " counts videos without a video");
        // Only video items are tested here, since for the others a nonzero row means a purchase
        // and not a watched video.
        for (int i = 0; i < kPowerItemCount; ++i)
            if (kItemOffers[static_cast<std::size_t>(i)].currency == Currency::Videos &&
                rowOf(values, keys::kAdsWatchedForPowersRow, i) != 0)
                say(item(i) + " counts videos without a video");
    }
    return problems;
}

std::vector<std::string> ProgressAudit::checkFolder(const std::string& folder, Options options) {
    namespace fs = std::filesystem;
    fs::path file = fs::path(folder) / "prefs.json";
    std::error_code ec;
    // The error code overload returns false instead of throwing when the path cannot be examined.
    if (!fs::exists(file, ec)) file = fs::path(folder) / "prefs.json.bak";
    if (!fs::exists(file, ec)) return check({}, options);  // nothing saved yet: a fresh install
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A failed open is caught here, as it sets the fail state without end of file. An empty file
    // leaves this stream good and goes on to the parser.
    if (!in && !in.eof()) return {"cannot read " + file.string()};
    const auto parsed = engine::PrefsFormat::read(text.str());
    if (!parsed.ok) return {file.string() + " is not a preference file: " + parsed.reason};
    std::vector<std::string> problems;
    // Entries the parser dropped are listed first, then the values it kept still go through the
    // full check.
    for (const auto& d : parsed.dropped)
        problems.push_back(file.string() + ": " + engine::PrefsFormat::keyForLog(d.key) + " " + d.reason);
    for (auto& p : check(parsed.values, options)) problems.push_back(std::move(p));
    return problems;
}

}  // namespace nebula
