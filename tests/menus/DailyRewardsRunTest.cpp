// Whole runs of a small menu scene around the daily-rewards panel, each started as the program
// starts (--headless, --data-dir, --now, --tap, --dump-ui) on the same data folder: the panel
// opens by itself one second in, a tap claims, and later starts offer the next day, nothing
// before a day has passed, and day 1 again after a missed day.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Options.h"
#include "tests/menus/DailyRewardsTestKit.h"

namespace {

namespace fs = std::filesystem;
using dailytest::hours;
using dailytest::kStart;
namespace keys = nebula::keys;

class DailyRewardsRun : public ::testing::Test {
protected:
    engine::LogCapture log;
    fs::path dir = fs::temp_directory_path() / ("nebula_daily_run_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());

    void SetUp() override {
        fs::remove_all(dir);
        nebula::PlayerPreference::ResetForTests();
        // A player past the first start's cutscene.
        engine::PreferenceStore store(dir / "data");
        store.setInt(keys::kFirstTime.name, 1);
        ASSERT_TRUE(store.flush());
    }
    void TearDown() override {
        nebula::PlayerPreference::ResetForTests();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // One start of the program at `now`, tapping each path at its moment.
    int run(engine::WallTime now, const std::vector<std::string>& taps, const std::string& dump = "") {
        nebula::Options options;
        options.headless = true;
        options.dataDir = (dir / "data").string();
        options.now = now;
        for (const std::string& t : taps) options.taps.push_back(*nebula::parseTap(t));
        if (!dump.empty()) options.dumps.push_back({(dir / dump).string(), 1.5});
        if (options.taps.empty() && options.dumps.empty()) options.seconds = 2;
        nebula::AppHooks hooks;
        hooks.setup = [](engine::Runtime& rt, const nebula::Options&) {
            nebula::GameAssets::of(rt);
            rt.registerScene(0, "DailyMenu", [](engine::Runtime& r) { dailytest::buildMenuScene(r, {}); });
            rt.loadScene(0);
        };
        return nebula::runApp(options, hooks);
    }
    int saved(const keys::IntKey& key) { return engine::PreferenceStore(dir / "data").getInt(key.name, key.fallback); }
    engine::WallTime claimedAt() {
        const std::string text = engine::PreferenceStore(dir / "data").getString(keys::kLastRewardTime.name, "");
        return engine::WallTime::parse(text).value_or(engine::WallTime::earliest());
    }
    nlohmann::json json(const std::string& name) {
        std::ifstream in(dir / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    static nlohmann::json element(const nlohmann::json& dump, const std::string& path) {
        if (!dump.is_object() || !dump.contains("elements")) return nullptr;
        for (const auto& e : dump["elements"])
            if (e["path"] == path) return e;
        return nullptr;
    }
};

const std::string kClaimAt2 = dailytest::kClaim + "@2";

TEST_F(DailyRewardsRun, AFreshStartOffersDayOneAndLaterStartsFollowTheDays) {
    ASSERT_EQ(run(kStart, {kClaimAt2}, "first.json"), nebula::exitcode::kOk);
    const nlohmann::json first = json("first.json");
    EXPECT_EQ(element(first, dailytest::kClaim)["tappable"], true) << "the panel opened by itself";
    EXPECT_EQ(element(first, dailytest::kBox + "/Status/TimeDue")["text"], "You can claim your reward!");
    EXPECT_EQ(saved(keys::kLastReward), 1);
    EXPECT_EQ(saved(keys::kCoin), 600);
    EXPECT_EQ(saved(keys::kGem), 15);
    EXPECT_EQ(saved(keys::kNewLevelReward), 100);
    EXPECT_EQ(saved(keys::kMyRewardKey), 500);
    const engine::WallTime first_claim = claimedAt();
    EXPECT_GE(first_claim - kStart, engine::WallTicks::zero());
    EXPECT_LT(first_claim - kStart, hours(0.001)) << "the claim is stored at the run's own clock";

    // 23 hours on: a countdown and nothing to tap.
    EXPECT_EQ(run(first_claim + hours(23), {kClaimAt2}), nebula::exitcode::kTapFailed);
    EXPECT_EQ(saved(keys::kLastReward), 1);
    EXPECT_EQ(saved(keys::kCoin), 600);

    ASSERT_EQ(run(first_claim + hours(24), {kClaimAt2}), nebula::exitcode::kOk);
    EXPECT_EQ(saved(keys::kLastReward), 2);
    EXPECT_EQ(saved(keys::kCoin), 1600);
    EXPECT_EQ(saved(keys::kNewLevelReward), 500);

    // Two days without a visit: day 1 again.
    ASSERT_EQ(run(claimedAt() + hours(49), {kClaimAt2}), nebula::exitcode::kOk);
    EXPECT_EQ(saved(keys::kLastReward), 1);
    EXPECT_EQ(saved(keys::kCoin), 2100);
    EXPECT_EQ(saved(keys::kMyRewardKey), 2000);
}

TEST_F(DailyRewardsRun, TheFirstDaysVideoDoublesItThroughTheSampleAd) {
    ASSERT_EQ(run(kStart, {kClaimAt2, dailytest::kDouble + "@3", dailytest::kVideoClose + "@8.5",
                           dailytest::kRewardOk + "@9.5"}),
              nebula::exitcode::kOk);
    EXPECT_EQ(saved(keys::kCoin), 1100);
    EXPECT_EQ(saved(keys::kGem), 20);
}

}  // namespace
