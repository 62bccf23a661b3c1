#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Text.h"

using nebula::DronesData;
using nebula::GameManager;
using nebula::LevelManager;
using nebula::PlayerPreference;

namespace {

// Stands in for the level flow: records the boosts it is asked for, runs no level.
class RecordingLevelManager : public LevelManager {
public:
    RecordingLevelManager() = default;
    // Never copied: keeps the level flow's own copy (and what it refers to) out of this test.
    RecordingLevelManager(const RecordingLevelManager&) = delete;

    std::vector<std::string>* journal = nullptr;
    void onCreate() override {}
    void onEnable() override {}
    void onStart() override {}
    void DoubleTheBullets() override { journal->push_back("DoubleTheBullets"); }
    void ShieldPowerup() override { journal->push_back("ShieldPowerup"); }
    void ElectricutuionPowerup() override { journal->push_back("ElectricutuionPowerup"); }
};

engine::AudioSource& addMusic(engine::SceneObject& o, const engine::AudioClipPtr& clip) {
    auto& source = o.addComponent<engine::AudioSource>();
    source.clip = clip;
    source.loop = true;
    source.playOnAwake = false;
    return source;
}

// The menu scene (1) holds the game manager and four hangar entries; the gameplay scene
// (2) holds a level flow whose scene data starts the rewards at 50 coins and 2 gems.
class GameManagerTest : public ::testing::Test {
protected:
    static constexpr int kStartCoins = 50;
    static constexpr int kStartGems = 2;

    void SetUp() override {
        PlayerPreference::ResetForTests();
        clip = engine::AudioClip::fromPcm("silence", std::vector<float>(800, 0.0f), 8000);
        rt.registerScene(1, "MainMenu", [this](engine::Runtime& r) { buildMenu(r); });
        rt.registerScene(2, "Gameplay", [this](engine::Runtime& r) { buildGameplay(r); });
    }
    void TearDown() override { PlayerPreference::ResetForTests(); }

    void buildMenu(engine::Runtime& r) {
        auto& root = r.createObject("GameManager");
        auto& audio = r.createObject("Audio", &root);
        auto& sounds = root.addComponent<nebula::AudioManager>();
        sounds.mainMenu_BGM = &addMusic(audio, clip);
        sounds.gamePlay_BGM = &addMusic(audio, clip);
        auto& gm = root.addComponent<GameManager>();
        gm.audioManager = &sounds;
        for (int i = 0; i < 4; ++i) {
            auto& entry = r.createObject("Drone" + std::to_string(i));
            auto& price = r.createObject("Price", &entry);
            auto& label = price.addComponent<engine::Text>();
            label.text = std::to_string(1000 * i);
            auto& data = entry.addComponent<DronesData>();
            data.droneNo = i;
            data.priceText = &label;
        }
    }

    void buildGameplay(engine::Runtime& r) {
        auto& holder = r.createObject("LevelManager");
        holder.setActive(false);  // no hooks of the real level flow run here
        auto& lm = holder.addComponent<RecordingLevelManager>();
        lm.journal = &journal;
        lm.levelRewardsCoins = kStartCoins;
        lm.levelRewardsGems = kStartGems;
        LevelManager::instance = &lm;
    }

    DronesData* hangarEntry(int droneNo) {
        engine::SceneObject* o = rt.find("Drone" + std::to_string(droneNo));
        return o ? o->getComponent<DronesData>() : nullptr;
    }
    GameManager& manager() { return *GameManager::instance; }
    LevelManager& level() { return *LevelManager::instance; }

    engine::Runtime rt;
    engine::LogCapture log;
    engine::AudioClipPtr clip;
    std::vector<std::string> journal;
};

TEST_F(GameManagerTest, CreationKeepsTheObjectAcrossLoadsAndLoadsTheProgress) {
    rt.prefs().setInt("purchasedDronesNo_3", 1);
    rt.loadScene(1);
    ASSERT_TRUE(GameManager::instance);
    EXPECT_EQ(PlayerPreference::purchasedDrones[0], 1);
    EXPECT_EQ(PlayerPreference::purchasedDrones[3], 1);
    EXPECT_EQ(PlayerPreference::powerUps[0], 3);

    GameManager* first = GameManager::instance.get();
    rt.loadScene(2);
    EXPECT_TRUE(GameManager::instance.refersTo(first));
    EXPECT_TRUE(manager().audioManager);  // the audio holder travels with it
    EXPECT_EQ(hangarEntry(0), nullptr);   // the menu itself is gone
}

TEST_F(GameManagerTest, MenuMusicStartsOnceAndADuplicateInAReloadedMenuRemovesItself) {
    rt.loadScene(1);
    rt.step();
    GameManager* first = GameManager::instance.get();
    auto& sounds = *first->audioManager;
    EXPECT_TRUE(sounds.mainMenu_BGM->isPlaying());
    EXPECT_FALSE(sounds.gamePlay_BGM->isPlaying());

    first->MainMenuBGMPlay(false);  // the menu's play stops it before the level loads
    EXPECT_FALSE(sounds.mainMenu_BGM->isPlaying());
    rt.loadScene(2);
    rt.step();
    rt.loadScene(1);
    rt.step();

    EXPECT_TRUE(GameManager::instance.refersTo(first));
    EXPECT_EQ(rt.findComponents<GameManager>().size(), 1u);
    EXPECT_EQ(rt.findComponents<nebula::AudioManager>().size(), 1u);
    EXPECT_FALSE(sounds.mainMenu_BGM->isPlaying());  // a return to the menu does not restart it
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(GameManagerTest, LevelRewardsAreAddedByTheTableOrClearedOnAReplay) {
    struct Case {
        int levelNo;
        int levelCleared;
        int coins;  // after the call, from the scene's 50 coins and 2 gems
        int gems;
    };
    const Case cases[] = {
        {0, 0, kStartCoins + 500, kStartGems},
        {4, 0, kStartCoins + 900, kStartGems + 3},
        {9, 3, kStartCoins + 1400, kStartGems + 5},
        {10, 10, kStartCoins + 1500, kStartGems},  // 10 still pays like the first row
        {11, 0, kStartCoins + 1500, kStartGems},
        {24, 0, kStartCoins + 2800, kStartGems + 7},
        {49, 49, kStartCoins + 5300, kStartGems + 12},
        {50, 0, kStartCoins + 5400, kStartGems},
        {51, 0, kStartCoins, kStartGems},  // beyond the table: nothing added
        {-1, 1, 0, 0},                     // below the cleared mark, like any replay
        {3, 5, 0, 0},                      // replay of a cleared level pays nothing
    };
    rt.loadScene(1);
    rt.loadScene(2);
    for (const Case& c : cases) {
        level().levelRewardsCoins = kStartCoins;
        level().levelRewardsGems = kStartGems;
        PlayerPreference::levelCleared(c.levelCleared);
        manager().GetLevelData(c.levelNo);
        EXPECT_EQ(level().levelRewardsCoins, c.coins) << "level " << c.levelNo;
        EXPECT_EQ(level().levelRewardsGems, c.gems) << "level " << c.levelNo;
    }
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(GameManagerTest, LevelStartedPlaysTheMusicTakesTheBestScoreAndPaysForLevelNo) {
    rt.loadScene(1);
    rt.step();
    PlayerPreference::bestScore[24] = 4321;
    PlayerPreference::levelNo(24);
    rt.loadScene(2);

    manager().LevelStarted();

    EXPECT_TRUE(manager().audioManager->gamePlay_BGM->isPlaying());
    EXPECT_EQ(manager().bestScoreLevel, 4321);
    EXPECT_EQ(level().levelRewardsCoins, kStartCoins + 2800);
    EXPECT_EQ(level().levelRewardsGems, kStartGems + 7);
}

TEST_F(GameManagerTest, ChosenBoostsApplyInOrderForOneRunOnly) {
    struct Case {
        bool shield, electrocution, doubleBullets;
        std::vector<std::string> applied;
    };
    const Case cases[] = {
        {true, false, true, {"DoubleTheBullets", "ShieldPowerup"}},
        {true, true, true, {"DoubleTheBullets", "ShieldPowerup", "ElectricutuionPowerup"}},
        {false, true, false, {"ElectricutuionPowerup"}},
        {false, false, false, {}},
    };
    rt.loadScene(1);
    rt.loadScene(2);
    for (const Case& c : cases) {
        journal.clear();
        manager().isShield = c.shield;
        manager().isElectricutuion = c.electrocution;
        manager().isDoubleBullets = c.doubleBullets;
        manager().LevelStarted();
        EXPECT_EQ(journal, c.applied);
        EXPECT_FALSE(manager().isShield);
        EXPECT_FALSE(manager().isElectricutuion);
        EXPECT_FALSE(manager().isDoubleBullets);

        journal.clear();
        manager().LevelStarted();  // the next run has no boost unless chosen again
        EXPECT_TRUE(journal.empty());
    }
}

TEST_F(GameManagerTest, WithoutALevelFlowLevelStartedLogsAndStillClearsTheBoosts) {
    rt.loadScene(1);
    LevelManager::instance.reset();
    manager().isShield = true;
    manager().LevelStarted();
    EXPECT_FALSE(manager().isShield);
    EXPECT_EQ(log.errorCount(), 2);  // the boosts and the reward, one line each
}

// A level number past the last is stored as the last, so the start reads a real row.
TEST_F(GameManagerTest, ALevelNumberPastTheLastStartsTheLastLevel) {
    rt.loadScene(1);
    rt.loadScene(2);
    PlayerPreference::bestScore[49] = 777;
    PlayerPreference::levelNo(60);
    manager().LevelStarted();
    EXPECT_EQ(PlayerPreference::levelNo(), 49);
    EXPECT_EQ(manager().bestScoreLevel, 777);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_TRUE(log.contains("\"levelNo\" cannot be 60, outside 0 to 49; storing 49"));
}

TEST_F(GameManagerTest, EachPlayReplacesTheHandedOverCopyAndTheLevelFliesTheNewest) {
    rt.loadScene(1);
    GameManager* gm = GameManager::instance.get();
    const int childrenBefore = gm->object().childCount();  // the audio child
    auto copies = [gm] {
        int n = 0;
        for (int i = 0; i < gm->object().childCount(); ++i)
            if (gm->object().child(i)->getComponent<DronesData>()) ++n;
        return n;
    };
    // The third visit taps play twice before the level loads.
    for (int play = 1; play <= 3; ++play) {
        if (play > 1) rt.loadScene(1);
        for (int tap = 0; tap < (play == 3 ? 2 : 1); ++tap) {
            DronesData* chosen = hangarEntry(play);
            ASSERT_NE(chosen, nullptr);
            manager().selectedDroneData = chosen;
            manager().GetSelectedDroneDataFromMainMenu();
            EXPECT_TRUE(manager().selectedDroneObject.refersTo(&chosen->object()));
        }

        rt.loadScene(2);
        EXPECT_EQ(copies(), 1) << "play " << play;
        EXPECT_EQ(gm->object().childCount(), childrenBefore + 1) << "play " << play;
        manager().GetSelectedDroneDataFromGamePlay();
        ASSERT_TRUE(manager().selectedDroneData);
        EXPECT_EQ(manager().selectedDroneData->droneNo, play);
        EXPECT_EQ(manager().selectedDroneObject->parent(), &gm->object());
        // The copy's references point into the copy, not at the dead menu entry.
        ASSERT_TRUE(manager().selectedDroneData->priceText);
        EXPECT_EQ(manager().selectedDroneData->priceText->text, std::to_string(1000 * play));
        EXPECT_EQ(manager().selectedDroneData->priceText->object().parent(), manager().selectedDroneObject.get());
    }

    // Handing over the copy the level flies (no hangar entry chosen since) keeps it as it is.
    manager().GetSelectedDroneDataFromMainMenu();
    rt.loadScene(2);
    EXPECT_EQ(copies(), 1);
    manager().GetSelectedDroneDataFromGamePlay();
    ASSERT_TRUE(manager().selectedDroneData);
    EXPECT_EQ(manager().selectedDroneData->droneNo, 3);
    EXPECT_TRUE(GameManager::instance.refersTo(gm));
    EXPECT_EQ(log.errorCount(), 0);
}

TEST(GameManagerStarsTest, ParIsTwentySecondsAWaveAndTwoMinutesForABoss) {
    const std::pair<int, int> pars[] = {{0, 60}, {1, 80}, {4, 220}, {9, 300}, {12, 100}, {49, 380}, {50, 0}, {-1, 0}};
    for (auto [levelNo, par] : pars) EXPECT_EQ(GameManager::ParSeconds(levelNo), par) << "level " << levelNo;
}

TEST(GameManagerStarsTest, AWinEarnsOneStarAndOneEachForTheDroneKeptAndThePar) {
    struct Case {
        bool won;
        bool droneLost;
        double seconds;
        int levelNo;
        int stars;
    };
    const Case cases[] = {
        {false, false, 10, 1, 0},  // a loss earns nothing, however quick
        {false, true, 500, 1, 0},
        {true, false, 79.9, 1, 3},   // par 80
        {true, false, 80.99, 1, 3},  // shown as 01:20
        {true, false, 81, 1, 2},
        {true, true, 50, 1, 2},
        {true, true, 120, 1, 1},
        {true, false, 219, 4, 3},  // a boss level's par is 220
        {true, false, 221, 4, 2},
        {true, false, 5, 60, 2},  // a level outside the table has no par to beat
        {true, false, std::numeric_limits<double>::infinity(), 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::StarsEarned(c.won, c.droneLost, c.seconds, c.levelNo), c.stars)
            << c.won << c.droneLost << " " << c.seconds << " s, level " << c.levelNo;
}

TEST_F(GameManagerTest, HandOverWithNothingChosenOrNothingCarriedLogsAndReturns) {
    rt.loadScene(1);
    manager().GetSelectedDroneDataFromMainMenu();
    EXPECT_TRUE(log.contains("Selected drone data is not assigned."));

    rt.loadScene(2);
    manager().GetSelectedDroneDataFromGamePlay();  // the only child is the audio holder
    EXPECT_FALSE(manager().selectedDroneData);
    EXPECT_TRUE(log.contains("The handed-over drone carries no drone data."));
    EXPECT_EQ(log.errorCount(), 2);
}

}  // namespace
