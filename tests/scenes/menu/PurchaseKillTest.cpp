// Every purchase and grant cut short by a kill at each point the store could write: the store
// is made to write at every frame end (as if every change were a second old) and at each flush
// the game asks for, and the file after each write, which is what a killed game starts from,
// must hold each purchase whole or not at all, and agree with itself (ProgressAudit).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "menus/ReviveHandler.h"
#include "platform/prefs/PrefsFormat.h"
#include "platform/ui/Button.h"
#include "scenes/GameScenes.h"
#include "scenes/gameplay/PanelBuilders.h"
#include "scenes/menu/HangarPrices.h"
#include "scenes/menu/ProgressAudit.h"
#include "tests/menus/DailyRewardsTestKit.h"
#include "tests/scenes/menu/HangarTestKit.h"

namespace {

namespace fs = std::filesystem;
namespace keys = nebula::keys;
using nebula::PlayerPreference;
using Values = engine::PrefsFormat::Values;

// What a reader gets for a missing key of the purchases below.
int fallbackOf(const std::string& key) {
    if (key == keys::kCoin.name) return keys::kCoin.fallback;
    if (key == keys::kGem.name) return keys::kGem.fallback;
    if (key.rfind(keys::kPowerUpRow.prefix, 0) == 0) return keys::kPowerUpRow.fallback;
    return 0;
}

// The file after each write of one runtime's store, from the moment `watch` is called.
class KillPoints {
public:
    explicit KillPoints(const std::string& name)
        : folder_(fs::temp_directory_path() / ("nebula-kill-" + name + "-" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
    }
    ~KillPoints() { fs::remove_all(folder_); }

    // Gives the runtime a store on the folder that writes at every frame end with a change.
    void install(engine::Runtime& rt) {
        rt.setPrefs(std::make_unique<engine::PreferenceStore>(folder_, PlayerPreference::keyTypes()));
        rt.setPrefsClock([t = 0.0]() mutable { return t += 10.0; });
        rt.prefs().setWriteListener([this] {
            if (watching_) writes_.push_back(read());
        });
    }
    // Writes what was set up, then notes every later write; the first note is the start.
    void watch(engine::Runtime& rt) {
        rt.prefs().setInt("KillPointsStart", 1);  // so there is a write to start from
        watching_ = true;
        writes_.clear();
        rt.prefs().flush();
    }
    void stop(engine::Runtime& rt) {
        rt.prefs().flush();
        watching_ = false;
    }
    static void uninstall(engine::Runtime& rt) { rt.setPrefs(std::make_unique<engine::PreferenceStore>(fs::path{})); }

    const std::vector<Values>& writes() const { return writes_; }

    // The keys of one purchase: every write holds them as they were before it or as they are
    // after it, never some of each; and every write passes the audit.
    void expectWholeOrAbsent(const std::vector<std::string>& purchaseKeys) const {
        ASSERT_GE(writes_.size(), 2u) << "nothing was written after the start";
        const Values& before = writes_.front();
        const Values& after = writes_.back();
        const auto project = [&purchaseKeys](const Values& v) {
            std::map<std::string, std::string> out;
            for (const auto& k : purchaseKeys) {
                const auto it = v.find(k);
                out[k] = std::to_string(it == v.end() ? fallbackOf(k) : std::get<std::int32_t>(it->second));
            }
            return out;
        };
        const auto from = project(before), to = project(after);
        ASSERT_NE(from, to) << "the purchase changed none of its keys";
        for (std::size_t w = 0; w < writes_.size(); ++w) {
            const auto now = project(writes_[w]);
            std::string shown;
            for (const auto& [k, v] : now) shown += " " + k + "=" + v + " (" + from.at(k) + " -> " + to.at(k) + ")";
            EXPECT_TRUE(now == from || now == to) << "write " << w << " of " << writes_.size() << " is torn:" << shown;
            for (const auto& problem : nebula::ProgressAudit::check(writes_[w], {}))
                ADD_FAILURE() << "write " << w << ": " << problem;
        }
    }

private:
    Values read() const {
        std::ifstream in(folder_ / "prefs.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        auto parsed = engine::PrefsFormat::read(text.str());
        EXPECT_TRUE(parsed.ok) << parsed.reason;
        // A fresh store from the same file reads the same (what a restart gets).
        return parsed.values;
    }

    fs::path folder_;
    bool watching_ = false;
    std::vector<Values> writes_;
};

std::string row(const keys::IntRow& r, int i) { return keys::at(r, i); }


// The first offer of a kind, by number.
int firstDrone(nebula::Currency c) {
    for (int i = 0; i < nebula::kDroneCount; ++i)
        if (nebula::kDroneOffers[static_cast<std::size_t>(i)].currency == c) return i;
    return -1;
}
int firstItem(nebula::Currency c, int atLeastPrice = 0) {
    for (int i = 0; i < nebula::kPowerItemCount; ++i) {
        const auto& o = nebula::kItemOffers[static_cast<std::size_t>(i)];
        if (o.currency == c && o.price >= atLeastPrice) return i;
    }
    return -1;
}
int dronePrice(int i) { return nebula::kDroneOffers[static_cast<std::size_t>(i)].price; }
int itemPrice(int i) { return nebula::kItemOffers[static_cast<std::size_t>(i)].price; }

// ---------------------------------------------------------------- the hangar and the store

class HangarKill : public hangartest::HangarTest {
protected:
    KillPoints points{"hangar"};
    HangarKill() { points.install(rt); }
    ~HangarKill() override {
        rt.clear();
        KillPoints::uninstall(rt);
    }
};

struct HangarCase {
    const char* name;
    std::function<void(HangarKill&)> setUp;   // balances and rows, before the menu loads
    bool store;                               // the store's tab, else the drones'
    std::function<void(HangarKill&)> buy;     // the player's taps
    std::function<std::vector<std::string>()> purchaseKeys;
};

// What the hangar test kit leaves protected, reached from the table's lambdas.
struct HangarKillAccess : HangarKill {
    using HangarKill::at;
    using HangarKill::data;
    using HangarKill::droneWatch;
    using HangarKill::entry;
    using HangarKill::item;
    using HangarKill::rt;
    using HangarKill::seconds;
    using HangarKill::setCoins;
    using HangarKill::setGems;
    using HangarKill::setSaved;
    using HangarKill::tap;
    using HangarKill::waitForNextVideo;
    using HangarKill::watchVideo;
};
HangarKillAccess& in(HangarKill& t) { return static_cast<HangarKillAccess&>(t); }

// The balances the start values plus `coins` and `gems`, received before (in the ledger), and
// `spent` coins already paid for what the case owns from the start.
void wallet(HangarKill& t, int coins, int gems, int spent = 0) {
    in(t).setCoins(keys::kCoin.fallback + coins);
    in(t).setGems(keys::kGem.fallback + gems);
    in(t).rt.prefs().setInt(keys::kCoinsEarned.name, coins + spent);
    in(t).rt.prefs().setInt(keys::kGemsEarned.name, gems);
}
void watch(HangarKill& t, const std::string& path) {
    in(t).waitForNextVideo();
    in(t).tap(path);
    in(t).watchVideo();
}

std::vector<HangarCase> hangarCases() {
    using nebula::Currency;
    const int coinDrone = firstDrone(Currency::Coins), gemDrone = firstDrone(Currency::Gems),
              videoDrone = firstDrone(Currency::Videos);
    const int coinItem = firstItem(Currency::Coins), gemItem = firstItem(Currency::Gems),
              videoItem = firstItem(Currency::Videos);
    return {
        {"a drone for coins", [=](HangarKill& t) { wallet(t, dronePrice(coinDrone), 0); }, false,
         [=](HangarKill& t) {
             in(t).tap(in(t).entry(coinDrone));
             in(t).tap("UnlockDrone/Panel/Yes");
         },
         [=] { return std::vector<std::string>{keys::kCoin.name, row(keys::kPurchasedDroneRow, coinDrone)}; }},
        {"a drone for gems", [=](HangarKill& t) { wallet(t, 0, dronePrice(gemDrone)); }, false,
         [=](HangarKill& t) {
             in(t).tap(in(t).entry(gemDrone));
             in(t).tap("UnlockDrone/Panel/Yes");
         },
         [=] { return std::vector<std::string>{keys::kGem.name, row(keys::kPurchasedDroneRow, gemDrone)}; }},
        {"a drone's last video",
         [=](HangarKill& t) { in(t).setSaved(keys::kAdsWatchedForDronesRow, videoDrone, dronePrice(videoDrone) - 1); },
         false,
         [=](HangarKill& t) {
             in(t).tap(in(t).entry(videoDrone));
             in(t).waitForNextVideo();
             in(t).tap(in(t).droneWatch(videoDrone));
             in(t).watchVideo();
         },
         [=] {
             return std::vector<std::string>{row(keys::kAdsWatchedForDronesRow, videoDrone),
                                             row(keys::kPurchasedDroneRow, videoDrone)};
         }},
        {"the first upgrade, for coins",
         [](HangarKill& t) { wallet(t, PlayerPreference::DronesStatsUpgradePrice(0), 0); }, false,
         [](HangarKill& t) { in(t).tap("Drones/Showcase/Upgrade"); },
         [] { return std::vector<std::string>{keys::kCoin.name, row(keys::kDroneLevelRow, 0)}; }},
        {"a later upgrade, for gems",
         [](HangarKill& t) {
             in(t).setSaved(keys::kDroneLevelRow, 0, 1);  // the coin upgrade was paid before
             wallet(t, 0, PlayerPreference::DronesStatsUpgradePrice(1), PlayerPreference::DronesStatsUpgradePrice(0));
         },
         false, [](HangarKill& t) { in(t).tap("Drones/Showcase/Upgrade"); },
         [] { return std::vector<std::string>{keys::kGem.name, row(keys::kDroneLevelRow, 0)}; }},
        {"a store item for coins", [=](HangarKill& t) { wallet(t, itemPrice(coinItem), 0); }, true,
         [=](HangarKill& t) {
             in(t).tap(in(t).item(coinItem));
             in(t).tap("ConfirmItem-" + std::to_string(coinItem) + "/Panel/Yes");
         },
         [=] { return std::vector<std::string>{keys::kCoin.name, row(keys::kAdsWatchedForPowersRow, coinItem)}; }},
        {"a store item for gems", [=](HangarKill& t) { wallet(t, 0, itemPrice(gemItem)); }, true,
         [=](HangarKill& t) {
             in(t).tap(in(t).item(gemItem));
             in(t).tap("ConfirmItem-" + std::to_string(gemItem) + "/Panel/Yes");
         },
         [=] { return std::vector<std::string>{keys::kGem.name, row(keys::kAdsWatchedForPowersRow, gemItem)}; }},
        {"a gem pack's last video",
         [=](HangarKill& t) { in(t).setSaved(keys::kAdsWatchedForPowersRow, videoItem, itemPrice(videoItem) - 1); },
         true,
         [=](HangarKill& t) { watch(t, "Store/Item-" + std::to_string(videoItem) + "/Watch"); },
         [=] {
             return std::vector<std::string>{keys::kGem.name, keys::kGemsEarned.name,
                                             row(keys::kAdsWatchedForPowersRow, videoItem)};
         }},
        {"a boost refill's video", [](HangarKill&) {}, true,
         [](HangarKill& t) { watch(t, "Store/Refill-1/Watch"); },
         [] { return std::vector<std::string>{row(keys::kPowerUpRow, 1)}; }},
    };
}

TEST_F(HangarKill, EveryPurchaseIsWholeOrAbsentAfterAKillAtAnyWrite) {
    for (const HangarCase& c : hangarCases()) {
        SCOPED_TRACE(c.name);
        rt.clear();
        PlayerPreference::ResetForTests();
        rt.prefs().deleteAll();
        wallet(*this, 0, 0);
        c.setUp(*this);
        load();
        if (c.store) {
            openStore();
        } else {
            openDrones();
        }
        seconds(2.2);  // the timed pictures of the hangar's start are over
        points.watch(rt);
        c.buy(*this);
        seconds(2.5);
        points.stop(rt);
        points.expectWholeOrAbsent(c.purchaseKeys());
        if (HasFailure()) return;
    }
}

// ---------------------------------------------------------------- a level's end

class LevelKill : public scenetest::SceneTest {
protected:
    KillPoints points{"level"};
    static constexpr int kLevel = 2;  // cleared up to here, so its win is a first win

    LevelKill() { points.install(rt); }
    ~LevelKill() override {
        rt.clear();
        KillPoints::uninstall(rt);
    }
    nebula::LevelManager& start(int coins) {
        setTutorialDone(true);
        rt.prefs().setInt(keys::kLevelCleared.name, kLevel);
        // A ledger that adds up: the first two wins and `coins` more received, what is over
        // spent on revives and boosts.
        const int received = nebula::rewardFor(0).coins + nebula::rewardFor(1).coins + coins;
        rt.prefs().setInt(keys::kCoinsEarned.name, received);
        rt.prefs().setInt(keys::kCoin.name, coins);
        rt.prefs().setInt(keys::kCoinsOnConsumables.name, keys::kCoin.fallback + received - coins);
        nebula::registerGameScenes(rt);
        EXPECT_TRUE(nebula::startLevelDirectly(rt, kLevel));
        rt.runFrames(2);
        return *nebula::LevelManager::instance;
    }
    static engine::SceneObject* find(engine::SceneObject& root, const std::string& name) {
        if (root.name == name) return &root;
        for (int i = 0; i < root.childCount(); ++i)
            if (engine::SceneObject* f = find(*root.child(i), name)) return f;
        return nullptr;
    }
};

TEST_F(LevelKill, AFirstWinsPayAndTheClearedLevelAreWrittenTogether) {
    nebula::LevelManager& lm = start(0);
    points.watch(rt);
    // As the win comes: from a delayed call, late in a frame.
    lm.callAfter(0.0, "LevelWinDelay", [&lm] { lm.LevelWin_Failed(true); });
    rt.runFrames(10);
    points.stop(rt);
    points.expectWholeOrAbsent({keys::kCoin.name, keys::kCoinsEarned.name, keys::kLevelCleared.name});
    EXPECT_EQ(PlayerPreference::levelCleared(), kLevel + 1);
}

TEST_F(LevelKill, TheDoubledRewardIsPaidWhole) {
    nebula::LevelManager& lm = start(0);
    lm.LevelWin_Failed(true);
    rt.runFrames(10);
    points.watch(rt);
    lm.On2XReward();  // what the results' video grants
    rt.runFrames(5);
    points.stop(rt);
    points.expectWholeOrAbsent({keys::kCoin.name, keys::kCoinsEarned.name});
}

TEST_F(LevelKill, ARevivePaidInCoinsIsWrittenWithItsLedger) {
    nebula::LevelManager& lm = start(nebula::ReviveHandler::kRevivePrice);
    lm.ReviveCheck();  // the drone was lost: the offer shows
    rt.runFrames(2);
    ASSERT_TRUE(lm.revivePanel && lm.revivePanel->activeInHierarchy());
    engine::SceneObject* pay = find(*lm.revivePanel, "ReviveCoins");
    ASSERT_NE(pay, nullptr);
    points.watch(rt);
    pay->getComponent<engine::Button>()->click();
    rt.runFrames(5);
    points.stop(rt);
    points.expectWholeOrAbsent({keys::kCoin.name, keys::kCoinsOnConsumables.name});
}

TEST_F(LevelKill, ABoostOfferBoughtOnTheResultsIsWrittenWithItsPayment) {
    const nebula::BoostOffer& offer = nebula::kBoostOffers[0];
    start(offer.price);
    points.watch(rt);
    ASSERT_TRUE(nebula::BuyBoostOffer(offer));
    rt.runFrames(5);
    points.stop(rt);
    points.expectWholeOrAbsent(
        {keys::kCoin.name, keys::kCoinsOnConsumables.name, row(keys::kPowerUpRow, offer.boost)});
}

// ---------------------------------------------------------------- the daily reward

class DailyKill : public dailytest::DailyKit {
protected:
    KillPoints points{"daily"};
    DailyKill() {
        points.install(rt);
        rt.prefs().setInt(keys::kFirstTime.name, 1);
    }
    ~DailyKill() override {
        rt.clear();
        KillPoints::uninstall(rt);
    }
};

TEST_F(DailyKill, AClaimIsPaidAndRecordedInTheSameWrite) {
    visit(0);
    ASSERT_TRUE(panelOpen());
    points.watch(rt);
    tap(dailytest::kClaim);
    frames(30);
    points.stop(rt);
    points.expectWholeOrAbsent({keys::kCoin.name, keys::kGem.name, keys::kMyRewardKey.name, keys::kLastReward.name,
                                keys::kCoinsEarned.name});
}

}  // namespace
