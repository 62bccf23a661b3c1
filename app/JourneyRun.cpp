/*
 * Plays the game through its menus, visit after visit, until the save holds the target level or
 * something stops the journey. runJourney() reads the save, and playVisit() runs one visit in a
 * fresh runtime with its own seed and clock, so progress passes between visits only through the
 * save. Within a visit AutoplayRun flies, MenuBot works the menus and JourneyWatch compares the
 * save with its last copy to print what changed. Visit, attempt and loss counts live in the same
 * save, so a later start of the program carries on from them.
 */
#include "app/JourneyRun.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <ostream>

#include "app/App.h"
#include "app/AutoplayRun.h"
#include "app/DataFolder.h"
#include "app/FrameLoop.h"
#include "bot/MenuBot.h"
#include "bot/SavedProgress.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "menus/PauseKeyHandler.h"
#include "menus/ReviveHandler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/WallClock.h"
#include "scenes/GameScenes.h"
#include "scenes/menu/HangarPrices.h"
#include "scenes/shared/DebugPanels.h"
#include "scenes/shared/GameAssets.h"
#include "services/ConsentSettings.h"

namespace nebula {

namespace {

// The bot's own keys in the save: visits started, levels played, the present level's losses in a row.
constexpr const char* kVisitsKey = "botJourneyVisits";
constexpr const char* kAttemptsKey = "botJourneyAttempts";
constexpr const char* kLossStreakKey = "botJourneyLossStreak";

// Longer than a day, so a wait of 24 hours is over by the next visit.
constexpr auto kVisitGap = std::chrono::hours(25);

std::string str(int v) { return std::to_string(v); }

// What the journey's lines report, as the save holds it.
struct Holdings {
    int coins = 0;
    int gems = 0;
    int selected = 0;
    int levelCleared = 0;
    int lastReward = 0;
    std::string lastRewardTime;
    std::array<bool, kDroneCount> drones{};
    std::array<int, kDroneCount> droneLevels{};
    std::array<bool, kPowerItemCount> items{};
};

Holdings holdingsOf(const engine::PreferenceStore& store) {
    Holdings h;
    h.coins = store.getInt(keys::kCoin.name, keys::kCoin.fallback);
    h.gems = store.getInt(keys::kGem.name, keys::kGem.fallback);
    h.selected = store.getInt(keys::kSelectedDrone.name, keys::kSelectedDrone.fallback);
    h.levelCleared = store.getInt(keys::kLevelCleared.name, keys::kLevelCleared.fallback);
    h.lastReward = store.getInt(keys::kLastReward.name, keys::kLastReward.fallback);
    h.lastRewardTime = store.getString(keys::kLastRewardTime.name, keys::kLastRewardTime.fallback);
    for (int d = 0; d < kDroneCount; ++d) {
        const auto k = static_cast<std::size_t>(d);
        h.drones[k] = savedDroneOwned(store, d);
        h.droneLevels[k] = store.getInt(keys::at(keys::kDroneLevelRow, d), 0);
    }
    // The gem packs (6, 7) are never held: their counts are videos watched.
    for (int i = 0; i < kPowerItemCount; ++i) h.items[static_cast<std::size_t>(i)] = i < 6 && savedItemOwned(store, i);
    return h;
}

// Positions of the true entries: true, false, true gives "0,2". An empty row gives "-", so the
// field always has a value.
template <std::size_t N>
std::string indexList(const std::array<bool, N>& row) {
    std::string out;
    for (std::size_t k = 0; k < N; ++k)
        if (row[k]) out += (out.empty() ? "" : ",") + std::to_string(k);
    return out.empty() ? "-" : out;
}

// Levels of the owned drones only, in the order indexList() names them: drones 0 and 2 at levels 3
// and 1 give "3,1".
std::string levelList(const Holdings& h) {
    std::string out;
    for (int d = 0; d < kDroneCount; ++d)
        if (h.drones[static_cast<std::size_t>(d)])
            out += (out.empty() ? "" : ",") + str(h.droneLevels[static_cast<std::size_t>(d)]);
    return out;
}

// Keeps an item's name in one piece in a line whose fields are parted by spaces.
std::string underscored(std::string name) {
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
}

const char* currencyWord(Currency c) {
    switch (c) {
        case Currency::Coins:
            return "coins";
        case Currency::Gems:
            return "gems";
        case Currency::Videos:
            return "videos";
        case Currency::Owned:
            return "owned";
    }
    // Reached only by a value outside the enumerators; the switch returns for each named one.
    return "owned";
}

// Watches the save frame by frame and prints what changed in it: purchases, claims, revives,
// and a line for each level played.
class JourneyWatch {
public:
    // The first copy is taken here, so what the save already holds is not reported as bought.
    JourneyWatch(engine::Runtime& runtime, std::ostream& out, AutoplayRun& run)
        : runtime_(runtime), out_(out), run_(run), last_(holdingsOf(runtime.prefs())) {}

    void afterBots() {
        engine::PreferenceStore& store = runtime_.prefs();
        const Holdings now = holdingsOf(store);
        // Four levels cleared gives level 5; with all cleared it stays at the last level.
        const int level = std::min(now.levelCleared, kLevelCount - 1) + 1;  // the level it plays next
        // Positive when the balance fell, negative when it grew.
        const int coinsSpent = last_.coins - now.coins;
        const int gemsSpent = last_.gems - now.gems;
        bool bought = false;
        const auto paid = [&](const std::string& what, Currency currency, int videos) {
            // Coin and gem prices are the measured drop in the balance, not the offer's figure:
            // from 500 to 380 coins prints 120. Other currencies print the number passed in.
            const int price = currency == Currency::Coins  ? coinsSpent
                              : currency == Currency::Gems ? gemsSpent
                                                           : videos;
            out_ << "bought " << what << " price=" << price << " currency=" << currencyWord(currency)
                 << " level=" << level << std::endl;
            bought = true;
        };
        for (int d = 0; d < kDroneCount; ++d) {
            const auto k = static_cast<std::size_t>(d);
            const DroneOffer& offer = kDroneOffers[k];
            if (now.drones[k] && !last_.drones[k])
                paid("kind=drone id=" + str(d) + " name=" + offer.name, offer.currency, offer.price);
            // The first upgrade, from level 0, is reported in coins, and later ones in gems. The
            // price comes from the balance, so the 0 passed here is never printed.
            if (now.droneLevels[k] > last_.droneLevels[k])
                paid("kind=upgrade id=" + str(d) + " name=" + offer.name + " to=" + str(now.droneLevels[k]),
                     last_.droneLevels[k] == 0 ? Currency::Coins : Currency::Gems, 0);
        }
        for (int i = 0; i < kPowerItemCount; ++i) {
            const auto k = static_cast<std::size_t>(i);
            const ItemOffer& offer = kItemOffers[k];
            if (now.items[k] && !last_.items[k])
                paid("kind=item id=" + str(i) + " name=" + underscored(offer.name), offer.currency, offer.price);
        }
        // The changed reward time is what marks a claim. The differences count spending, so they
        // are negated: 200 to 250 coins gives -50 and prints 50.
        if (now.lastRewardTime != last_.lastRewardTime && !now.lastRewardTime.empty())
            out_ << "claimed day=" << now.lastReward << " coins=" << -coinsSpent << " gems=" << -gemsSpent << std::endl;
        // A revive is inferred from the balance: the level scene is active, nothing was bought in
        // this comparison, and the coins fell by exactly the revive price.
        if (!bought && runtime_.activeSceneIndex() == 2 && coinsSpent == ReviveHandler::kRevivePrice)
            out_ << "revived level=" << level << " price=" << coinsSpent << std::endl;

        // A level's line when its result shows (the reward is paid in that frame), or when it
        // was left without one (the menu bot leaves a level that lasts too long).
        const int scene = runtime_.activeSceneIndex();
        // The result stays on show over many frames; this flag lets one line through and is
        // cleared on entering the level scene.
        if (scene == 2 && scene_ != 2) resultSeen_ = false;
        if (scene == 2 && run_.resultShown() && !resultSeen_) levelPlayed(run_.summary(), now, store);
        // The summary is copied so that its result can be set to Timeout, which levelPlayed() then
        // counts as a loss.
        if (scene != 2 && scene_ == 2 && !resultSeen_) {
            RunSummary left = run_.summary();
            left.result = RunSummary::Result::Timeout;
            levelPlayed(left, now, store);
        }
        scene_ = scene;
        // Must come last: the comparisons above need the old copy, and without the update the same
        // change would print again at the next step.
        last_ = now;
    }

    bool stalled() const { return stalled_; }
    int levelsPlayed() const { return played_; }

private:
    void levelPlayed(const RunSummary& summary, const Holdings& now, engine::PreferenceStore& store) {
        resultSeen_ = true;
        ++played_;
        // The saved selection may lie outside the table, so the index is clamped, while the line
        // prints the number as saved.
        const auto d = static_cast<std::size_t>(std::clamp(now.selected, 0, kDroneCount - 1));
        out_ << summaryLine(summary) << " coins=" << now.coins << " gems=" << now.gems << " drone=" << now.selected
             << " droneLevel=" << now.droneLevels[d] << " items=" << indexList(now.items) << std::endl;
        store.setInt(kAttemptsKey, PlayerPreference::SaturatingAdd(store.getInt(kAttemptsKey, 0), 1));
        // Anything but a win lengthens the streak, timeouts and stopped runs included. It is kept
        // in the save, so losses add up across visits.
        const int streak = summary.result == RunSummary::Result::Won
                               ? 0
                               : PlayerPreference::SaturatingAdd(store.getInt(kLossStreakKey, 0), 1);
        store.setInt(kLossStreakKey, streak);
        if (streak >= kJourneyLossLimit) {
            stalled_ = true;
            out_ << "journey stalled: level " << summary.level << " lost " << streak << " times in a row" << std::endl;
        }
    }

    engine::Runtime& runtime_;
    std::ostream& out_;
    AutoplayRun& run_;
    Holdings last_;
    int scene_ = -1;
    bool resultSeen_ = false;
    bool stalled_ = false;
    int played_ = 0;
};

// How a visit ended. code is the exit status of runApp(), while failed and stalled come from the
// bot and the watch, which are gone by the time runJourney() looks.
struct VisitOutcome {
    int code = 0;
    bool failed = false;
    bool stalled = false;
    int levels = 0;
};

VisitOutcome playVisit(const Options& journey, int visit, bool first, std::ostream& out) {
    Options options = journey;
    if (!first) options.screenshots.clear();  // the pictures are of the first visit's screens
    // The seed and the clock depend only on the journey's seed and the visit number, so a visit
    // starts from the same ones whenever it is played.
    options.seed = journeySeed(journey.seed, visit);
    options.now = journeyClock(visit);
    options.autoplay = true;  // the run ends when the bots say so (FrameLoop::runEnds)
    options.level.reset();

    std::unique_ptr<AutoplayRun> run;
    std::unique_ptr<MenuBot> bot;
    std::unique_ptr<JourneyWatch> watch;
    VisitOutcome outcome;
    AppHooks hooks;
    hooks.setup = [&](engine::Runtime& runtime, const Options& opts) {
        GameAssets::of(runtime);
        ConsentSettings::install(runtime, opts.consent);
        DebugPanels::show(runtime, opts.debugPanels);
        registerGameScenes(runtime);
        // Counted at once: a visit killed halfway is followed by the next one, never replayed.
        runtime.prefs().setInt(kVisitsKey, visit);
        runtime.prefs().flush();
        AutoplayRun::Settings flying;
        flying.capSeconds = 1e12;  // the menu bot leaves a level that lasts too long
        run = std::make_unique<AutoplayRun>(runtime, flying);
        MenuBot::Settings playing;
        playing.watchVideos = opts.watchVideos;
        playing.levelsPerVisit = kJourneyLevelsPerVisit;
        playing.targetLevel = *opts.journey;
        playing.levelCap = FrameLoop::kAutoplayCapSeconds;
        bot = std::make_unique<MenuBot>(runtime, playing);
        // Needs the run created above, and takes its first copy of the save before scene 0 loads,
        // so changes made by the scenes are noticed.
        watch = std::make_unique<JourneyWatch>(runtime, out, *run);
        runtime.loadScene(0);
    };
    hooks.onFocusLost = [](engine::Runtime& runtime) { PauseKeyHandler::OnFocusLost(runtime); };
    hooks.beforeStep = [&](engine::Runtime&) {
        // The order matters: the run notes the level's state first, the menu bot acts next, and
        // the watch then reads both the run's summary and the save.
        run->beforeStep();
        bot->update();
        watch->afterBots();
    };
    hooks.autoplayOver = [&](engine::Runtime&) { return bot->visitDone() || bot->failed() || watch->stalled(); };
    hooks.afterRun = [&](engine::Runtime&) {
        outcome.failed = bot->failed();
        outcome.stalled = watch->stalled();
        outcome.levels = watch->levelsPlayed();
        // All three were built on the runtime, which is destroyed when runApp() returns, so they
        // go here. The watch goes first because it refers to the run.
        watch.reset();
        bot.reset();
        run.reset();
    };
    outcome.code = runApp(options, hooks);
    char text[160];
    // Measured after runApp() has destroyed the visit's runtime, so a figure that climbs from
    // visit to visit shows memory that outlives a run.
    std::snprintf(text, sizeof text, "Visit %d done: resident memory %.1f MB, heap in use %.1f MB", visit,
                  residentMegabytes(), heapMegabytes());
    engine::logInfo(text);
    return outcome;
}

// The save as it stands between visits, read by a store of its own.
std::unique_ptr<engine::PreferenceStore> openSave(const Options& options) {
    return std::make_unique<engine::PreferenceStore>(chooseDataFolder(options.dataDir), PlayerPreference::keyTypes());
}

}  // namespace

engine::WallTime journeyClock(int visit) {
    static const engine::WallTime start = *engine::WallTime::parse(kJourneyStart);
    // Visit 1 is at the start itself and visit 3 is 50 hours later; numbers below 1 also give the
    // start.
    return start + std::chrono::duration_cast<engine::WallTicks>(kVisitGap * std::max(0, visit - 1));
}

std::uint64_t journeySeed(std::uint64_t seed, int visit) {
    // One step of splitmix64: neighbouring visits get unrelated seeds.
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(visit);
    // Multiplication carries changes only towards higher bits, so each shift and xor folds the
    // high bits back down. Unsigned arithmetic wraps, so overflow is well defined.
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// options.journey must hold a value, as runGame() checks before calling. The closing line is
// printed however the loop ends, even when the target was already reached and no visit was played.
int runJourney(const Options& options, std::ostream& out) {
    const int target = *options.journey;
    int code = exitcode::kOk;
    std::string end = "done";
    for (bool first = true;; first = false) {
        int visit = 0;
        {
            // The block ends this store before playVisit() builds a runtime with its own store on
            // the same folder.
            const auto save = openSave(options);
            if (save->getInt(keys::kLevelCleared.name, 0) >= target) break;
            visit = PlayerPreference::SaturatingAdd(save->getInt(kVisitsKey, 0), 1);
        }
        const VisitOutcome outcome = playVisit(options, visit, first, out);
        // The checks run in order of precedence: a failed bot sets the status even when runApp()
        // also returned an error, and a stall counts only after a visit with neither.
        if (outcome.failed) {
            code = exitcode::kTapFailed;
            end = "tap-missed";
            break;
        }
        if (outcome.code != exitcode::kOk) {
            code = outcome.code;
            end = "error";
            break;
        }
        if (outcome.stalled) {
            code = exitcode::kJourneyStalled;
            end = "stalled";
            break;
        }
        // A visit that neither played a level nor reached the target would otherwise be followed
        // by another like it, without end.
        if (outcome.levels == 0 && openSave(options)->getInt(keys::kLevelCleared.name, 0) < target) {
            out << "journey stalled: visit " << visit << " played no level" << std::endl;
            code = exitcode::kJourneyStalled;
            end = "stalled";
            break;
        }
    }
    const auto save = openSave(options);
    const Holdings h = holdingsOf(*save);
    // The counts come from the save, so they cover earlier journeys on it as well as this one.
    out << "journey target=" << target << " won=" << h.levelCleared << " visits=" << save->getInt(kVisitsKey, 0)
        << " attempts=" << save->getInt(kAttemptsKey, 0) << " coins=" << h.coins << " gems=" << h.gems
        << " drones=" << indexList(h.drones) << " droneLevels=" << levelList(h) << " items=" << indexList(h.items)
        << " end=" << end << std::endl;
    return code;
}

}  // namespace nebula
