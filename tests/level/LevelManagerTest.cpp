/*
 * Plays levels frame by frame through a test kit and checks what the level manager shows,
 * schedules and pays: banners, waves, the boss, revives, powers, the tutorial and the result
 * screen. A test first sets the level number, drone and stored preferences on the kit, then calls
 * start(), then runs to a chosen frame and looks at the scene. The clock is 60 frames a second, so
 * running to 299 frames after an event, checking, stepping once and checking again pins the
 * outcome to exactly 5 s. Tests with one run use the fixture's kit, while table tests build a new
 * kit for each row so that rows start from their own settings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <tuple>

#include "core/PlayerPreference.h"
#include "level/Enemy.h"
#include "level/LevelManager.h"
#include "platform/engine/Log.h"
#include "platform/services/Vibration.h"
#include "tests/level/LevelTestKit.h"

using leveltest::frameAfterStart;
using leveltest::KitWave;
using leveltest::LevelKit;
using nebula::LevelManager;
using nebula::PlayerPreference;

namespace {

// GoogleTest constructs this fixture anew for each test, so a log line or a level number set in
// one test does not carry over through these members to the next.
class LevelManagerTest : public ::testing::Test {
protected:
    engine::LogCapture log;  // first in, last out: the kit's teardown still logs
    LevelKit kit;

    LevelManager& lm() { return kit.level(); }
    // Looked up through the current drone on each call, so after a revive it gives the new drone's
    // weapon. It is null while there is no drone, so a test has to know the drone is there before
    // it dereferences the result.
    nebula::PlayerShooting* guns() {
        return kit.drone() ? kit.drone()->getComponent<nebula::PlayerShooting>() : nullptr;
    }
    // Builds the list afresh from the live waves on each call. Take it again after a step rather
    // than keeping it, because a finished wave leaves the scene in the next frame.
    std::vector<KitWave*> ordinaryWaves() {
        std::vector<KitWave*> out;
        for (KitWave* w : kit.liveWaves())
            if (!w->isBoss) out.push_back(w);
        return out;
    }
    // Null means that no boss is in the scene, which the boss test uses to show that the warning
    // comes first.
    KitWave* bossWave() {
        for (KitWave* w : kit.liveWaves())
            if (w->isBoss) return w;
        return nullptr;
    }
    // An object whose destruction has been requested can still be in the runtime's list, so it is
    // left out here as well as the dead ones. The match is on the full name, which for a spawned
    // copy includes the "(Clone)" ending.
    int objectsNamed(const std::string& name) {
        int n = 0;
        for (const auto& o : kit.rt.objects())
            if (o->alive() && !o->destroyRequested() && o->name == name) ++n;
        return n;
    }
};

TEST_F(LevelManagerTest, LevelZeroShowsThePowersPanelThenFiresWithTheFirstBannerAtNineSeconds) {
    kit.levelNo = 0;
    kit.start();
    // Stopping one frame short and then stepping checks both sides of the moment: the panel is not
    // early, and it is not late.
    kit.runToFrame(frameAfterStart(4) - 1);
    ASSERT_TRUE(kit.drone());
    EXPECT_FALSE(kit.hud.powersPanel->activeSelf());
    kit.step();
    EXPECT_TRUE(kit.hud.powersPanel->activeSelf());

    kit.runToFrame(frameAfterStart(9) - 1);
    EXPECT_TRUE(kit.hud.powersPanel->activeSelf());
    EXPECT_FALSE(guns()->enabled());
    EXPECT_FALSE(kit.hud.wavePanel->activeSelf());
    kit.step();
    EXPECT_FALSE(kit.hud.powersPanel->activeSelf());
    // The weapon, the banner and the closing of the powers panel all belong to the same frame, so
    // they are checked after a single step with nothing in between.
    EXPECT_TRUE(guns()->enabled());
    EXPECT_FALSE(kit.drone()->getComponent<engine::Animation>()->enabled());
    EXPECT_TRUE(kit.hud.wavePanel->activeSelf());
    EXPECT_EQ(kit.hud.waveCountText->text, "1");
    EXPECT_EQ(kit.hud.waveTotalText->text, "3");
    EXPECT_EQ(lm().noOfWaves, 3);
}

TEST_F(LevelManagerTest, LevelOneSendsFourWavesWithTheirBannersAndWinsFiveSecondsAfterTheLast) {
    kit.levelNo = 1;
    kit.start();
    kit.step();
    // Level numbers are stored from zero and shown from one, so stored level 1 reads "Level 2".
    EXPECT_EQ(kit.hud.levelNumber->text, "Level 2");
    EXPECT_TRUE(kit.hud.timeCounter->activeSelf());

    kit.runToFrame(frameAfterStart(3));
    EXPECT_TRUE(guns()->enabled());
    EXPECT_TRUE(kit.hud.wavePanel->activeSelf());
    EXPECT_EQ(kit.hud.waveCountText->text, "1");
    EXPECT_EQ(kit.hud.waveTotalText->text, "4");

    // The banner opened at 3 s and the first wave is due at 5.5 s, 150 frames later. One frame
    // before that the scene must still be empty.
    kit.runToFrame(frameAfterStart(5.5) - 1);
    EXPECT_TRUE(ordinaryWaves().empty());
    kit.step();
    ASSERT_EQ(ordinaryWaves().size(), 1u);
    EXPECT_FALSE(kit.hud.wavePanel->activeSelf());  // the opening banner's 2.5 s are over

    // Starts at 2 because wave 1 is already flying. Each pass finishes the wave on screen and
    // expects the next one, so after the pass for wave 4 the fourth wave is still alive and has to
    // be finished separately below.
    for (int wave = 2; wave <= 4; ++wave) {
        // Two seconds pass with the wave alive, so the next wave has to come from finishing this
        // one rather than from the opening schedule.
        kit.runToFrame(kit.frame() + 120);
        ASSERT_TRUE(kit.finishWave());
        kit.step();  // the wave goes and the next comes in the same frame
        ASSERT_EQ(ordinaryWaves().size(), 1u) << "wave " << wave;
        EXPECT_TRUE(kit.hud.wavePanel->activeSelf());
        EXPECT_EQ(kit.hud.waveCountText->text, std::to_string(wave));
        EXPECT_EQ(kit.hud.waveTotalText->text, "4");
    }

    ASSERT_TRUE(kit.finishWave());
    kit.step();
    // Every later time in this test counts from this frame, the one in which the level saw its
    // last wave gone.
    const long long ended = kit.frame();
    EXPECT_TRUE(ordinaryWaves().empty());
    EXPECT_EQ(bossWave(), nullptr);
    ASSERT_TRUE(kit.drone());
    // Once the level is won the drone can neither shoot, be steered nor collide, so nothing can
    // kill it during the five seconds before the result screen.
    EXPECT_FALSE(guns()->enabled());
    EXPECT_FALSE(kit.drone()->getComponent<nebula::PlayerMoving>()->enabled());
    EXPECT_FALSE(kit.drone()->getComponent<engine::BoxCollider2D>()->enabled());

    // The take-off: still for 3 s, then straight up at 25 units a second.
    const float y0 = kit.drone()->transform().position().y;
    // 170 frames is inside the 180 still ones. At 240 the drone has climbed for about 60 frames,
    // roughly 25 units, and the check asks for more than 20 to leave room for a frame or two.
    kit.runToFrame(ended + 170);
    EXPECT_FLOAT_EQ(kit.drone()->transform().position().y, y0);
    kit.runToFrame(ended + 240);
    EXPECT_GT(kit.drone()->transform().position().y, y0 + 20);

    // Read before the result screen opens, because the reward is paid in that same frame and a
    // later reading would already include it.
    const int coinsBefore = PlayerPreference::Coin();
    kit.runToFrame(ended + 299);
    EXPECT_FALSE(kit.hud.winlosePanel->activeSelf());
    kit.step();
    EXPECT_TRUE(kit.hud.winlosePanel->activeSelf());
    EXPECT_TRUE(kit.sounds().dailyRewardsPanel->isPlaying());
    EXPECT_TRUE(kit.gm->levelWin);
    EXPECT_EQ(PlayerPreference::Coin(), coinsBefore + 600);  // level 1 pays 600 on a first win
    EXPECT_FALSE(kit.hud.offerPanel->activeSelf());
    // The drone is removed one frame after the result screen opens, so its absence can be checked
    // only after another step.
    kit.step();
    EXPECT_FALSE(kit.drone());
    EXPECT_EQ(log.errorCount(), 0) << (log.errorCount() ? log.lines(engine::LogLevel::Error)[0] : "");
}

TEST_F(LevelManagerTest, EachWaveSwaysSideToSideFromTwoSecondsAfterItCame) {
    kit.levelNo = 1;
    kit.start();
    kit.runToFrame(frameAfterStart(5.5));
    ASSERT_EQ(ordinaryWaves().size(), 1u);
    // The reference is kept across many frames, which works because this test never finishes the
    // wave. The position below is a copy, so it stays the starting point while the wave moves.
    engine::SceneObject& wave = ordinaryWaves()[0]->object();
    const engine::Vec3 home = wave.transform().position();

    const long long created = kit.frame();
    kit.runToFrame(created + 119);
    EXPECT_FLOAT_EQ(wave.transform().position().x, home.x);
    // One second into the first two-second leg of 1.5 units, so half of it: 0.75 to the right.
    kit.runToFrame(created + 180);
    EXPECT_NEAR(wave.transform().position().x, home.x + 0.75f, 0.03f);
    // Out to the right in 2 s, across to the left in 2 s, back again; never past the ends.
    float lowest = home.x, highest = home.x;
    // Runs from frame 180 to frame 660 after the wave came, which takes in both ends of the sway
    // more than once. The tolerance of 0.03 covers one frame of travel: the crossing goes 3 units
    // in 120 frames, or 0.025 a frame.
    for (long long f = 0; f < 480; ++f) {
        kit.step();
        lowest = std::min(lowest, wave.transform().position().x);
        highest = std::max(highest, wave.transform().position().x);
        if (kit.frame() == created + 240) {
            EXPECT_NEAR(wave.transform().position().x, home.x + 1.5f, 0.03f);
        }
        if (kit.frame() == created + 300) {
            EXPECT_NEAR(wave.transform().position().x, home.x, 0.03f);
        }
        if (kit.frame() == created + 360) {
            EXPECT_NEAR(wave.transform().position().x, home.x - 1.5f, 0.03f);
        }
        if (kit.frame() == created + 480) {
            EXPECT_NEAR(wave.transform().position().x, home.x + 1.5f, 0.03f);
        }
    }
    // The extremes are compared without the looser tolerance, so overshooting an end by even a
    // single frame's movement would fail, and so would turning short of it.
    EXPECT_FLOAT_EQ(highest, home.x + 1.5f);
    EXPECT_FLOAT_EQ(lowest, home.x - 1.5f);
    EXPECT_FLOAT_EQ(wave.transform().position().y, home.y);
}

TEST_F(LevelManagerTest, BossLevelWarnsThenSendsTheBossAndWinsFiveSecondsAfterItsDestruction) {
    kit.levelNo = 4;
    kit.start();
    kit.runToFrame(frameAfterStart(5.5));
    // Level 4 has five ordinary waves. The first is on screen at 5.5 s and finishing each brings
    // the next, so the fifth finish is the one that sets off the boss warning.
    for (int wave = 1; wave <= 5; ++wave) {
        ASSERT_EQ(ordinaryWaves().size(), 1u) << "wave " << wave;
        kit.finishWave();
        kit.step();
    }
    const long long warned = kit.frame();
    EXPECT_TRUE(ordinaryWaves().empty());
    EXPECT_TRUE(kit.hud.wavePanel->activeSelf());
    // The warning shares its panel with the wave banner and differs by which image is active. The
    // images are swapped back when the panel closes, as checked below, so that a later wave banner
    // would look right.
    EXPECT_FALSE(kit.hud.waveImage->activeSelf());
    EXPECT_TRUE(kit.hud.bossImage->activeSelf());
    EXPECT_EQ(kit.hud.bossAudio->clip, lm().BossAudioClip);
    EXPECT_TRUE(kit.hud.bossAudio->isPlaying());
    EXPECT_EQ(bossWave(), nullptr);

    // The warning lasts 180 frames, 3 s, and the boss arrives in the frame that closes it.
    kit.runToFrame(warned + 179);
    EXPECT_EQ(bossWave(), nullptr);
    kit.step();
    KitWave* boss = bossWave();
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(kit.hud.wavePanel->activeSelf());
    EXPECT_TRUE(kit.hud.waveImage->activeSelf());
    EXPECT_FALSE(kit.hud.bossImage->activeSelf());

    // What the boss's destruction does: end the level, then go.
    kit.runToFrame(kit.frame() + 600);
    lm().OnLevelComplete();
    kit.rt.destroy(&boss->object());
    const long long destroyed = kit.frame();
    kit.runToFrame(destroyed + 299);
    EXPECT_FALSE(kit.hud.winlosePanel->activeSelf());
    kit.step();
    EXPECT_TRUE(kit.hud.winlosePanel->activeSelf());
    EXPECT_EQ(lm().levelRewardsCoins, 900);
    EXPECT_EQ(lm().levelRewardsGems, 3);
}

TEST_F(LevelManagerTest, DifficultyFollowsTheLevelNumberAndReachesEveryWave) {
    // In these rows level numbers ending in 4 or 9 give 2, those ending in 2 or 7 give 1, and the
    // rest give 0. Counted from one, that makes every fifth level the hardest.
    const std::pair<int, int> table[] = {{0, 0}, {1, 0},  {2, 1},  {3, 0},  {4, 2}, {7, 1},
                                         {9, 2}, {12, 1}, {14, 2}, {45, 0}, {49, 2}};
    for (auto [levelNo, difficulty] : table) EXPECT_EQ(LevelManager::DifficultyFor(levelNo), difficulty) << levelNo;

    // The table above checks the calculation alone. These runs check that the value really arrives
    // in the wave that is spawned, once for each difficulty.
    for (auto [levelNo, difficulty] : {std::pair{7, 1}, std::pair{9, 2}, std::pair{0, 0}}) {
        engine::LogCapture quiet;
        LevelKit run;
        run.levelNo = levelNo;
        run.start();
        // Level 0 opens its first banner at 9 s instead of 3 s, and the wave follows 2.5 s after
        // the banner in both cases: 11.5 s against 5.5 s.
        run.runToFrame(frameAfterStart(levelNo == 0 ? 11.5 : 5.5));
        auto waves = run.liveWaves();
        ASSERT_EQ(waves.size(), 1u) << levelNo;
        EXPECT_EQ(waves[0]->difficulty, difficulty) << levelNo;
    }
}

TEST_F(LevelManagerTest, WaveTableGivesTheWavesOfEachLevelAndNoneOutsideTheLevels) {
    // The count does not simply grow with the level: 19 has 10 waves and 24 has 9. Level 49 is the
    // last, so 50 and above give no waves, and neither does -1.
    const std::pair<int, int> table[] = {{0, 3},   {1, 4},   {2, 3},  {4, 5},   {8, 7},   {9, 9},
                                         {14, 8},  {19, 10}, {24, 9}, {29, 11}, {34, 10}, {39, 12},
                                         {44, 11}, {49, 13}, {50, 0}, {57, 0},  {99, 0},  {-1, 0}};
    for (auto [levelNo, waves] : table) EXPECT_EQ(LevelManager::GetNoOfWaves(levelNo), waves) << levelNo;
}

// A stored level number past the last one is read as the last level, never as no level.
TEST_F(LevelManagerTest, AStoredLevelPastTheLastPlaysTheLastLevel) {
    kit.levelNo = 54;
    kit.start();
    kit.step();
    EXPECT_EQ(PlayerPreference::levelNo(), 49);
    EXPECT_EQ(lm().noOfWaves, LevelManager::GetNoOfWaves(49));
    // This is the message for a number outside the levels. Its absence shows that 54 was brought
    // down to 49 before the waves were looked up.
    EXPECT_EQ(log.count("Level number 54 is outside the levels 0 to 49; no waves are run."), 0);
}

TEST_F(LevelManagerTest, OfferPanelComesAfterEveryThirdLevelWonOrLost) {
    struct Case {
        int levelNo;
        bool won;
        bool offer;
    };
    // Stored numbers count from zero, so the offer belongs to 2, 5 and 8, where the number plus
    // one divides by three. Level 2 appears both won and lost because the outcome must make no
    // difference.
    const Case cases[] = {{1, true, false}, {2, true, true}, {2, false, true}, {3, false, false},
                          {5, false, true}, {8, true, true}, {9, true, false}};
    for (const Case& c : cases) {
        engine::LogCapture quiet;
        LevelKit run;
        run.levelNo = c.levelNo;
        run.start();
        run.step();
        // Ends the level directly after one frame. The offer depends on the level number and not
        // on how much of the level was played, so no waves are needed.
        run.level().LevelWin_Failed(c.won);
        EXPECT_TRUE(run.hud.winlosePanel->activeSelf());
        EXPECT_EQ(run.hud.offerPanel->activeSelf(), c.offer) << c.levelNo << (c.won ? " won" : " lost");
        EXPECT_EQ(run.sounds().offerPanel->isPlaying(), c.offer) << c.levelNo;
        EXPECT_EQ(run.gm->levelWin, c.won);
        // A loss clears the reward that the level was holding, so the result screen has nothing to
        // show or to double.
        if (!c.won) {
            EXPECT_EQ(run.level().levelRewardsCoins, 0);
            EXPECT_EQ(run.level().levelRewardsGems, 0);
        }
        run.step();
        EXPECT_FALSE(run.drone());
    }
}

TEST_F(LevelManagerTest, TheRewardIsPaidOnlyOnAFirstWin) {
    struct Case {
        int levelNo;
        int levelCleared;
        int rewardOnScreen;  // what the level manager holds when the level is won
        int paid;
    };
    // What decides is the level number against the stored count of cleared levels: 3 against 3 is
    // a first win, 3 against 5 is a replay.
    const Case cases[] = {
        {3, 3, 800, 800},  // the highest unlocked level
        {3, 5, 700, 0},    // a replay pays nothing, whatever the reward says
        {0, 0, 500, 500},
    };
    for (const Case& c : cases) {
        engine::LogCapture quiet;
        LevelKit run;
        run.levelNo = c.levelNo;
        // Has to be stored before start(), because the level already uses it when it works out its
        // reward.
        run.prefs().setInt(nebula::keys::kLevelCleared.name, c.levelCleared);
        run.start();
        run.step();
        const int coins = PlayerPreference::Coin();
        // Set after the first step so that the level's own reward does not replace it. The replay
        // row gets 700 on purpose: paying nothing must follow from the level being cleared
        // already, not from a reward of zero.
        run.level().levelRewardsCoins = c.rewardOnScreen;
        run.level().LevelWin_Failed(true);
        EXPECT_EQ(PlayerPreference::Coin(), coins + c.paid) << c.levelNo << "/" << c.levelCleared;
    }
}

// A first win near the largest balance stops there instead of wrapping to a debt.
TEST_F(LevelManagerTest, AFirstWinStopsTheBalancesAtTheLargestValue) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        int coins, gems, coinsAfter, gemsAfter;
    };
    // In the second row 100 more coins would fit and 800 are due, so the plain sum would overflow
    // an int. The third row is far from the limit and shows that ordinary sums are untouched: 100
    // + 800 and 10 + 3.
    const Case cases[] = {
        {kMax, kMax, kMax, kMax},
        {kMax - 100, kMax - 1, kMax, kMax},
        {100, 10, 100 + 800, 10 + 3},
    };
    for (const Case& c : cases) {
        engine::LogCapture quiet;
        LevelKit run;
        run.levelNo = 4;
        run.start();
        run.step();
        // Given an argument, these calls set the balance. They come after the start and just
        // before the win, so the payment is the next thing that changes them.
        PlayerPreference::Coin(c.coins);
        PlayerPreference::Gem(c.gems);
        run.level().levelRewardsCoins = 800;
        run.level().levelRewardsGems = 3;
        run.level().LevelWin_Failed(true);
        EXPECT_EQ(PlayerPreference::Coin(), c.coinsAfter) << c.coins;
        EXPECT_EQ(PlayerPreference::Gem(), c.gemsAfter) << c.gems;
    }
}

TEST_F(LevelManagerTest, ADoubledRewardPaysTheSecondHalfOnceAndShowsTheTotal) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* what;
        int levelNo;
        int levelCleared;
        bool won;
        int coinsAtVideo;  // the balance when the video ends; -1 keeps what the win left
        const char* shownCoins;
        const char* shownGems;
        int coinsAfter;  // -1: the balance at the video plus the stated amount below
        int videoPaysCoins;
        int videoPaysGems;
    };
    // Level 4 gives 900 coins and 3 gems, so the doubled labels read 1800 and 6. In the last row
    // the labels still show the full total although only 100 coins fit in the balance.
    const Case cases[] = {
        {"a first win of level 5", 4, 0, true, -1, "1800", "6", -1, 900, 3},
        {"a replay pays nothing to double", 3, 5, true, -1, "0", "0", -1, 0, 0},
        {"a loss has nothing to double", 4, 0, false, -1, "0", "0", -1, 0, 0},
        {"the balance stops at its largest value", 4, 0, true, kMax - 100, "1800", "6", kMax, 900, 3},
    };
    for (const Case& c : cases) {
        engine::LogCapture quiet;
        LevelKit run;
        run.levelNo = c.levelNo;
        run.prefs().setInt(nebula::keys::kLevelCleared.name, c.levelCleared);
        run.start();
        run.step();
        auto& level = run.level();
        level.On2XReward();  // before the end: nothing to double yet
        // Still the single reward, so the early call neither doubled it nor used up the one
        // doubling. A replay holds 0 from the start.
        EXPECT_EQ(level.levelRewardsCoins, c.levelCleared > c.levelNo ? 0 : 900) << c.what;
        level.LevelWin_Failed(c.won);
        run.step();  // the result screen builds itself
        if (c.coinsAtVideo >= 0) PlayerPreference::Coin(c.coinsAtVideo);
        // Read after the win has paid its first half, so the checks below measure only what the
        // video adds.
        const int coins = PlayerPreference::Coin();
        const int gems = PlayerPreference::Gem();

        level.On2XReward();
        EXPECT_EQ(run.hud.results->coinText->text, c.shownCoins) << c.what;
        EXPECT_EQ(run.hud.results->gemText->text, c.shownGems) << c.what;
        // A row with -1 expects the balance just read plus the video's share. The last row names
        // its end value instead: 100 below the largest int plus 900 stops at the largest int.
        const int coinsAfter = c.coinsAfter >= 0 ? c.coinsAfter : coins + c.videoPaysCoins;
        EXPECT_EQ(PlayerPreference::Coin(), coinsAfter) << c.what;
        EXPECT_EQ(PlayerPreference::Gem(), gems + c.videoPaysGems) << c.what;

        // A second report (the video's completion heard twice) pays nothing more.
        run.hud.results->coinText->text = "?";
        level.On2XReward();
        EXPECT_EQ(run.hud.results->coinText->text, c.shownCoins) << c.what;
        EXPECT_EQ(PlayerPreference::Coin(), coinsAfter) << c.what;
        EXPECT_EQ(PlayerPreference::Gem(), gems + c.videoPaysGems) << c.what;
    }
}

TEST_F(LevelManagerTest, TheLevelEndsOnceEvenWhenTheEndIsAskedTwice) {
    kit.levelNo = 1;
    kit.start();
    kit.runToFrame(frameAfterStart(4));
    const int coins = PlayerPreference::Coin();
    lm().OnLevelComplete();
    lm().OnLevelComplete();  // a second boss report, say
    // A hit that reaches the drone in the frame the level was won offers no revive.
    kit.drone()->getComponent<nebula::Player>()->GetDamage(1);
    EXPECT_FALSE(kit.hud.revivePanel->activeSelf());
    // The end takes 300 frames from the first request, and 20 more leave time for a second ending
    // to show itself if the repeated request had started one.
    kit.runToFrame(kit.frame() + 320);
    EXPECT_TRUE(kit.hud.winlosePanel->activeSelf());
    EXPECT_EQ(PlayerPreference::Coin(), coins + 600);
    lm().LevelWin_Failed(false);  // too late: the win stands
    EXPECT_TRUE(kit.gm->levelWin);
    EXPECT_EQ(lm().levelRewardsCoins, 600);
}

TEST_F(LevelManagerTest, OneReviveIsOfferedThenTheNextLossEndsTheLevelWithTheFailureSound) {
    kit.levelNo = 1;
    kit.start();
    kit.runToFrame(frameAfterStart(4));
    // A value the weapon does not start with, so that finding it on the new drone proves it was
    // carried over. The level manager keeps it when the drone is hit and hands it to the
    // replacement.
    guns()->weaponPower = 4;
    kit.drone()->getComponent<nebula::Player>()->GetDamage(1);
    EXPECT_TRUE(kit.hud.revivePanel->activeSelf());
    EXPECT_TRUE(kit.sounds().revivePanel->isPlaying());
    // No revive is left once the offer has been made, which is why the second loss further down
    // goes straight to the result screen.
    EXPECT_EQ(lm().reviveCount, 0);
    EXPECT_EQ(lm().weaponPower, 4);
    EXPECT_FALSE(kit.hud.timeCounter->activeSelf());
    kit.step();
    EXPECT_FALSE(kit.drone());

    // The revive screen pays and brings the drone back.
    kit.hud.revivePanel->setActive(false);
    lm().RespawnDrone();
    ASSERT_TRUE(kit.drone());
    // The level manager's own reference must point at the new drone, because the shield check that
    // follows goes through it.
    EXPECT_TRUE(lm().player);
    EXPECT_TRUE(kit.hud.timeCounter->activeSelf());
    EXPECT_TRUE(lm().isShield);
    EXPECT_TRUE(lm().player->shieldObject->activeSelf());
    EXPECT_EQ(guns()->weaponPower, 4);
    const long long revived = kit.frame();
    // The revived drone is on screen at once but its weapon stays off for 180 frames, 3 s.
    kit.runToFrame(revived + 179);
    EXPECT_FALSE(guns()->enabled());
    kit.step();
    EXPECT_TRUE(guns()->enabled());
    kit.drone()->getComponent<nebula::Player>()->GetDamage(1);  // shielded: nothing happens
    EXPECT_TRUE(kit.drone());
    EXPECT_FALSE(kit.drone()->destroyRequested());

    // The shield began with the revive and lasts 600 frames; one more frame makes sure it is down
    // before the drone is hit again.
    kit.runToFrame(revived + 601);  // the 10 s shield is down
    EXPECT_FALSE(lm().isShield);
    kit.drone()->getComponent<nebula::Player>()->GetDamage(1);
    EXPECT_FALSE(kit.hud.revivePanel->activeSelf());
    EXPECT_TRUE(kit.hud.winlosePanel->activeSelf());
    EXPECT_TRUE(kit.sounds().levelFailed->isPlaying());
    EXPECT_FALSE(kit.gm->levelWin);
    EXPECT_EQ(lm().levelRewardsCoins, 0);
}

TEST_F(LevelManagerTest, DeclinedReviveLosesWithoutTheFailureSound) {
    kit.levelNo = 1;
    kit.start();
    kit.runToFrame(frameAfterStart(4));
    kit.drone()->getComponent<nebula::Player>()->GetDamage(1);
    // The hit opened the offer, and declining it loses the level at once. The failure sound
    // belongs to a loss without an offer, as in the test before this one.
    lm().ReviveCancelled();
    EXPECT_TRUE(kit.hud.winlosePanel->activeSelf());
    EXPECT_FALSE(kit.sounds().levelFailed->isPlaying());
    EXPECT_EQ(lm().levelRewardsCoins, 0);
}

TEST_F(LevelManagerTest, PausingStopsTheScheduleAndPausingAgainResumesIt) {
    kit.levelNo = 1;
    kit.start();
    kit.runToFrame(frameAfterStart(4));
    lm().Pause();
    EXPECT_TRUE(lm().isPaused);
    EXPECT_EQ(kit.rt.timeScale(), 0.0f);
    // Frames go on counting while the time scale is 0, but the schedule does not move. These 60
    // frames therefore push the first wave from 5.5 s to 60 frames later.
    kit.step(60);
    lm().Pause();
    EXPECT_FALSE(lm().isPaused);
    EXPECT_EQ(kit.rt.timeScale(), 1.0f);
    kit.runToFrame(frameAfterStart(5.5) + 59);
    EXPECT_TRUE(ordinaryWaves().empty());  // the first wave is a second late
    kit.step();
    EXPECT_EQ(ordinaryWaves().size(), 1u);
}

TEST_F(LevelManagerTest, BulletPipsLightByThePowerTable) {
    // The lit pips do not follow the power evenly: 3 lights 3, 4 lights 5 and 6 lights 8. Powers
    // outside 0 to 9 come back unchanged, as 10 and -2 show.
    const std::pair<int, int> table[] = {{0, 0}, {1, 1}, {2, 2},  {3, 3},  {4, 5},   {5, 6},
                                         {6, 8}, {7, 9}, {8, 10}, {9, 11}, {10, 10}, {-2, -2}};
    for (auto [power, lit] : table) EXPECT_EQ(LevelManager::LitPipsFor(power), lit) << power;

    kit.start();
    kit.step();
    const auto white = *engine::Color::fromHtml("#FFFFFF");
    const auto grey = *engine::Color::fromHtml("#727272");
    // The order goes down, up and down again, giving 8, 3, 11 and 0 lit pips. Each update must
    // therefore grey out pips left white by the one before as well as light new ones.
    for (int power : {6, 3, 9, 0}) {
        lm().UpdateBulletCountUI(power);
        const int lit = LevelManager::LitPipsFor(power);
        for (int k = 0; k < kit.hud.bulletCount->childCount(); ++k) {
            const auto& colour = kit.hud.bulletCount->child(k)->getComponent<engine::Image>()->color;
            EXPECT_EQ(colour, k < lit ? white : grey) << "power " << power << " pip " << k;
        }
    }
}

TEST_F(LevelManagerTest, ScoreLabelShowsTheScore) {
    kit.start();
    lm().UpdateScoreUI(35);
    EXPECT_EQ(kit.hud.score->text, "35");
}

// Any stored number but 0 is on, as the pause screen shows it.
TEST_F(LevelManagerTest, VibrationFollowsTheSetting) {
    kit.start();
    auto& vibrator = engine::Vibrator::of(kit.rt);
    for (auto [setting, buzzes] : {std::pair{1, 1}, std::pair{0, 0}, std::pair{5, 1}, std::pair{-1, 1}}) {
        kit.prefs().setInt(nebula::keys::kVibration.name, setting);
        // The vibrator keeps one running count for the whole loop, so each setting is judged by
        // the difference.
        const int before = vibrator.count();
        lm().Vibration();
        EXPECT_EQ(vibrator.count() - before, buzzes) << setting;
    }
    EXPECT_GE(log.count("Vibrate"), 1);
}

TEST_F(LevelManagerTest, AnUpgradedDroneGetsLongerShieldAndDoubleBullets) {
    // Two upgrades add two seconds to the shield and to the double bullets, while the
    // electrocution stays at 5 s.
    for (auto [upgrade, shield, doubled] : {std::tuple{0, 10, 5}, std::tuple{2, 12, 7}}) {
        engine::LogCapture quiet;
        LevelKit run;
        run.droneNo = 1;
        // The upgrade is stored per drone, so the key's index has to match the drone number chosen
        // above.
        run.prefs().setInt(nebula::keys::at(nebula::keys::kDroneLevelRow, 1), upgrade);
        run.start();
        EXPECT_EQ(run.level().timeForShield, shield) << upgrade;
        EXPECT_EQ(run.level().timeForDoubleBullets, doubled) << upgrade;
        EXPECT_EQ(run.level().timeForElectricution, 5) << upgrade;
    }
}

TEST_F(LevelManagerTest, PermanentStoreItemsApplyToTheDroneAtTheStart) {
    struct Case {
        std::vector<int> items;
        int power;
        bool doubled;
        bool shield;
    };
    // Items 0 to 3 set the power to 3, 4, 5 and 6. They replace one another instead of adding up,
    // so items 0 and 2 together give 5.
    const Case cases[] = {
        {{0}, 3, false, false}, {{1}, 4, false, false},
        {{3}, 6, false, false}, {{0, 2}, 5, false, false},  // the last that applies wins
        {{4}, 2, true, false},                              // double bullets from power 1
        {{5}, 1, false, true},
    };
    for (const Case& c : cases) {
        engine::LogCapture quiet;
        LevelKit run;
        for (int item : c.items) run.prefs().setInt(nebula::keys::at(nebula::keys::kAdsWatchedForPowersRow, item), 1);
        run.start();
        run.step();
        ASSERT_TRUE(run.level().playerShooting);
        EXPECT_EQ(run.level().playerShooting->weaponPower, c.power) << c.items[0];
        EXPECT_EQ(run.level().isDoubleBullets, c.doubled) << c.items[0];
        EXPECT_EQ(run.level().isShield, c.shield) << c.items[0];
    }
}

TEST_F(LevelManagerTest, MissingSceneDataLeavesTheLevelRunningWithoutADrone) {
    struct Case {
        const char* what;
        int droneTemplates;
        int droneNo;
        bool handOver;
        const char* error;
    };
    // Three separate ways to end up without a drone, each with its own message. The message must
    // be logged exactly once, so it must not come from code that runs every frame.
    const Case cases[] = {
        {"no templates", 0, 0, true, "Drone templates are not assigned; the level runs without a drone."},
        {"number past the templates", 2, 5, true,
         "Drone number 5 has no drone template; the level runs without a drone."},
        {"no handed-over drone", 2, 0, false, "No selected drone data; the level runs without a drone."},
    };
    for (const Case& c : cases) {
        engine::LogCapture capture;
        LevelKit run;
        run.droneTemplates = c.droneTemplates;
        run.droneNo = c.droneNo;
        run.handOverDrone = c.handOver;
        run.start();
        run.runToFrame(frameAfterStart(5.5));
        EXPECT_FALSE(run.drone()) << c.what;
        EXPECT_EQ(capture.count(c.error), 1) << c.what;
        EXPECT_EQ(run.liveWaves().size(), 1u) << c.what;  // the waves come all the same
        run.level().DoubleTheBullets();                   // no weapon: the flag only
        EXPECT_TRUE(run.level().isDoubleBullets);
        run.level().PerformPattyPower();
        run.level().ElectricutuionPowerup();  // no drone to arc from: the flag only
        // One second is long enough for two rounds of arcs, which come every half second, so the
        // rounds themselves must cope with there being no drone.
        run.runToFrame(run.frame() + 60);
        EXPECT_TRUE(run.level().isElectricutuion);
        run.level().OnLevelComplete();
        // The win still takes its 300 frames although there is no drone to take off.
        run.runToFrame(run.frame() + 301);
        EXPECT_TRUE(run.hud.winlosePanel->activeSelf()) << c.what;
    }
}

TEST_F(LevelManagerTest, WithoutAGameManagerTheLevelLogsAndRunsNoWaves) {
    kit.withGameManager = false;
    kit.start();
    // Past the 5.5 s at which a first wave would have come, so the empty scene means that no waves
    // are run and not that the test looked too soon.
    kit.runToFrame(frameAfterStart(6));
    EXPECT_FALSE(kit.drone());
    EXPECT_TRUE(log.contains("No game manager; the level runs without a drone."));
    EXPECT_TRUE(log.contains("No wave templates are assigned; no waves are run."));
    EXPECT_TRUE(kit.liveWaves().empty());
}

TEST_F(LevelManagerTest, EachNewShieldRunsItsFullTimeFromWhenItCame) {
    struct Case {
        const char* what;
        std::vector<int> framesAfterFirst;  // when each shield comes
        int endsAfterFirst;                 // frame the shield goes down, from the first
    };
    // The end is 600 frames after the last shield, whatever came before: 300 + 600 is 900, 599 +
    // 600 is 1199 and 240 + 600 is 840. Times are not added up, and the end of an earlier shield
    // must not switch off a later one.
    const Case cases[] = {
        {"one shield", {0}, 600},
        {"a second 5 s later", {0, 300}, 900},
        {"a second a moment before the first ends", {0, 599}, 1199},
        {"three in a row", {0, 120, 240}, 840},
    };
    for (const Case& c : cases) {
        engine::LogCapture quiet;
        LevelKit run;  // 10 s shields
        run.start();
        run.runToFrame(frameAfterStart(4));
        const long long first = run.frame();
        for (int at : c.framesAfterFirst) {
            run.runToFrame(first + at);
            run.level().ShieldPowerup();
            EXPECT_TRUE(run.level().player->shieldObject->activeSelf()) << c.what;
        }
        // On this frame the earlier shields' ends have already passed in the later rows, so a
        // shield still up shows that those ends were ignored.
        run.runToFrame(first + c.endsAfterFirst - 1);
        EXPECT_TRUE(run.level().isShield) << c.what;
        run.step();
        EXPECT_FALSE(run.level().isShield) << c.what;
        EXPECT_FALSE(run.level().player->shieldObject->activeSelf()) << c.what;
        EXPECT_EQ(quiet.count("ShieldPowerup"), static_cast<int>(c.framesAfterFirst.size())) << c.what;
    }
}

TEST_F(LevelManagerTest, ElectrocutionArcsHitTheThreeNearestEnemiesInReachEveryHalfSecond) {
    kit.start();
    kit.runToFrame(frameAfterStart(4));
    const engine::Vec3 at = kit.drone()->transform().position();
    std::vector<engine::Ref<nebula::Enemy>> enemies;
    // The distances are out of order so that taking the first three enemies created would hit the
    // wrong ones. The health list below keeps this order: 3, 1, 4, 2 and 6 units away.
    for (float d : {3.0f, 1.0f, 4.0f, 2.0f, 6.0f}) {
        auto& o = kit.rt.createObject("Target");
        o.tag = "Enemy";
        o.transform().setPosition(at + engine::Vec3{0, d, 0});
        o.addComponent<engine::SpriteRenderer>();
        auto& e = o.addComponent<nebula::Enemy>();
        e.Projectiles = {kit.bullet};
        // Far more than the arcs can take away, so no enemy dies and the three nearest stay the
        // same throughout.
        e.health = 100;
        enemies.push_back(&e);
    }
    auto health = [&] {
        std::vector<int> h;
        for (auto& e : enemies) h.push_back(e->health);
        return h;
    };
    lm().electricBuzzClip = leveltest::kitClip("buzz");
    const long long on = kit.frame();
    lm().ElectricutuionPowerup();
    EXPECT_TRUE(lm().isElectricutuion);
    // The first round comes half a second after the power starts, not at once, so frame 29 must
    // show no damage and frame 30 the first.
    kit.runToFrame(on + 29);
    EXPECT_EQ(health(), (std::vector<int>{100, 100, 100, 100, 100}));
    kit.step();
    EXPECT_EQ(health(), (std::vector<int>{99, 99, 100, 99, 100}));  // 1, 2 and 3 away; not 4, not 6
    EXPECT_EQ(objectsNamed("KitSpark(Clone)"), 3);
    EXPECT_TRUE(kit.hud.bossAudio->isPlaying());
    kit.runToFrame(on + 60);
    EXPECT_EQ(health(), (std::vector<int>{98, 98, 100, 98, 100}));

    kit.runToFrame(on + 301);
    EXPECT_FALSE(lm().isElectricutuion);
    // Taken once the 5 s are over and compared about a hundred frames later, long enough for three
    // more rounds if the arcs had not stopped.
    const auto after = health();
    kit.runToFrame(on + 400);
    EXPECT_EQ(health(), after);
    // This is the enemy 1 unit away, hit in each round. One round every 30 frames over 300 frames
    // makes at most ten hits of 1.
    EXPECT_GE(after[1], 90);
}

TEST_F(LevelManagerTest, AStockOfOneThrowsOneGrenadeThenHidesItsButton) {
    kit.start();
    kit.runToFrame(frameAfterStart(4));
    lm().PattyPowerUp();
    EXPECT_EQ(lm().PattyBurgersValues[0], 1);
    EXPECT_TRUE(kit.hud.stockButtons[0]->activeSelf());
    EXPECT_TRUE(kit.hud.stockButtonParents[0]->activeSelf());
    EXPECT_TRUE(kit.hud.stockTextParents[0]->activeSelf());
    EXPECT_EQ(kit.hud.stockTexts[0]->text, "1");

    lm().PerformPattyPower();
    EXPECT_EQ(objectsNamed("KitGrenade0(Clone)"), 1);
    const engine::SceneObject* grenade = kit.rt.find("KitGrenade0(Clone)");
    // Compared before any step, so the grenade has had no time to leave the central gun.
    EXPECT_EQ(grenade->transform().position(), guns()->guns.centralGun->transform().position());
    EXPECT_EQ(lm().PattyBurgersValues[0], 0);
    EXPECT_EQ(kit.hud.stockTexts[0]->text, "0");
    EXPECT_FALSE(kit.hud.stockButtons[0]->activeSelf());
    EXPECT_FALSE(kit.hud.stockButtonParents[0]->activeSelf());
    EXPECT_FALSE(kit.hud.stockTextParents[0]->activeSelf());

    lm().PerformPattyPower();  // nothing left: nothing thrown
    EXPECT_EQ(objectsNamed("KitGrenade0(Clone)"), 1);
}

TEST_F(LevelManagerTest, ACarriedStockStartsTheRunWithOneMoreAndIsNotSpent) {
    kit.prefs().setInt(nebula::keys::kMayyoPower.name, 2);
    kit.start();
    // A stored 2 starts the run with 3. A kind with nothing stored stays at 0 and keeps its button
    // hidden, so the extra one comes only on top of a carried stock.
    EXPECT_EQ(lm().PattyBurgersValues[1], 3);
    EXPECT_EQ(lm().PattyBurgersValues[0], 0);
    EXPECT_TRUE(kit.hud.stockButtons[1]->activeSelf());
    EXPECT_FALSE(kit.hud.stockButtons[0]->activeSelf());
    EXPECT_EQ(kit.hud.stockTexts[1]->text, "3");
    kit.runToFrame(frameAfterStart(4));
    lm().PerformMayyoPower();
    lm().PerformMayyoPower();
    EXPECT_EQ(lm().PattyBurgersValues[1], 1);
    // Two were thrown and the run's own count fell to 1, yet the stored number is still 2.
    // Throwing spends the run's copy.
    EXPECT_EQ(kit.prefs().getInt(nebula::keys::kMayyoPower.name, 0), 2);
}

TEST_F(LevelManagerTest, ATutorialDroneRevivedLateStillStartsFiring) {
    kit.levelNo = 0;
    kit.tutorialDone = false;
    kit.start();
    // By now the first drone has arrived and is firing. The revive therefore happens after the
    // opening is over, and the second drone's weapon has to be switched on by its own arrival.
    kit.runToFrame(frameAfterStart(10));
    ASSERT_TRUE(kit.drone());
    ASSERT_TRUE(guns()->enabled());
    kit.drone()->getComponent<nebula::Player>()->GetDamage(1);
    kit.step();
    ASSERT_FALSE(kit.drone());
    kit.hud.revivePanel->setActive(false);
    lm().RespawnDrone();  // the tutorial brings the new drone 8 s later
    const long long revived = kit.frame();
    // The drone arrives 480 frames after the revive, and two more frames let it appear and start
    // firing.
    kit.runToFrame(revived + 8 * 60 + 2);
    ASSERT_TRUE(kit.drone());
    EXPECT_TRUE(guns()->enabled());
}

TEST_F(LevelManagerTest, ABoughtPowerSurvivesADoubleBulletsBoost) {
    kit.prefs().setInt(nebula::keys::at(nebula::keys::kAdsWatchedForPowersRow, 2), 1);  // power 5, for good
    kit.start();
    kit.step();
    kit.gm->isDoubleBullets = true;  // chosen in the briefing for the next run
    // Starting the same kit again begins a second run. The bought power is read from the
    // preferences once more, and the boost comes from the flag set on the game manager.
    kit.start();
    kit.step();
    ASSERT_TRUE(lm().playerShooting);
    // Twice 5 would be 10, one above the highest power.
    EXPECT_EQ(lm().playerShooting->weaponPower, 9) << "the boost doubles the bought power, up to 9";
    // Seven seconds outlast the 5 s boost. The weapon must then fall back to the bought 5, neither
    // to the starting power of 1 nor stay at 9.
    kit.runToFrame(kit.frame() + 60 * 7);  // the boost is over
    EXPECT_FALSE(lm().playerShooting->DoubleBulletsRunning());
    EXPECT_EQ(lm().playerShooting->weaponPower, 5);
}

TEST_F(LevelManagerTest, TutorialRunBringsTheDroneLateShowsItsBannerAndEndsIntoAnOrdinaryRun) {
    kit.levelNo = 0;
    kit.tutorialDone = false;
    kit.start();
    kit.step();
    lm().ShieldPowerup();  // no drone yet: the flag and its end only
    EXPECT_TRUE(lm().isShield);
    EXPECT_TRUE(log.contains("No drone to show the shield on."));
    lm().PattyPowerUp();
    lm().PerformPattyPower();
    // With no drone to throw from, the grenade is not used up and the stock stays at 1.
    EXPECT_EQ(lm().PattyBurgersValues[0], 1);
    EXPECT_TRUE(log.contains("No drone to throw the Patty from."));

    kit.runToFrame(frameAfterStart(3));
    EXPECT_TRUE(kit.hud.tutorialPanel->activeSelf());
    kit.runToFrame(frameAfterStart(8) - 1);
    EXPECT_FALSE(kit.drone());
    kit.runToFrame(frameAfterStart(8) + 1);
    ASSERT_TRUE(kit.drone());
    EXPECT_FALSE(kit.hud.tutorialPanel->activeSelf());
    EXPECT_TRUE(guns()->enabled());
    // The drone exists in the scene while the level manager's references are empty. Code that runs
    // during the tutorial cannot count on them.
    EXPECT_FALSE(lm().player);  // the tutorial keeps no references
    EXPECT_FALSE(lm().playerShooting);

    kit.runToFrame(frameAfterStart(12) + 1);
    EXPECT_FALSE(lm().isShield);  // its 10 s are over
    EXPECT_TRUE(kit.hud.wavePanel->activeSelf());
    // The tutorial uses the same wave panel but shows its own banner in place of the wave counter.
    EXPECT_FALSE(kit.hud.waveCounter->activeSelf());
    EXPECT_TRUE(kit.hud.tutorialBanner->activeSelf());
    // Unlike in an ordinary level, the banner does not close when the wave comes: the wave is
    // there at 16.5 s and the panel stays up until 17.3 s.
    kit.runToFrame(frameAfterStart(16.5) + 2);
    EXPECT_EQ(kit.liveWaves().size(), 1u);
    EXPECT_TRUE(kit.hud.wavePanel->activeSelf());
    kit.runToFrame(frameAfterStart(17.3) + 2);
    EXPECT_FALSE(kit.hud.wavePanel->activeSelf());
    lm().SpawnTutorialEnemyWave();  // the tutorial panel's binding
    EXPECT_EQ(objectsNamed("KitTutorialWave(Clone)"), 1);

    lm().EndTutorial();
    // Stored as done, which is what makes the run that follows an ordinary one although the level
    // number is still 0.
    EXPECT_EQ(kit.prefs().getInt(nebula::keys::kTutorialLevel.name, 0), 1);
    kit.step();
    ASSERT_TRUE(LevelManager::instance);
    // The drone is there one frame after the tutorial ended, not 8 s later, and the tutorial's
    // wave has gone with the old run.
    ASSERT_TRUE(kit.drone());
    EXPECT_TRUE(lm().player);  // an ordinary run now
    EXPECT_TRUE(kit.liveWaves().empty());
}

}  // namespace
