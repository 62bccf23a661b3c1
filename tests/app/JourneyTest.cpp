// --journey: the game played through its menus by the bots, checked against what it printed
// and what the save holds afterwards.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "tests/app/ProgramRun.h"
#include "core/PlayerPreference.h"
#include "scenes/menu/HangarPrices.h"
#include "services/DailyRewardsSetup.h"

namespace programtest {
namespace {

using nebula::Currency;

// "key=value" fields of one line (the first word may be a bare word).
std::map<std::string, std::string> fieldsOf(const std::string& line) {
    std::map<std::string, std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;) {
        const auto eq = word.find('=');
        if (eq != std::string::npos) out[word.substr(0, eq)] = word.substr(eq + 1);
    }
    return out;
}

std::vector<std::string> linesStarting(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

int num(const std::map<std::string, std::string>& f, const std::string& key) {
    const auto it = f.find(key);
    EXPECT_NE(it, f.end()) << "no " << key;
    return it == f.end() ? 0 : std::stoi(it->second);
}

// A level's first win, as the game's reward table pays it: 100 a level more from 500 coins,
// and gems on the fifth.
std::pair<int, int> firstWinPay(int level) {
    if (level < 1 || level > 10) ADD_FAILURE() << "no reward known here for level " << level;
    return {100 * (level - 1) + 500, level == 5 ? 3 : level == 10 ? 5 : 0};
}

// Coins and gems a purchase line should cost, from the price lists.
std::pair<int, Currency> listPrice(const std::map<std::string, std::string>& f) {
    const int id = num(f, "id");
    if (f.at("kind") == "drone") {
        const auto& offer = nebula::kDroneOffers.at(static_cast<std::size_t>(id));
        return {offer.price, offer.currency};
    }
    if (f.at("kind") == "item") {
        const auto& offer = nebula::kItemOffers.at(static_cast<std::size_t>(id));
        return {offer.price, offer.currency};
    }
    const int from = num(f, "to") - 1;
    return {nebula::PlayerPreference::DronesStatsUpgradePrice(from), from == 0 ? Currency::Coins : Currency::Gems};
}

const char* word(Currency c) { return c == Currency::Coins ? "coins" : c == Currency::Gems ? "gems" : "videos"; }

class Journey : public Program {
protected:
    Result journey(int target, const std::string& data, std::uint64_t seed, const std::string& tag) const {
        return run({"--headless", "--journey", std::to_string(target), "--seed", std::to_string(seed), "--data-dir",
                    (dir / data).string()},
                   tag);
    }
    engine::PreferenceStore save(const std::string& data) const { return engine::PreferenceStore(dir / data); }
};

// From a fresh folder to level 5: the wallet at the end is the start plus what the levels and
// the daily claims pay, minus what the purchase lines say was paid, each at its list price;
// the save owns what was bought and has cleared the levels won.
TEST_F(Journey, FromAFreshFolderTheWalletAndTheSaveAgreeWithWhatTheBotDid) {
    for (const std::uint64_t seed : {1u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        const std::string data = "data" + std::to_string(seed);
        const Result r = journey(5, data, seed, "run" + std::to_string(seed));
        ASSERT_EQ(r.status, 0) << r.out << r.err;

        int coins = nebula::keys::kCoin.fallback, gems = nebula::keys::kGem.fallback;
        for (const std::string& line : linesStarting(r.out, "claimed ")) {
            const auto f = fieldsOf(line);
            const nebula::DailyPay* pay = nebula::dailyPayOf(num(f, "day"));
            ASSERT_NE(pay, nullptr) << line;
            EXPECT_EQ(num(f, "coins"), pay->coins) << line;
            EXPECT_EQ(num(f, "gems"), pay->gems) << line;
            coins += pay->coins;
            gems += pay->gems;
        }
        int won = 0;
        for (const std::string& line : linesStarting(r.out, "level=")) {
            const auto f = fieldsOf(line);
            for (const char* key : {"result", "score", "time", "kills", "coins", "gems", "drone", "droneLevel", "items"})
                EXPECT_TRUE(f.count(key)) << key << " missing in " << line;
            if (f.at("result") != "won") continue;
            EXPECT_EQ(num(f, "level"), won + 1) << "levels are won in order: " << line;
            const auto [c, g] = firstWinPay(num(f, "level"));
            coins += c;
            gems += g;
            ++won;
        }
        std::map<int, int> upgrades;
        std::set<int> drones{0}, items;
        int lastDrone = 0;
        for (const std::string& line : linesStarting(r.out, "bought ")) {
            const auto f = fieldsOf(line);
            const auto [price, currency] = listPrice(f);
            EXPECT_EQ(num(f, "price"), price) << line;
            EXPECT_EQ(f.at("currency"), word(currency)) << line;
            (currency == Currency::Coins ? coins : gems) -= price;
            if (f.at("kind") == "drone") drones.insert(lastDrone = num(f, "id"));
            if (f.at("kind") == "item") items.insert(num(f, "id"));
            if (f.at("kind") == "upgrade") ++upgrades[num(f, "id")];
        }
        for (const std::string& line : linesStarting(r.out, "revived ")) coins -= num(fieldsOf(line), "price");
        EXPECT_EQ(won, 5);

        engine::PreferenceStore store = save(data);
        EXPECT_EQ(store.getInt(nebula::keys::kCoin.name, -1), coins);
        EXPECT_EQ(store.getInt(nebula::keys::kGem.name, -1), gems);
        EXPECT_EQ(store.getInt(nebula::keys::kLevelCleared.name, -1), 5);
        EXPECT_EQ(store.getInt(nebula::keys::kSelectedDrone.name, -1), lastDrone) << "a bought drone is flown";
        for (int d = 1; d < nebula::kDroneCount; ++d)
            EXPECT_EQ(store.getInt(nebula::keys::at(nebula::keys::kPurchasedDroneRow, d), 0) == 1, drones.count(d) == 1)
                << "drone " << d;
        for (int d = 0; d < nebula::kDroneCount; ++d)
            EXPECT_EQ(store.getInt(nebula::keys::at(nebula::keys::kDroneLevelRow, d), 0), upgrades[d]) << "drone " << d;
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(store.getInt(nebula::keys::at(nebula::keys::kAdsWatchedForPowersRow, i), 0) == 1,
                      items.count(i) == 1)
                << "item " << i;
        const auto summary = fieldsOf(lastLine(r.out));
        EXPECT_EQ(lastLine(r.out).rfind("journey ", 0), 0u) << r.out;
        EXPECT_EQ(num(summary, "won"), 5);
        EXPECT_EQ(num(summary, "coins"), coins);
        EXPECT_EQ(num(summary, "attempts"), static_cast<int>(linesStarting(r.out, "level=").size()));
        EXPECT_EQ(summary.at("end"), "done");
    }
}

// The same seed plays the same journey, line for line.
TEST_F(Journey, TheSameSeedPrintsTheSameLines) {
    const Result a = journey(4, "a", 3, "a");
    const Result b = journey(4, "b", 3, "b");
    ASSERT_EQ(a.status, 0) << a.err;
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_GE(linesStarting(a.out, "level=").size(), 4u);
}

// A journey stopped after its first visit (level 3 won) and started again towards level 5
// plays what one unbroken journey to level 5 plays, and ends with the same save.
TEST_F(Journey, StoppedAfterAVisitAndStartedAgainItGoesOnAsOneJourney) {
    const Result whole = journey(5, "whole", 2, "whole");
    const Result first = journey(3, "parts", 2, "first");
    const Result rest = journey(5, "parts", 2, "rest");
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_EQ(first.status, 0) << first.err;
    ASSERT_EQ(rest.status, 0) << rest.err;
    const auto played = [](const std::string& out) {
        std::string lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.rfind("journey ", 0) != 0) lines += line + "\n";
        return lines;
    };
    EXPECT_EQ(played(first.out) + played(rest.out), played(whole.out));
    EXPECT_EQ(lastLine(rest.out), lastLine(whole.out));
    const engine::PreferenceStore a = save("whole"), b = save("parts");
    for (const auto& key : {nebula::keys::kCoin, nebula::keys::kGem, nebula::keys::kLevelCleared,
                            nebula::keys::kSelectedDrone, nebula::keys::kLastReward})
        EXPECT_EQ(a.getInt(key.name, -1), b.getInt(key.name, -1)) << key.name;

    // Already there: nothing is played, the summary says so.
    const Result again = journey(5, "parts", 2, "again");
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(linesStarting(again.out, "level=").empty()) << again.out;
    EXPECT_EQ(fieldsOf(lastLine(again.out)).at("end"), "done");
}

// Killed in the middle of a visit and started again, the journey carries on to its end.
TEST_F(Journey, KilledMidwayItCarriesOnFromTheSave) {
    const std::string data = (dir / "killed").string();
    const std::string cmd = "cd '" + dir.string() + "' && timeout -s KILL 0.15 '" + binary.string() +
                            "' --headless --journey 3 --seed 4 --data-dir '" + data + "' >/dev/null 2>&1";
    std::system(cmd.c_str());
    const Result r = journey(3, "killed", 4, "after");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(save("killed").getInt(nebula::keys::kLevelCleared.name, -1), 3);
    EXPECT_EQ(fieldsOf(lastLine(r.out)).at("end"), "done");
}

// What the command line refuses about --journey.
TEST_F(Journey, BadJourneyOptionsAreRefused) {
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--journey", "3"}, "--headless"},
        {{"--headless", "--journey", "0"}, "--journey"},
        {{"--headless", "--journey", "51"}, "--journey"},
        {{"--headless", "--journey", "3", "--level", "2"}, "--level"},
        {{"--headless", "--journey", "3", "--tap", "PlayButton@1"}, "--tap"},
        {{"--headless", "--videos", "watch"}, "--journey"},
        {{"--headless", "--journey", "3", "--videos", "sometimes"}, "--videos"},
        {{"--headless", "--journey", "3", "--videos", "watch", "--ads", "absent"}, "--ads absent"},
    };
    for (const auto& c : cases) {
        const Result r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args.back();
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace programtest
