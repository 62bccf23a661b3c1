#pragma once
// The menu's daily-rewards timer as scene data: what each day of the 30-day cycle pays, the
// list the panel shows, and the tagged object that carries timer 0.
#include <vector>

#include "services/DailyRewardsTimer.h"

namespace engine {
class Runtime;
class SceneObject;
}  // namespace engine

namespace nebula {

inline constexpr int kDailyRewardDays = 30;

// What a claimed day pays into the wallet; days not in the table pay nothing.
struct DailyPay {
    int day;
    int coins;
    int gems;
};
inline constexpr DailyPay kDailyPay[] = {
    {1, 500, 5},   {2, 1000, 7},  {3, 1500, 8},   {4, 2000, 9},
    {5, 2500, 10}, {7, 5000, 20}, {15, 8000, 30}, {30, 10000, 50},
};
// The pay of `day`, or nullptr on a day that pays nothing.
const DailyPay* dailyPayOf(int day);

// One entry per day, made from the pay table so the list never promises what is not paid: a
// paying day shows its coins as the amount and its gems in the unit ("500" "COINS + 5 GEMS"),
// any other day is empty (no unit, amount 0, no picture).
std::vector<DailyReward> dailyRewardList();

// An object named and tagged "Daily_Rewards" with timer 0 and the list; the panel's builder
// fills in the pictures it draws and the border highlights.
DailyRewardsTimer& buildDailyRewardsTimer(engine::Runtime& runtime, engine::SceneObject* parent = nullptr);

}  // namespace nebula
