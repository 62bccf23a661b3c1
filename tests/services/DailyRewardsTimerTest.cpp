// The daily-rewards timer: the day rules against a scripted clock, the claim and its keys, the
// countdown, the clock's ticking and resuming, and the initialised event for late listeners.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/PrefsKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/WallClock.h"
#include "services/DailyRewardsSetup.h"
#include "services/DailyRewardsTimer.h"

namespace {

using engine::WallTicks;
using engine::WallTime;
using nebula::DailyRewardsTimer;
using namespace std::chrono_literals;
namespace keys = nebula::keys;

// Checks the daily-rewards timer by fixing three inputs: the claim held in the preference store,
// the device date, and the frames run. A typical test stores a claim relative to this start
// moment, builds the timer through make(), whose one frame performs the first check, then moves
// the device date or ticks the timer and looks at the day offered. Claims have to be stored before
// make(), because that first check already reads them. Table-driven cases cover the day rules and
// the countdown text, while single tests cover claiming, separate keys, clock ticking, the
// initialised event and the pay list.
const WallTime kStart = *WallTime::parse("2027-01-05T10:00:00.0000000+01:00");

// Rounds to the nearest tick instead of truncating, so a fraction such as -1.0 / 60, which a
// double can't hold exactly, still comes out as one whole minute. Negative values are accepted and
// give a moment before the one they are added to.
WallTicks hours(double h) { return std::chrono::round<WallTicks>(std::chrono::duration<double, std::ratio<3600>>(h)); }

// The device of a test: its date is whatever the test says, as after a trip to the background.
class ScriptedClock : public engine::WallClock {
public:
    using WallClock::WallClock;
    // Changing this after the timer is built is half of a clock change; resumed() must follow for
    // the new date to be taken up, as resumeAt() does.
    WallTime device = kStart;

protected:
    WallTime readDevice() const override { return device; }
};

class DailyRewardsTimerTest : public ::testing::Test {
protected:
    engine::LogCapture log;  // first in, last out: the runtime's teardown may still log
    engine::Runtime rt{3};
    // The reference keeps the scripted type so that tests can set the device date. The cast relies
    // on install() handing back the very object passed in.
    ScriptedClock& clock =
        static_cast<ScriptedClock&>(engine::WallClock::install(rt, std::make_shared<ScriptedClock>(rt)));
    // Index 0 is day 1. make() appends and never clears, so a second call in one test leaves two
    // sets here and highlighted() then counts over both.
    std::vector<engine::SceneObject*> borders;

    engine::PreferenceStore& store() { return rt.prefs(); }
    // Instance 0 uses the bare name and instance 1 adds a suffix, as in LastRewardTime and
    // LastRewardTime_1.
    static std::string key(const char* name, int instance = 0) { return keys::timerKey(name, instance); }

    // A claim of `day` made `hoursAgo` before the start (negative: after it).
    void storeClaim(double hoursAgo, int day, int instance = 0) {
        // Counted from kStart and not from the clock's current date, so a test that moves the
        // device date first has to allow for the difference.
        store().setString(key(keys::kLastRewardTime.name, instance), (kStart - hours(hoursAgo)).toIso8601());
        store().setInt(key(keys::kLastReward.name, instance), day);
    }

    // The menu's timer with a highlight per day, all shown, started (its first frame run).
    DailyRewardsTimer& make(int instance = 0) {
        // The instance number and the borders are set before the first frame runs, because that
        // frame loads the stored claim under this instance's keys and may already highlight a day.
        rt.beginBuild();
        auto& timer = nebula::buildDailyRewardsTimer(rt);
        timer.instanceNumber = instance;
        for (int d = 1; d <= nebula::kDailyRewardDays; ++d) {
            borders.push_back(&rt.createObject("Border" + std::to_string(d)));
            timer.borders.emplace_back(borders.back());
        }
        rt.endBuild();
        rt.step();
        return timer;
    }

    // The day whose border alone is shown, 0 when all are shown, -1 for anything else.
    int highlighted() const {
        int shown = 0, day = 0;
        // With several borders shown, day ends up as the last of them, which is meaningless; it is
        // returned only when exactly one is shown.
        for (std::size_t i = 0; i < borders.size(); ++i)
            if (borders[i]->activeSelf()) ++shown, day = static_cast<int>(i) + 1;
        // This comes before the single-border test, so borders nobody has touched read as 0. That
        // is also the result when a fresh cycle offers day 1, since no border is singled out then.
        if (shown == static_cast<int>(borders.size())) return 0;
        return shown == 1 ? day : -1;
    }

    // The device's clock moved on while the game was away; the game comes back.
    void resumeAt(WallTime moment) {
        // The date is set first because resumed() reads the device; in the other order the clock
        // would come back to the old date.
        clock.device = moment;
        clock.resumed();
    }
};

// ------------------------------------------------------------ the day rules

struct DayCase {
    // Also becomes the test's name, so it has to be unique in the table and made of letters,
    // digits or underscores.
    const char* name;
    std::optional<double> claimedHoursAgo;  // none: no claim stored
    const char* storedText;                 // stored as the claim's time instead, when set
    // Zero with no claim text or hours writes no day at all; a non-zero day is written even
    // without a claim time, which is how a day lacking its moment is set up.
    int storedDay;
    int debugHours;
    int available;
    int last;
    int highlighted;  // see highlighted(); 0 leaves the borders as they were
    // Expected when the stored claim lies in the future: its moment is replaced by the present
    // one, so the wait restarts from there.
    bool rewritten;   // the stored claim now reads the timer's now
    int errors;
    int warnings;
};

// GoogleTest finds this overload by argument type and prints the case's name on failure in place
// of the struct's raw bytes.
void PrintTo(const DayCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DailyRewardsDays : public DailyRewardsTimerTest, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DailyRewardsDays, FollowTheStoredClaimAndTheClock) {
    const DayCase& c = GetParam();
    if (c.claimedHoursAgo) storeClaim(*c.claimedHoursAgo, c.storedDay);
    // Runs after storeClaim(), so the text wins if a case sets both.
    if (c.storedText) store().setString(keys::kLastRewardTime.name, c.storedText);
    if (c.storedText || c.storedDay) store().setInt(keys::kLastReward.name, c.storedDay);
    if (c.debugHours) store().setInt(keys::kDebugTime.name, c.debugHours);
    // A missing key and a stored empty text both read as "", so the later comparison does not tell
    // them apart.
    const std::string before = store().getString(keys::kLastRewardTime.name, "");

    auto& timer = make();
    EXPECT_EQ(timer.availableReward, c.available);
    EXPECT_EQ(timer.lastReward, c.last);
    EXPECT_EQ(highlighted(), c.highlighted);
    const std::string after = store().getString(keys::kLastRewardTime.name, "");
    if (c.rewritten) {
        EXPECT_EQ(after, timer.Now().toIso8601());
        EXPECT_EQ(timer.lastRewardTime, timer.Now());
    } else {
        EXPECT_EQ(after, before) << "the stored claim is left alone";
    }
    EXPECT_EQ(log.errorCount(), c.errors);
    EXPECT_EQ(static_cast<int>(log.lines(engine::LogLevel::Warning).size()), c.warnings);

    // A future claim was rewritten by the first check and no longer lies ahead. Unparsable text is
    // still in the store and is met again, so there the steady count shows that the error is not
    // repeated.
    timer.CheckRewards();  // a panel refreshes often: nothing is logged twice, the answer holds
    EXPECT_EQ(timer.availableReward, c.available);
    EXPECT_EQ(log.errorCount(), c.errors);
    EXPECT_EQ(static_cast<int>(log.lines(engine::LogLevel::Warning).size()), c.warnings);
}

// For a claim of day 3, 23.99 hours is zero whole days and offers nothing, 24 to 47.99 hours is
// one and offers day 4, and 48 hours is two, which restarts at day 1 with the last reward cleared.
// Day 30 also wraps to day 1. Moments are compared, not their written form: 04:00 at -05:00 on the
// 4th is 09:00 UTC, exactly 24 hours before the start at 10:00 +01:00, so day 3 follows day 2.
INSTANTIATE_TEST_SUITE_P(
    Table, DailyRewardsDays,
    ::testing::Values(DayCase{"NoClaim", std::nullopt, nullptr, 0, 0, 1, 0, 0, false, 0, 0},
                      DayCase{"NoClaimTimeButAStoredDay", std::nullopt, nullptr, 4, 0, 1, 0, 0, false, 0, 0},
                      DayCase{"EmptyClaimTime", std::nullopt, "", 2, 0, 1, 0, 0, false, 0, 0},
                      DayCase{"JustClaimed", 0.0, nullptr, 3, 0, 0, 3, 0, false, 0, 0},
                      DayCase{"ZeroWholeDays", 23.99, nullptr, 3, 0, 0, 3, 0, false, 0, 0},
                      DayCase{"OneWholeDay", 24.0, nullptr, 3, 0, 4, 3, 4, false, 0, 0},
                      DayCase{"AlmostTwoDays", 47.99, nullptr, 3, 0, 4, 3, 4, false, 0, 0},
                      DayCase{"TwoWholeDays", 48.0, nullptr, 3, 0, 1, 0, 0, false, 0, 0},
                      DayCase{"AWeekAway", 24.0 * 7, nullptr, 12, 0, 1, 0, 0, false, 0, 0},
                      DayCase{"TheLastDayOfTheList", 24.0, nullptr, 30, 0, 1, 0, 0, false, 0, 0},
                      DayCase{"PastTheEndOfTheList", 30.0, nullptr, 31, 0, 1, 0, 0, false, 0, 0},
                      DayCase{"UnparsableTime", std::nullopt, "05/01/2027 10:00", 3, 0, 1, 0, 0, false, 1, 0},
                      DayCase{"ClaimWrittenInAnotherZone", std::nullopt, "2027-01-04T04:00:00.0000000-05:00", 2, 0, 3,
                              2, 3, false, 0, 0},
                      DayCase{"TestOffsetOfADay", 0.0, nullptr, 3, 24, 4, 3, 4, false, 0, 0},
                      DayCase{"ClockMovedBackTwoDays", -48.0, nullptr, 3, 0, 0, 3, 0, true, 0, 1},
                      DayCase{"ClockMovedBackAMinute", -1.0 / 60, nullptr, 3, 0, 0, 3, 0, true, 0, 1},
                      DayCase{"ClockMovedBackMoreThanADay", -25.0, nullptr, 29, 0, 0, 29, 0, true, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyRewardsTimerTest, AClockMovedBackWaitsADayAtMostAndThenGoesOn) {
    storeClaim(-48.0, 3);  // the claim was made two days "after" what the device now says
    auto& timer = make();
    EXPECT_EQ(timer.availableReward, 0) << "turning the clock back grants nothing";
    EXPECT_EQ(log.lines(engine::LogLevel::Warning).size(), 1u);

    // The first check moved the claim from two days ahead to kStart, so the day is counted from
    // there: 23 hours is still too early and 24 is enough.
    resumeAt(kStart + hours(23));
    timer.CheckRewards();
    EXPECT_EQ(timer.availableReward, 0);
    resumeAt(kStart + hours(24));  // the clock going forward again
    timer.CheckRewards();
    EXPECT_EQ(timer.availableReward, 4) << "the cycle goes on with the next day";
    EXPECT_EQ(timer.lastReward, 3);
    EXPECT_EQ(log.lines(engine::LogLevel::Warning).size(), 1u) << "one line, the first time only";

    // The claim still reads kStart, now 30 hours ahead of the device, so it is rewritten again.
    // The second warning shows that a later, separate step back is reported too.
    resumeAt(kStart + hours(-30));  // and back once more: counted from there, once more
    timer.CheckRewards();
    EXPECT_EQ(timer.availableReward, 0);
    EXPECT_EQ(log.lines(engine::LogLevel::Warning).size(), 2u);
}

TEST_F(DailyRewardsTimerTest, ASecondTimerReadsAndWritesItsOwnKeys) {
    storeClaim(24.0, 5, 1);
    storeClaim(0.0, 9, 0);  // timer 0's claim, just made: not timer 1's business
    auto& timer = make(1);
    EXPECT_EQ(timer.keyFor(keys::kLastRewardTime.name), "LastRewardTime_1");
    EXPECT_EQ(timer.availableReward, 6);
    EXPECT_EQ(timer.lastReward, 5);

    timer.ClaimPrize();
    EXPECT_EQ(store().getInt("LastReward_1", 0), 6);
    EXPECT_EQ(store().getString("LastRewardTime_1", ""), timer.Now().toIso8601());
    // The claim writes the test offset even when it is zero, so this key appears along with the
    // other two.
    EXPECT_TRUE(store().hasKey("DebugTime_1"));
    EXPECT_EQ(store().getInt("LastReward", 0), 9);
    EXPECT_FALSE(store().hasKey("DebugTime"));

    store().setInt("coins", 123);
    // Removes the three keys of this instance and nothing else; the other timer's claim and
    // unrelated preferences such as coins must survive.
    timer.Reset();
    EXPECT_FALSE(store().hasKey("LastRewardTime_1") || store().hasKey("LastReward_1") || store().hasKey("DebugTime_1"));
    EXPECT_TRUE(store().hasKey("LastRewardTime") && store().hasKey("LastReward") && store().hasKey("coins"));
}

// ------------------------------------------------------------ claiming

TEST_F(DailyRewardsTimerTest, AClaimRaisesTheDayThenStoresItAndItsMoment) {
    clock.device = kStart + WallTicks(1234567);  // a moment with all seven digits
    auto& timer = make();
    ASSERT_EQ(timer.availableReward, 1);
    std::vector<int> days;
    // Starts as true so that the later check fails if the listener never runs.
    bool storedAlready = true;
    timer.onClaimPrize.addListener([&](int day) {
        days.push_back(day);
        storedAlready = store().hasKey(keys::kLastReward.name);
    });
    // Set after make(), because starting the timer loads the offset from the store and would
    // replace an earlier value.
    timer.debugTime = 5h;
    rt.runFrames(7);
    // Running frames does not move the timer's clock by itself; this tick takes in the seven
    // frames above and the one make() ran.
    timer.Tick();
    const WallTime claimedAt = timer.Now();

    timer.ClaimPrize();
    EXPECT_EQ(days, std::vector<int>{1});
    EXPECT_FALSE(storedAlready) << "the event comes before the claim is stored";
    EXPECT_EQ(store().getInt(keys::kLastReward.name, 0), 1);
    EXPECT_EQ(store().getInt(keys::kDebugTime.name, 0), 5);
    const std::string text = store().getString(keys::kLastRewardTime.name, "");
    EXPECT_EQ(text, claimedAt.toIso8601());
    EXPECT_EQ(text.size(), std::string("2027-01-05T10:00:00.0000000+01:00").size());
    // Skips the 19 characters of date and time to reach the point and seven digits. Eight frames
    // are 8/60 s = .1333333, and .1234567 + .1333333 = .2567900; the trailing zeros are kept, so
    // the text has a fixed length.
    EXPECT_EQ(text.substr(19, 8), ".2567900") << "10:00:00.1234567 and 8 frames of 1/60 s";
    const auto readBack = WallTime::parse(text);
    ASSERT_TRUE(readBack);
    EXPECT_EQ(*readBack, claimedAt) << "the round-trip text reads back to the same moment";
    EXPECT_EQ(timer.lastRewardTime, claimedAt);
    EXPECT_EQ(timer.availableReward, 0) << "checked again after the claim";
    EXPECT_EQ(timer.lastReward, 1);
    EXPECT_EQ(log.errorCount(), 0);

    // A fresh start of the game reads the stored offset back.
    auto& again = make();
    // The claim was stored with the five hours included. A timer that started without the offset
    // would see it in the future and treat it as a clock moved back.
    EXPECT_EQ(again.debugTime, 5h);
    EXPECT_EQ(again.availableReward, 0);
}

TEST_F(DailyRewardsTimerTest, ClaimingWithNothingAvailableGrantsNothingAndSaysSo) {
    storeClaim(2.0, 4);
    auto& timer = make();
    ASSERT_EQ(timer.availableReward, 0);
    int raised = 0;
    timer.onClaimPrize.addListener([&](int) { ++raised; });
    const std::string before = store().getString(keys::kLastRewardTime.name, "");

    timer.ClaimPrize();
    EXPECT_EQ(raised, 0);
    // Comparing the whole list also proves that nothing else was logged as an error.
    EXPECT_EQ(log.lines(engine::LogLevel::Error),
              std::vector<std::string>{"Error! The player is trying to claim the same reward twice."});
    EXPECT_EQ(store().getString(keys::kLastRewardTime.name, ""), before);
    EXPECT_EQ(store().getInt(keys::kLastReward.name, 0), 4);
    // A successful claim writes this key, so its absence shows that the refused one stopped before
    // storing.
    EXPECT_FALSE(store().hasKey(keys::kDebugTime.name));
}

TEST_F(DailyRewardsTimerTest, AClaimReachesTheDiskAtOnce) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto dir = std::filesystem::temp_directory_path() / ("nebula_daily_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    // Swapped in before make(), so that the timer loads from and claims into the store on disk.
    rt.setPrefs(std::make_unique<engine::PreferenceStore>(dir));
    auto& timer = make();
    timer.ClaimPrize();
    // Opens a second store on the same directory while the first is still alive, so the value can
    // only have come from the files.
    EXPECT_EQ(engine::PreferenceStore(dir).getInt(keys::kLastReward.name, 0), 1)
        << "a crash a moment later must not offer the same day again";
    std::filesystem::remove_all(dir);
}

// ------------------------------------------------------------ the countdown and the clock

TEST_F(DailyRewardsTimerTest, TheCountdownReachesZeroADayAfterTheClaim) {
    auto& timer = make();
    timer.ClaimPrize();
    EXPECT_EQ(timer.TimeUntilNextClaim(), 24h);
    EXPECT_EQ(DailyRewardsTimer::FormattedTime(timer.TimeUntilNextClaim()), "24:00:00");

    for (int f = 0; f < 30; ++f) {
        rt.step();
        timer.Tick();
    }
    // About half a second has been ticked, leaving roughly 23:59:59.5; the fraction is dropped,
    // not rounded, so the display leaves 24:00:00 as soon as time moves.
    EXPECT_EQ(DailyRewardsTimer::FormattedTime(timer.TimeUntilNextClaim()), "23:59:59");

    resumeAt(kStart + hours(23));  // 23 hours later, back in the menu
    // Exactly one hour, because the claim was made before any tick and so carries kStart itself,
    // and coming back sets the clock to the device date, dropping the frames counted since.
    EXPECT_EQ(timer.TimeUntilNextClaim(), 1h);
    EXPECT_EQ(DailyRewardsTimer::FormattedTime(timer.TimeUntilNextClaim()), "01:00:00");
    timer.CheckRewards();
    EXPECT_EQ(timer.availableReward, 0);

    resumeAt(kStart + hours(24));
    // Zero or less is accepted: the span may run past the deadline, and FormattedTime() shows a
    // negative one as 00:00:00.
    EXPECT_LE(timer.TimeUntilNextClaim(), WallTicks::zero());
    timer.CheckRewards();
    EXPECT_EQ(timer.availableReward, 2);
    EXPECT_EQ(highlighted(), 2);
}

struct SpanCase {
    WallTicks span;
    const char* text;
};

void PrintTo(const SpanCase& c, std::ostream* os) { *os << c.span.count() << " ticks"; }

class DailyRewardsFormattedTime : public ::testing::TestWithParam<SpanCase> {};

TEST_P(DailyRewardsFormattedTime, ReadsHoursMinutesAndWholeSeconds) {
    EXPECT_EQ(DailyRewardsTimer::FormattedTime(GetParam().span), GetParam().text);
}

// Fractions are cut off, so 59.999 s reads 00:00:59. Hours do not wrap at a day, which lets a
// fresh claim show 24:00:00, and -90 minutes reads as zero.
INSTANTIATE_TEST_SUITE_P(Table, DailyRewardsFormattedTime,
                         ::testing::Values(SpanCase{WallTicks::zero(), "00:00:00"}, SpanCase{-90min, "00:00:00"},
                                           SpanCase{999ms, "00:00:00"}, SpanCase{59s + 999ms, "00:00:59"},
                                           SpanCase{5h + 12min + 9s + 900ms, "05:12:09"}, SpanCase{1h, "01:00:00"},
                                           SpanCase{23h + 59min + 59s, "23:59:59"}, SpanCase{24h, "24:00:00"}));

TEST_F(DailyRewardsTimerTest, TheClockCountsTheRunsUnscaledTimeWhenTicked) {
    clock.startAt(kStart);  // --now
    auto& timer = make();
    timer.Tick();
    const WallTime read = timer.clock();
    // One frame is 1/60 s, or 166,666.67 ticks of 100 ns, rounded to 166,667.
    EXPECT_EQ(read, kStart + WallTicks(166667)) << "its first frame";
    rt.setTimeScale(0);  // a paused menu still counts the day
    rt.runFrames(120);
    EXPECT_EQ(timer.clock(), read) << "the clock moves only when ticked";
    timer.Tick();
    // Exactly two seconds for 120 frames. Adding up frames already rounded to ticks would give 120
    // × 166,667 = 20,000,040 ticks, 40 too many, so the total run time is what must be converted.
    EXPECT_EQ(timer.clock(), read + 2s) << "frames not ticked are caught up";
    timer.Tick();
    EXPECT_EQ(timer.clock(), read + 2s) << "a second tick in one frame adds nothing";
    rt.step();
    timer.Tick();
    EXPECT_EQ(timer.clock(), clock.now()) << "in step with the wall clock's own reading";
    timer.debugTime = 48h;
    // The offset is added when Now() is read; clock() itself stays on the unshifted time.
    EXPECT_EQ(timer.Now(), timer.clock() + 48h);
}

// ------------------------------------------------------------ the initialised event

// A panel that listens from the moment it is shown, as the daily panel does.
class Listener : public engine::Component {
public:
    // Keeps one entry per call, so the tests can check how often the event arrived as well as what
    // it said.
    std::vector<std::string> heard;
    void onEnable() override {
        if (auto* timer = DailyRewardsTimer::FindTagged(runtime()))
            timer->AddInitializeListener(*this, [this](bool error, const std::string& message) {
                heard.push_back((error ? "error: " : "ok: ") + message);
            });
    }
};

TEST_F(DailyRewardsTimerTest, ListenersHearTheInitialisationWhenEverTheySubscribe) {
    rt.beginBuild();
    auto& timer = nebula::buildDailyRewardsTimer(rt);
    auto& early = rt.createObject("Early").addComponent<Listener>();
    auto& hidden = rt.createObject("HiddenPanel");
    // Hidden before the component is added, so its onEnable() does not run and it has no
    // subscription when the event is raised.
    hidden.setActive(false);
    auto& panel = hidden.addComponent<Listener>();
    rt.endBuild();
    EXPECT_FALSE(timer.initialized());
    EXPECT_TRUE(early.heard.empty());
    int removedHeard = 0;
    // Registered under the same owner as the early listener's own callback. Removing by the
    // returned number must take away this one alone, and the early listener still hears the event
    // below.
    const int removed = timer.AddInitializeListener(early, [&](bool, const std::string&) { ++removedHeard; });
    timer.RemoveInitializeListener(removed);

    rt.step();
    EXPECT_TRUE(timer.initialized());
    EXPECT_EQ(early.heard, std::vector<std::string>{"ok: "});
    EXPECT_TRUE(panel.heard.empty());
    EXPECT_EQ(removedHeard, 0);

    rt.runFrames(10);
    // Showing the object runs onEnable(), which subscribes after the fact; the timer answers from
    // its stored result without raising the event again for the others.
    hidden.setActive(true);  // shown long after the event was raised
    EXPECT_EQ(panel.heard, std::vector<std::string>{"ok: "});
    EXPECT_EQ(early.heard.size(), 1u) << "raised once";

    auto& late = rt.createObject("Late").addComponent<Listener>();
    EXPECT_EQ(late.heard, std::vector<std::string>{"ok: "}) << "at once, with the stored result";
}

TEST_F(DailyRewardsTimerTest, ATimerWithoutRewardsReportsAnErrorAndOffersNothing) {
    rt.beginBuild();
    auto& timer = nebula::buildDailyRewardsTimer(rt);
    // Emptied before the first frame, since that is when the timer initialises and finds it has
    // nothing to give.
    timer.rewards.clear();
    auto& panel = rt.createObject("Panel").addComponent<Listener>();
    rt.endBuild();
    rt.step();
    EXPECT_EQ(panel.heard, std::vector<std::string>{"error: Daily rewards timer 0 has no rewards."});
    EXPECT_EQ(timer.availableReward, 0);
    timer.ClaimPrize();
    // One error for the missing rewards and one for the refused claim.
    EXPECT_EQ(log.errorCount(), 2);
    EXPECT_FALSE(store().hasKey(keys::kLastReward.name));
}

// ------------------------------------------------------------ the menu's timer

TEST_F(DailyRewardsTimerTest, TheMenusTimerIsTaggedNumberedAndListsWhatEachDayPays) {
    auto& timer = make();
    EXPECT_EQ(timer.object().name, "Daily_Rewards");
    EXPECT_EQ(timer.object().tag, "Daily_Rewards");
    EXPECT_EQ(DailyRewardsTimer::FindTagged(rt), &timer);
    EXPECT_EQ(DailyRewardsTimer::GetInstance(rt, 0), &timer);
    EXPECT_EQ(DailyRewardsTimer::GetInstance(rt, 1), nullptr);

    ASSERT_EQ(timer.rewards.size(), 30u);
    const std::vector<int> paying{1, 2, 3, 4, 5, 7, 15, 30};
    for (int day = 1; day <= 30; ++day) {
        const auto& entry = timer.rewards[static_cast<std::size_t>(day - 1)];
        const nebula::DailyPay* pay = nebula::dailyPayOf(day);
        // Checks both directions: a listed day must have a pay entry, and a day off the list must
        // have none.
        EXPECT_EQ(pay != nullptr, std::find(paying.begin(), paying.end(), day) != paying.end()) << day;
        if (!pay) {
            // Days without pay keep their place in the list, so that day - 1 stays the right index
            // for the days after them.
            EXPECT_EQ(entry.reward, 0) << day;
            EXPECT_TRUE(entry.unit.empty() && entry.picture.empty()) << "day " << day << " shows as an empty day";
            continue;
        }
        EXPECT_EQ(entry.reward, pay->coins) << day;
        EXPECT_EQ(entry.unit, "COINS + " + std::to_string(pay->gems) + " GEMS") << day;
        EXPECT_FALSE(entry.picture.empty()) << day;
    }
    EXPECT_EQ(nebula::dailyPayOf(1)->coins, 500);
    EXPECT_EQ(nebula::dailyPayOf(1)->gems, 5);
    EXPECT_EQ(nebula::dailyPayOf(30)->coins, 10000);
    EXPECT_EQ(nebula::dailyPayOf(30)->gems, 50);

    // Comes last because the lookups above need the timer's object to be active.
    timer.object().setActive(false);
    EXPECT_EQ(DailyRewardsTimer::FindTagged(rt), nullptr) << "a hidden timer is not found";
}

}  // namespace
