/*
 * Spawns waves from templates in a small gameplay scene and follows them from creation to
 * completion. On creation a wave adds itself to the stored count and picks its enemy picture, so
 * the level number and the random seed must be set before that. In later frames it spawns enemies
 * as its children and sends them along two paths to their stops. Once enough are destroyed it
 * raises GameManager's spawnNextWave and removes itself. The fixture shares the preferences, the
 * game manager and the list of recorded spawns among these steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/AudioManager.h"
#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "level/Enemy.h"
#include "level/Wave.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/SpriteRenderer.h"

using engine::SpritePtr;
using engine::Vec3;
using nebula::Enemy;
using nebula::GameManager;
using nebula::PlayerPreference;
using nebula::Wave;

namespace {

// Notes where and when each enemy appeared, and under which parent.
class SpawnProbe : public engine::Component {
public:
    // The parent pointer is kept for comparison only and does not keep the wave alive.
    struct Spawn {
        Vec3 position;
        double time;
        const engine::SceneObject* parent;
    };
    std::vector<Spawn>* spawns = nullptr;
    // Runs while the enemy is being created, so the position is the spawn point before any flight.
    // The list must therefore be assigned inside the template; without one the probe records
    // nothing.
    void onCreate() override {
        if (spawns) spawns->push_back({transform().position(), time().time, object().parent()});
    }
};

// Every call makes new sprites, so pictures from different sets are never equal as pointers.
std::vector<SpritePtr> makeSet(const std::string& prefix, int n) {
    std::vector<SpritePtr> set;
    for (int i = 0; i < n; ++i) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = prefix + std::to_string(i);
        set.push_back(s);
    }
    return set;
}

// Compares pointers, so a sprite with an equal name but from elsewhere does not count.
bool contains(const std::vector<SpritePtr>& set, const SpritePtr& s) {
    for (const auto& p : set)
        if (p == s) return true;
    return false;
}

bool near(Vec3 a, Vec3 b, float tolerance = 1e-4f) { return (a - b).length() <= tolerance; }

// A gameplay scene with the game manager's sprite sets and a wave template whose two paths
// are children of the wave, as the scene data places them.
class WaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPreference::ResetForTests();
        auto& gmObject = rt.createObject("GameManager");
        auto& sounds = gmObject.addComponent<nebula::AudioManager>();
        auto& music = gmObject.addComponent<engine::AudioSource>();
        music.playOnAwake = false;
        // 800 zero samples at 8000 per second make a tenth of a second of silence, so the game
        // manager has real music to work with.
        music.clip = engine::AudioClip::fromPcm("quiet", std::vector<float>(800, 0.0f), 8000);
        sounds.mainMenu_BGM = &music;
        auto& gm = gmObject.addComponent<GameManager>();
        gm.audioManager = &sounds;
        // The sets are handed over before any wave exists, because a wave picks its picture as
        // soon as it is created.
        gm.enemiesSet1 = set1;
        gm.enemiesSet2 = set2;
        gm.enemiesSet3 = set3;
        gm.enemiesSet4 = set4;
        gm.enemiesSet5 = set5;
        gm.bossSet = bossSet;
        PlayerPreference::writeInt(nebula::keys::kTutorialLevel, 1);
        // Made before the enemy template, whose builder reads this member. The builder also
        // captures the fixture itself for the spawn list, so enemies must not be built after the
        // fixture is gone.
        bullet = engine::makeTemplate("Bullet", [](engine::SceneObject&) {});
        enemyTemplate = engine::makeTemplate("Enemy", [this](engine::SceneObject& root) {
            root.tag = "Enemy";
            root.addComponent<engine::SpriteRenderer>();
            auto& probe = root.addComponent<SpawnProbe>();
            probe.spawns = &spawns;
            auto& e = root.addComponent<Enemy>();
            e.Projectiles = {bullet};
        });
    }
    void TearDown() override { PlayerPreference::ResetForTests(); }

    struct WaveSpec {
        int count = 5;
        float speed = 50;
        float timeBetween = 0.2f;
        bool isBoss = false;
        int difficulty = 0;
        // Waypoints are local to the wave and the second path mirrors the first in x. With the
        // default position, the first waypoint (-3, 5) lies at (-2.5, 7) in the world. The offset
        // is not zero, so mixing up local and world positions would show.
        std::vector<Vec3> first{{-3, 5}, {-3, 3}, {-1, 3}, {-1, 1}};
        std::vector<Vec3> second{{3, 5}, {3, 3}, {1, 3}, {1, 1}};
        Vec3 position{0.5f, 2};
    };

    engine::Template waveTemplate(const WaveSpec& spec) {
        return engine::makeTemplate(
            "Wave",
            [this, spec](engine::SceneObject& root) {
                auto& w = root.addComponent<Wave>();
                w.enemy = enemyTemplate;
                w.count = spec.count;
                w.speed = spec.speed;
                w.timeBetween = spec.timeBetween;
                w.isBoss = spec.isBoss;
                w.shooting = {0, 1, 2};
                // The waypoints are children of the wave, so they move along with it. They are
                // appended in flight order, and that order is the route.
                for (std::size_t i = 0; i < spec.first.size(); ++i) {
                    auto& p = root.runtime().createObject("A" + std::to_string(i), &root);
                    p.transform().setLocalPosition(spec.first[i]);
                    w.pathPoints.emplace_back(&p.transform());
                }
                for (std::size_t i = 0; i < spec.second.size(); ++i) {
                    auto& p = root.runtime().createObject("B" + std::to_string(i), &root);
                    p.transform().setLocalPosition(spec.second[i]);
                    w.pathPoints2.emplace_back(&p.transform());
                }
            },
            spec.position);
    }

    // As the level flow does: create the wave, then set its difficulty.
    Wave& spawnWave(const WaveSpec& spec) {
        // The wave has been counted and has its picture when this returns, but no enemy exists
        // until a frame runs. Setting the difficulty right afterwards is therefore early enough
        // for the enemies.
        engine::SceneObject* o = rt.instantiate(waveTemplate(spec));
        Wave* w = o->getComponent<Wave>();
        w->difficulty = spec.difficulty;
        return *w;
    }

    // The waypoints are children too and are skipped because they carry no Enemy. Child order is
    // spawn order, which lets tests match index k here with spawns[k]. The pointers are raw, so
    // one must not be used after its enemy is destroyed.
    static std::vector<Enemy*> enemiesOf(const Wave& wave) {
        std::vector<Enemy*> out;
        const engine::SceneObject& o = wave.object();
        for (int i = 0; i < o.childCount(); ++i)
            if (auto* e = o.child(i)->getComponent<Enemy>()) out.push_back(e);
        return out;
    }

    int wavesFaced() { return PlayerPreference::readInt(nebula::keys::kTotalWavesFaced); }

    engine::Runtime rt{11};
    engine::LogCapture log;
    std::vector<SpritePtr> set1 = makeSet("p1-", 3), set2 = makeSet("p2-", 3), set3 = makeSet("p3-", 2),
                           set4 = makeSet("p4-", 2), set5 = makeSet("p5-", 4), bossSet = makeSet("boss-", 5);
    engine::Template bullet;
    engine::Template enemyTemplate;
    std::vector<SpawnProbe::Spawn> spawns;
};

TEST_F(WaveTest, FiveEnemiesAlternatePathsAndStopEarlierInPairs) {
    WaveSpec spec;
    Wave& wave = spawnWave(spec);
    const engine::SceneObject* waveObject = &wave.object();
    // The fifth enemy appears 0.8 s after the first, and a full path of 6 units at speed 50 takes
    // about 0.12 s, so all of them are at rest by now.
    rt.runSeconds(3);

    ASSERT_EQ(spawns.size(), 5u);
    const std::vector<Enemy*> enemies = enemiesOf(wave);
    ASSERT_EQ(enemies.size(), 5u);
    // Enemies 1, 3, 5 on the first path; stops at waypoints 4, 4, 3, 3, 2 (1-based).
    const int stops[] = {3, 3, 2, 2, 1};
    for (std::size_t k = 0; k < 5; ++k) {
        const auto& path = (k % 2 == 0) ? spec.first : spec.second;
        EXPECT_TRUE(near(spawns[k].position, spec.position + path[0])) << "enemy " << k + 1;
        EXPECT_EQ(spawns[k].parent, waveObject) << "enemy " << k + 1;
        EXPECT_TRUE(near(enemies[k]->transform().position(), spec.position + path[static_cast<std::size_t>(stops[k])]))
            << "enemy " << k + 1;
        EXPECT_EQ(enemies[k]->transform().rotation(), 0.0f);
    }
    // In formation they move only with the wave (the level flow's sway).
    wave.transform().translate({1.5f, 0});
    // A frame after the shift shows that no finished route still writes positions. The first enemy
    // rests at (-0.5, 3) and must be found at (1, 3).
    rt.step();
    EXPECT_TRUE(near(enemies[0]->transform().position(), spec.position + spec.first[3] + Vec3{1.5f, 0}));
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(WaveTest, EnemiesGetTheWavesClassShootingAndPicture) {
    struct Case {
        bool isBoss;
        int difficulty;
        int levelNo;
        int health;
    };
    const Case cases[] = {{false, 0, 1, 2}, {false, 1, 2, 4}, {false, 2, 4, 6}, {true, 0, 9, 200}};
    for (const Case& c : cases) {
        // Must come before spawnWave, since the picture is chosen during creation.
        PlayerPreference::levelNo(c.levelNo);
        WaveSpec spec;
        spec.count = 1;
        spec.isBoss = c.isBoss;
        spec.difficulty = c.difficulty;
        Wave& wave = spawnWave(spec);
        rt.step();
        const auto enemies = enemiesOf(wave);
        ASSERT_EQ(enemies.size(), 1u);
        const Enemy& e = *enemies[0];
        EXPECT_EQ(e.health, c.health) << "level " << c.levelNo;
        EXPECT_TRUE(e.thisWave.refersTo(&wave));
        EXPECT_EQ(e.shotChance, 0);
        EXPECT_EQ(e.shotTimeMin, 1.0f);
        EXPECT_EQ(e.shotTimeMax, 2.0f);
        // Stops the test here when the renderer is missing, because the next line dereferences it.
        ASSERT_TRUE(e.thisSprite);
        EXPECT_EQ(e.thisSprite->sprite, wave.enemySelectedSprite);
        EXPECT_TRUE(wave.enemySelectedSprite);
        // Clears the wave and its enemies away before the next case; the step lets the removal
        // take effect.
        rt.destroy(&wave.object());
        rt.step();
    }
}

TEST_F(WaveTest, LegsAreStraightAtConstantSpeed) {
    WaveSpec spec;
    spec.count = 1;
    spec.speed = 1;
    spec.position = {0, 0};
    spec.first = {{0, 0}, {2, 0}, {2, 2}};
    Wave& wave = spawnWave(spec);
    rt.step();  // spawn frame: the first leg ends where the enemy already is
    Enemy* e = enemiesOf(wave).at(0);
    // At speed 1, distance equals time. After 1 s the enemy is halfway along the first 2 units,
    // and after 3 s it has turned the corner and climbed 1. The route is 4 units long, so by 5 s
    // it is finished.
    rt.runSeconds(1);
    EXPECT_TRUE(near(e->transform().position(), {1, 0}, 0.03f)) << e->transform().position().x;
    rt.runSeconds(2);
    // Round the corner on straight lines: a curve would leave y = 0 or x = 2.
    EXPECT_TRUE(near(e->transform().position(), {2, 1}, 0.03f)) << e->transform().position().y;
    rt.runSeconds(2);
    // Exact equality, unlike the checks in flight: a finished leg must end on the waypoint itself
    // and not a fraction of a frame before or past it.
    EXPECT_EQ(e->transform().position(), (Vec3{2, 2}));
}

TEST_F(WaveTest, MoreEnemiesThanWaypointsStayWhereTheySpawn) {
    WaveSpec spec;
    // With two waypoints the stop index is 1 - k / 2, giving 1, 1, 0, 0, -1. Both 0 and -1 leave
    // no leg to fly, and the negative one must not be used as an index.
    spec.count = 5;
    spec.first = {{-2, 4}, {-2, 0}};
    spec.second = {{2, 4}, {2, 0}};
    spec.position = {0, 0};
    Wave& wave = spawnWave(spec);
    rt.runSeconds(2);
    const auto enemies = enemiesOf(wave);
    ASSERT_EQ(enemies.size(), 5u);
    EXPECT_EQ(enemies[0]->transform().position(), (Vec3{-2, 0}));
    EXPECT_EQ(enemies[1]->transform().position(), (Vec3{2, 0}));
    EXPECT_EQ(enemies[2]->transform().position(), (Vec3{-2, 4}));  // stop index 0
    EXPECT_EQ(enemies[4]->transform().position(), (Vec3{-2, 4}));  // stop index -1
}

TEST_F(WaveTest, AnEnemyDestroyedInFlightEndsItsRoute) {
    WaveSpec spec;
    spec.count = 2;
    // Slow enough that both enemies are still under way after half a second, as their routes are 6
    // units long.
    spec.speed = 1;
    Wave& wave = spawnWave(spec);
    rt.runSeconds(0.5);
    auto enemies = enemiesOf(wave);
    ASSERT_EQ(enemies.size(), 2u);
    rt.destroy(&enemies[0]->object());
    // Long enough for the abandoned route to have gone on if it had not noticed the loss. The
    // error count shows that it ended quietly.
    rt.runSeconds(5);
    EXPECT_EQ(enemiesOf(wave).size(), 1u);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(WaveTest, SpawnsAreTimeBetweenApartInScaledTime) {
    WaveSpec spec;
    spec.count = 6;
    spec.timeBetween = 0.5f;
    spawnWave(spec);
    rt.runSeconds(1);
    rt.setTimeScale(0);  // paused: nothing more appears
    const std::size_t before = spawns.size();
    rt.runSeconds(3);
    EXPECT_EQ(spawns.size(), before);
    rt.setTimeScale(1);
    rt.runSeconds(3);
    ASSERT_EQ(spawns.size(), 6u);
    // Six spawns have five gaps of 0.5 s, hence 2.5. The spawn times are scene time, so the three
    // paused seconds do not appear in any gap.
    EXPECT_NEAR(spawns.back().time - spawns.front().time, 2.5, 1e-6);
    for (std::size_t i = 1; i < spawns.size(); ++i) EXPECT_NEAR(spawns[i].time - spawns[i - 1].time, 0.5, 1e-6);
}

TEST_F(WaveTest, AnEmptyWaveCompletesOnItsFirstFrameAndStillCounts) {
    WaveSpec spec;
    spec.count = 0;
    Wave& wave = spawnWave(spec);
    // The wave destroys itself in the coming frame, so the test watches it through a handle and no
    // longer touches the reference.
    engine::Ref<engine::SceneObject> waveObject(&wave.object());
    // The count is already 1 before the first frame and is still 1 after completion: creation
    // counts the wave, finishing it does not.
    EXPECT_EQ(wavesFaced(), 1);
    rt.step();
    EXPECT_TRUE(GameManager::instance->spawnNextWave);
    EXPECT_FALSE(waveObject);
    EXPECT_EQ(log.count("Wave complete, destroying wave"), 1);
    EXPECT_EQ(wavesFaced(), 1);
}

TEST_F(WaveTest, EveryWaveCreatedCountsTheBossToo) {
    // Written straight to the store under the literal key, which also pins the name under which
    // the count is saved.
    rt.prefs().setInt("TotalWavesFaced", 40);
    WaveSpec spec;
    spawnWave(spec);
    spec.isBoss = true;
    spawnWave(spec);
    EXPECT_EQ(wavesFaced(), 42);
}

TEST_F(WaveTest, TheWaveCountStopsAtTheLargestValue) {
    // Adding one to the largest int would overflow, which is undefined for a signed type, so the
    // count has to stay where it is.
    rt.prefs().setInt("TotalWavesFaced", std::numeric_limits<int>::max());
    spawnWave(WaveSpec{});
    EXPECT_EQ(wavesFaced(), std::numeric_limits<int>::max());
}

TEST_F(WaveTest, TheLastDestroyedEnemySignalsTheLevelFlowOnce) {
    WaveSpec spec;
    spec.count = 2;
    Wave& wave = spawnWave(spec);
    engine::Ref<engine::SceneObject> waveObject(&wave.object());
    rt.runSeconds(1);
    auto enemies = enemiesOf(wave);
    ASSERT_EQ(enemies.size(), 2u);

    // One of two destroyed: the wave must go on and the level flow must not be told yet.
    enemies[0]->GetDamage(5);
    rt.step();
    EXPECT_FALSE(wave.WaveComplete);
    EXPECT_FALSE(GameManager::instance->spawnNextWave);

    // The last one dies; the same frame's test sees it and the flow takes the signal.
    enemies[1]->GetDamage(5);
    // Called by hand so that the flags can be read before the runtime's next frame removes the
    // wave.
    wave.onFrame();
    EXPECT_TRUE(wave.WaveComplete);
    EXPECT_TRUE(GameManager::instance->spawnNextWave);
    // Plays the part of the level flow, which takes the signal by clearing it. If the wave raised
    // it again, the flow would start one wave too many.
    GameManager::instance->spawnNextWave = false;
    wave.noOfEnemiesDestroyed += 1;  // a late count changes nothing
    wave.onFrame();
    EXPECT_FALSE(GameManager::instance->spawnNextWave);
    // The wave is gone after this frame, so only the handle, the log and the tag search are used
    // from here on.
    rt.step();
    EXPECT_FALSE(GameManager::instance->spawnNextWave);
    EXPECT_EQ(log.count("Wave complete, destroying wave"), 1);
    EXPECT_FALSE(waveObject);  // and its enemies with it
    EXPECT_EQ(rt.findWithTag("Enemy").size(), 0u);
}

// Every boss level's boss wears its planet's boss picture, the one the level map previews.
TEST_F(WaveTest, BossWavesWearTheirPlanetsBoss) {
    struct Case {
        int levelNo;
        bool isBoss;
        SpritePtr expected;  // empty: any picture of planets 0 .. levelNo / 10
    };
    // The boss picture is the one at levelNo / 10, so level 14 shows index 1 just as level 19
    // does. The last row is an ordinary wave on planet 1, which may draw from the first two sets.
    const Case cases[] = {
        {9, true, bossSet[0]}, {19, true, bossSet[1]}, {49, true, bossSet[4]},
        {14, true, bossSet[1]}, {4, true, bossSet[0]},  {44, true, bossSet[4]}, {19, false, nullptr},
    };
    for (const Case& c : cases) {
        PlayerPreference::levelNo(c.levelNo);
        WaveSpec spec;
        spec.isBoss = c.isBoss;
        Wave& wave = spawnWave(spec);
        if (c.expected) {
            EXPECT_EQ(wave.enemySelectedSprite, c.expected) << "level " << c.levelNo;
        } else {
            const bool own = c.levelNo / 10 == 0
                                 ? contains(set1, wave.enemySelectedSprite)
                                 : contains(set1, wave.enemySelectedSprite) || contains(set2, wave.enemySelectedSprite);
            EXPECT_TRUE(own) << "level " << c.levelNo;
        }
        rt.destroy(&wave.object());
        rt.step();
    }
}

TEST_F(WaveTest, PlanetZeroOnlyEverShowsTheFirstSet) {
    PlayerPreference::levelNo(7);
    for (std::uint64_t seed = 1; seed <= 200; ++seed) {
        // Seeded before the wave is made, because the draw happens on creation. No frame runs
        // inside the loop, so these waves spawn no enemies.
        rt.random().setSeed(seed);
        WaveSpec spec;
        Wave& wave = spawnWave(spec);
        EXPECT_TRUE(contains(set1, wave.enemySelectedSprite)) << "seed " << seed;
        rt.destroy(&wave.object());
    }
    rt.step();
}

TEST_F(WaveTest, PicturesFollowTheDrawsOfTheGenerator) {
    // The rule, replayed on a twin generator: one pick from the planet's own set, then for
    // each older set a draw below 0.2 takes a pick from it instead.
    Wave& wave = spawnWave(WaveSpec{});
    const std::vector<const std::vector<SpritePtr>*> older{&set1, &set2, &set3, &set4};
    for (std::uint64_t seed = 1; seed <= 300; ++seed) {
        // The twin has to make the same calls in the same order as the wave. An extra or missing
        // draw shifts all later ones, so a change in the order of draws fails here even if the
        // odds stay the same. A later hit replaces an earlier one, so the newest set that hits
        // wins.
        engine::Random twin(seed);
        SpritePtr expected = set5[static_cast<std::size_t>(twin.range(0, 4))];
        for (const auto* set : older)
            if (twin.value() < 0.2f)
                expected = (*set)[static_cast<std::size_t>(twin.range(0, static_cast<int>(set->size())))];
        // Set right before the call, since creating the wave has already used some draws.
        rt.random().setSeed(seed);
        EXPECT_EQ(wave.GetRandomSprite(set5, older), expected) << "seed " << seed;
    }
}

TEST_F(WaveTest, OnTheLastPlanetItsOwnPicturesComeUpAboutFortyOnePercent) {
    PlayerPreference::levelNo(42);
    Wave& wave = spawnWave(WaveSpec{});
    rt.random().setSeed(5);
    int own = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) {
        wave.SelectValidSrptes(4);
        if (contains(set5, wave.enemySelectedSprite)) ++own;
    }
    // The planet's own picture remains only if all four older sets miss, each with a chance of
    // 0.8: 0.8 to the fourth power is 0.4096. Over 4000 draws the standard deviation is about
    // 0.008, so 0.03 is a wide margin, and the fixed seed makes the result repeatable.
    EXPECT_NEAR(static_cast<double>(own) / draws, 0.4096, 0.03);
}

TEST_F(WaveTest, APlanetOutsideTheMapChoosesNothing) {
    Wave& wave = spawnWave(WaveSpec{});
    const SpritePtr before = wave.enemySelectedSprite;
    // There are five planets, 0 to 4, so 5 and -1 are the nearest values outside on either side.
    wave.SelectValidSrptes(5);
    EXPECT_EQ(wave.enemySelectedSprite, before);
    wave.SelectValidSrptes(-1);
    EXPECT_EQ(wave.enemySelectedSprite, before);
}

TEST_F(WaveTest, MissingPathOrEnemyIsReportedNotFollowed) {
    WaveSpec spec;
    spec.second.clear();
    Wave& wave = spawnWave(spec);
    rt.runSeconds(1);
    // The third enemy would use the intact first path, so finding only one shows that the missing
    // path ends all further spawning and does not just skip one enemy.
    EXPECT_EQ(enemiesOf(wave).size(), 1u);  // the first enemy, then the second path is missing
    EXPECT_EQ(log.count("Wave path pathPoints2 has no first waypoint."), 1);

    Wave& noEnemy = spawnWave(WaveSpec{});
    // Works because spawning waits for the first frame. The message is expected once, not once for
    // each of the five enemies.
    noEnemy.enemy.reset();
    rt.runSeconds(1);
    EXPECT_EQ(enemiesOf(noEnemy).size(), 0u);
    EXPECT_EQ(log.count("Wave enemy template is not assigned."), 1);
}

TEST_F(WaveTest, EditorCurveIsPaddedByMirroredEndSegments) {
    const std::vector<Vec3> p{{0, 0}, {1, 0}, {3, 2}};
    const auto v = Wave::CreatePoints(p);
    ASSERT_EQ(v.size(), 5u);
    // The extra point mirrors the second about the first: (0, 0) - ((1, 0) - (0, 0)) = (-1, 0). At
    // the other end, (3, 2) + ((3, 2) - (1, 0)) = (5, 4). They give the curve a direction at its
    // ends.
    EXPECT_EQ(v[0], (Vec3{-1, 0}));
    EXPECT_EQ(v[1], p[0]);
    EXPECT_EQ(v[3], p[2]);
    EXPECT_EQ(v[4], (Vec3{5, 4}));
    // The wave's own curve never closes, even when the ends meet.
    const auto closed = Wave::CreatePoints({{0, 0}, {1, 0}, {1, 1}, {0, 0}});
    EXPECT_EQ(closed.front(), (Vec3{-1, 0}));
    EXPECT_EQ(closed.back(), (Vec3{-1, -1}));
    // The parameter runs over the real points only: 0 is the first, 1 the last and, with two
    // segments, 0.5 the middle one. The padding points are not reached.
    EXPECT_TRUE(near(Wave::Interpolate(v, 0), p[0]));
    EXPECT_TRUE(near(Wave::Interpolate(v, 0.5f), p[1]));
    EXPECT_TRUE(near(Wave::Interpolate(v, 1), p[2]));
}

}  // namespace
