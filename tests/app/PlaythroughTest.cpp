// The real game played headless by the bot: whole levels through the app, a boss level
// watched frame by frame, the revive offer and the bombs, and the summary line.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/AutoplayRun.h"
#include "app/FrameLoop.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "level/Enemy.h"
#include "level/LevelManager.h"
#include "level/Player.h"
#include "level/PlayerMoving.h"
#include "level/PlayerShooting.h"
#include "level/Wave.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/shared/GameAssets.h"

namespace {

namespace fs = std::filesystem;
using nebula::LevelManager;
using nebula::PlayerPreference;
using nebula::RunSummary;

// A data folder whose player has already done the tutorial run (unless asked otherwise).
fs::path freshData(const std::string& name, bool tutorialDone = true, int coins = -1) {
    // The process id keeps test programs running at the same time apart, and the name keeps the
    // tests within one program apart.
    const fs::path dir = fs::temp_directory_path() / ("nebula_play_" + std::to_string(::getpid()) + "_" + name);
    // A folder left by an earlier process with the same id would bring its saved values along.
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::PreferenceStore store(dir);
    if (tutorialDone) store.setInt(nebula::keys::kTutorialLevel.name, 1);
    // The default of -1 leaves the coin key unwritten, which differs from saving a balance of 0.
    if (coins >= 0) store.setInt(nebula::keys::kCoin.name, coins);
    // The run opens a store of its own on this folder, so the values have to be on disk before it
    // starts.
    store.flush();
    return dir;
}

// Blank lines are skipped, so a trailing newline does not hide the summary. Text without any
// filled line gives an empty string.
std::string lastLine(const std::string& text) {
    std::istringstream in(text);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

// One level set up the way the app sets it up, stepped by the app's frame loop with the bot.
class LevelRun {
public:
    // Declared first so that it is destroyed last: the audio, the bot's run and the frame loop are
    // all built on this runtime.
    engine::Runtime rt;
    std::unique_ptr<engine::AudioOutput> audio;
    std::unique_ptr<nebula::AutoplayRun> run;
    std::unique_ptr<nebula::FrameLoop> loop;
    std::function<void()> watch;  // runs before each step, after the bot

    // levelNo counts from 0, so 0 plays level 1 and 4 plays level 5. The stores, services and
    // scenes are in place before the level starts.
    LevelRun(const fs::path& data, int levelNo, std::uint64_t seed, std::optional<int> power = std::nullopt)
        : rt(seed) {
        rt.setPrefs(std::make_unique<engine::PreferenceStore>(data));
        rt.setService(std::make_shared<engine::Screen>());
        rt.setService(std::make_shared<engine::TextureStore>());
        engine::Input::of(rt);
        audio = std::make_unique<engine::AudioOutput>(rt);
        nebula::GameAssets::of(rt);
        nebula::registerGameScenes(rt);
        nebula::AutoplayRun::Settings settings;
        settings.power = power;
        run = std::make_unique<nebula::AutoplayRun>(rt, settings);
        // Not an assert, because those return from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(nebula::startLevelDirectly(rt, levelNo));
        nebula::Options options;
        options.headless = true;
        options.autoplay = true;
        loop = std::make_unique<nebula::FrameLoop>(rt, options, true);
        // The hook holds this. The declared destructor and the unique_ptr members keep a LevelRun
        // from being copied or moved, so the pointer stays valid.
        loop->setBeforeStep([this] {
            run->beforeStep();
            if (watch) watch();
        });
    }
    ~LevelRun() {
        // The loop goes first because its hook calls into run, and both go before the runtime they
        // refer to is cleared. The preference reset comes last, so the next test does not inherit
        // this one's state.
        loop.reset();
        run.reset();
        rt.clear();
        PlayerPreference::ResetForTests();
    }
    // Steps until the run is over or `until` says stop.
    void play(const std::function<bool()>& until = {}) {
        while (!loop->finished() && !run->over() && !(until && until())) loop->step();
    }
    // Game time, which advances with the steps and not with the real clock.
    double seconds() const { return rt.time().time; }
};

TEST(Summary, LineFormat) {
    struct Case {
        RunSummary summary;
        const char* line;
    };
    // Time is rounded to one decimal, not cut: 49.44 becomes 49.4 and 7.96 becomes 8.0.
    const Case cases[] = {
        {{1, RunSummary::Result::Won, 150, 49.44, 30}, "level=1 result=won score=150 time=49.4 kills=30"},
        {{50, RunSummary::Result::Lost, 0, 7.96, 0}, "level=50 result=lost score=0 time=8.0 kills=0"},
        {{7, RunSummary::Result::Timeout, 35, 600, 7}, "level=7 result=timeout score=35 time=600.0 kills=7"},
        {{3, RunSummary::Result::Stopped, 10, 12.34, 2}, "level=3 result=stopped score=10 time=12.3 kills=2"},
    };
    for (const Case& c : cases) EXPECT_EQ(nebula::summaryLine(c.summary), c.line);
}

TEST(Summary, ARunWithoutALevelTimesOutAtItsCap) {
    const fs::path data = freshData("cap");
    engine::Runtime rt(1);
    rt.setPrefs(std::make_unique<engine::PreferenceStore>(data));
    nebula::AutoplayRun::Settings settings;
    settings.capSeconds = 0.5;
    nebula::AutoplayRun run(rt, settings);
    int frames = 0;
    // The limit of 100 frames ends the loop even if the cap never takes effect; the count below
    // would then fail instead of the test hanging.
    while (!run.over() && frames < 100) {
        run.beforeStep();
        rt.step();
        ++frames;
    }
    // 0.5 s at 60 frames a second are 30 frames.
    EXPECT_EQ(frames, 30);
    // The time stays at 0.0 although half a second has run, because no level was ever started.
    EXPECT_EQ(nebula::summaryLine(run.summary()), "level=1 result=timeout score=0 time=0.0 kills=0");
    fs::remove_all(data);
}

// --frames or --seconds ending a level before its result is a stop, not a timeout.
TEST(Summary, ARunCutShortByItsFramesIsStopped) {
    const fs::path data = freshData("stopped");
    nebula::Options options;
    options.headless = true;
    options.autoplay = true;
    options.level = 1;
    options.frames = 300;
    options.dataDir = data.string();
    std::ostringstream out;
    EXPECT_EQ(nebula::runGame(options, out), 0);
    // rfind with position 0 can match only at the start, so this checks the beginning of the line.
    EXPECT_EQ(lastLine(out.str()).rfind("level=1 result=stopped score=", 0), 0u) << out.str();
    // 300 frames at 60 a second are 5.0 s.
    EXPECT_NE(lastLine(out.str()).find(" time=5.0 "), std::string::npos) << out.str();
    fs::remove_all(data);
}

TEST(Playthrough, TheBotWinsLevelOneAndTheRunRepeatsToTheBit) {
    engine::LogCapture log;
    std::string lines[2];
    for (int i = 0; i < 2; ++i) {
        // Each pass gets its own folder. With a shared one the second run would start from what
        // the first had saved, and the two lines could differ.
        const fs::path data = freshData("win" + std::to_string(i));
        nebula::Options options;
        options.headless = true;
        options.autoplay = true;
        options.level = 1;
        options.seed = 7;
        options.dataDir = data.string();
        // Due after the result screen: the run waits for it.
        options.screenshots = {{(data / "late.png").string(), 70}};
        std::ostringstream out;
        EXPECT_EQ(nebula::runGame(options, out), 0);
        lines[i] = lastLine(out.str());
        EXPECT_TRUE(fs::exists(data / "late.png"));
        fs::remove_all(data);
    }
    std::smatch m;
    // The match refers to the characters of lines[0], so that string must stay unchanged while m
    // is in use. The assert keeps the lines below from converting empty groups.
    ASSERT_TRUE(std::regex_match(lines[0], m,
                                 std::regex(R"(level=1 result=(won|lost|timeout|stopped) score=(\d+) time=(\d+\.\d) kills=(\d+))")))
        << lines[0];
    for (const auto& line : log.lines(engine::LogLevel::Error)) ADD_FAILURE() << line;
    EXPECT_EQ(m[1], "won");
    EXPECT_EQ(std::stoi(m[2]), 5 * std::stoi(m[4])) << "5 points an enemy";
    EXPECT_EQ(lines[0], lines[1]) << "same seed, same run";
}

TEST(Playthrough, ATutorialRunEndsOnTheLetsPlayButtonAndTheLevelStartsOver) {
    const fs::path data = freshData("tutorial", false);
    LevelRun level(data, 0, 3);
    int managers = 0;
    engine::Ref<LevelManager> seen;
    level.watch = [&] {
        // A new level brings a new manager object. The first one differs from the empty reference
        // and counts as 1; the one after the tutorial makes it 2.
        if (LevelManager::instance && LevelManager::instance.get() != seen.get()) {
            seen = LevelManager::instance;
            ++managers;
        }
    };
    // play also returns when the run ends by itself, so the count is checked again below.
    level.play([&] { return managers == 2; });
    EXPECT_EQ(managers, 2) << "the tutorial's level and the ordinary run after it";
    // freshData left this key unwritten, so the 1 was saved by the tutorial run itself.
    EXPECT_EQ(PlayerPreference::readInt(nebula::keys::kTutorialLevel), 1);
    EXPECT_GE(level.run->pilot()->taps(), 1);
    fs::remove_all(data);
}

// Level 5 (a boss level) with power 9, watched each frame: waves, then the boss, the take-off
// and the result screen, while the HUD's score and pips follow the play.
TEST(Playthrough, ABossLevelGoesThroughWavesBossTakeOffAndResult) {
    engine::LogCapture log;
    const fs::path data = freshData("boss");
    LevelRun level(data, 4, 11, 9);
    std::set<const engine::LifeToken*> waves;
    // -1 stands for not seen yet. Except for lastWaveAt, which moves with each new wave, a time is
    // kept from the first frame that shows the event.
    double bossAt = -1, lastWaveAt = -1, takeOffAt = -1, resultAt = -1;
    int scoreChecks = 0, pipChecks = 0;
    level.watch = [&] {
        LevelManager* lm = LevelManager::instance.get();
        nebula::GameManager* gm = nebula::GameManager::instance.get();
        // Either manager can be missing in a frame, and the checks below read both.
        if (!lm || !gm) return;
        // insert reports true only for a token not yet in the set, so a wave that lives for many
        // frames counts once. Boss waves are left out here and in the expected number.
        for (nebula::Wave* w : level.rt.findComponents<nebula::Wave>())
            if (!w->isBoss && waves.insert(w->object().life().get()).second) lastWaveAt = level.seconds();
        for (nebula::Enemy* e : level.rt.findComponents<nebula::Enemy>())
            if (e->isBoss && bossAt < 0) bossAt = level.seconds();
        nebula::Player* drone = nebula::Player::instance.get();
        // The take-off shows as the drone's movement being switched off. It counts only once the
        // boss has been seen, so movement being off earlier is not mistaken for it.
        if (drone && takeOffAt < 0 && bossAt >= 0 && !drone->getComponent<nebula::PlayerMoving>()->enabled())
            takeOffAt = level.seconds();
        if (resultAt < 0 && lm->winlosePanel->activeSelf()) resultAt = level.seconds();
        if (gm->scoreLevel > 0 && resultAt < 0) {
            EXPECT_EQ(lm->ASText->text, std::to_string(gm->scoreLevel));
            ++scoreChecks;
        }
        auto* guns = drone ? drone->getComponent<nebula::PlayerShooting>() : nullptr;
        // The pips are compared only while the guns are enabled and have started.
        if (guns && guns->enabled() && guns->started()) {
            int lit = 0;
            for (int k = 0; k < lm->bulletCount->childCount(); ++k)
                if (lm->bulletCount->child(k)->getComponent<engine::Image>()->color == engine::Color::white()) ++lit;
            EXPECT_EQ(lit, LevelManager::LitPipsFor(guns->weaponPower)) << "power " << guns->weaponPower;
            ++pipChecks;
        }
    };
    level.play();

    EXPECT_EQ(static_cast<int>(waves.size()), LevelManager::GetNoOfWaves(4));
    // These asserts matter for the order checks: with bossAt still at -1, a take-off at any time
    // would pass as later than the boss.
    ASSERT_GE(bossAt, 0) << "no boss came";
    EXPECT_GT(bossAt, lastWaveAt);
    ASSERT_GE(takeOffAt, 0) << "no take-off";
    EXPECT_GT(takeOffAt, bossAt);
    ASSERT_GE(resultAt, 0) << "no result screen";
    // The tolerance of 0.1 s is six frames at 60 a second.
    EXPECT_NEAR(resultAt - takeOffAt, 5, 0.1) << "the result 5 s after the take-off starts";
    EXPECT_TRUE(level.run->summary().result == RunSummary::Result::Won);
    EXPECT_EQ(level.run->summary().score, nebula::GameManager::instance->scoreLevel);
    // The comparisons inside watch run only under conditions; these counts prove that they ran at
    // all.
    EXPECT_GT(scoreChecks, 0);
    EXPECT_GT(pipChecks, 0);
    EXPECT_EQ(level.run->pilot()->mode(), nebula::AutoPilot::Mode::Stopped);
    for (const auto& line : log.lines(engine::LogLevel::Error)) ADD_FAILURE() << line;
    fs::remove_all(data);
}

// The name also serves as the folder's name and as the test's suffix, so it may hold only letters,
// digits and underscores.
struct ReviveCase {
    const char* name;
    int coins;
    bool revived;
};

class Revive : public ::testing::TestWithParam<ReviveCase> {};

// A drone shot down on level 1: the bot pays for the revive when it can, else declines.
TEST_P(Revive, TheBotPaysWhenItCanElseDeclines) {
    const ReviveCase& c = GetParam();
    const fs::path data = freshData(c.name, true, c.coins);
    LevelRun level(data, 0, 5);
    level.play([&] { return level.seconds() > 6 && nebula::Player::instance; });
    // play also stops when the run ends, possibly without a drone, and the next line needs one.
    ASSERT_TRUE(nebula::Player::instance);
    nebula::Player::instance->GetDamage(1);
    // play tests its stop condition before it steps. Without this step the old drone would still
    // be there and the wait below would end at once.
    level.loop->step();  // the drone goes at the end of that frame
    // Either outcome ends the wait: a new drone after a paid revive, or the result panel after a
    // declined one.
    level.play([&] { return nebula::Player::instance || LevelManager::instance->winlosePanel->activeSelf(); });
    EXPECT_EQ(static_cast<bool>(nebula::Player::instance), c.revived);
    EXPECT_EQ(LevelManager::instance->winlosePanel->activeSelf(), !c.revived);
    // The revive costs 5000 coins: 5000 leaves 0, while 4999 is one short and stays untouched.
    EXPECT_EQ(PlayerPreference::Coin(), c.revived ? c.coins - 5000 : c.coins);
    EXPECT_FALSE(LevelManager::instance->revivePanel->activeSelf());
    fs::remove_all(data);
}

INSTANTIATE_TEST_SUITE_P(Table, Revive,
                         ::testing::Values(ReviveCase{"pays", 5000, true}, ReviveCase{"declines", 4999, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Playthrough, TheBotThrowsAStockedBombIntoACrowd) {
    const fs::path data = freshData("bomb");
    LevelRun level(data, 0, 9);
    // The first wave sits in formation by now.
    level.play([&] { return level.seconds() > 12; });
    ASSERT_TRUE(LevelManager::instance);
    LevelManager::instance->PattyPowerUp();
    // Slot 0 must hold exactly one bomb, so that 0 at the end means this one was used.
    ASSERT_EQ(LevelManager::instance->PattyBurgersValues[0], 1);
    const double from = level.seconds();
    // The bot gets 20 s of game time to throw; if it does not, the wait ends and the final check
    // fails.
    level.play([&] { return level.run->pilot()->bombsThrown() > 0 || level.seconds() > from + 20; });
    // The throw and the drop in stock need not fall in the same frame, so the stock gets until 25
    // s after the pickup to reach 0.
    level.play([&] { return level.seconds() > from + 25 || LevelManager::instance->PattyBurgersValues[0] == 0; });
    EXPECT_EQ(LevelManager::instance->PattyBurgersValues[0], 0) << "the bomb went";
    fs::remove_all(data);
}

}  // namespace
