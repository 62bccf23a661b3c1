// The wave templates: formations inside the view that the drone can reach, rising
// challenge, two paths each, enemies that really fly to their places; the boss's loop and
// volleys.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "level/BossManoeuvre.h"
#include "level/BulletSpread.h"
#include "level/DirectMoving.h"
#include "level/Enemy.h"
#include "level/FollowThePath.h"
#include "level/Player.h"
#include "level/Projectile.h"
#include "level/Wave.h"
#include "scenes/gameplay/LevelTemplates.h"
#include "scenes/shared/GameManagerTemplate.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

using engine::Vec3;
using nebula::WaveSetup;

constexpr float kHalfWidth = 5.0f;    // the view is 10 units across
// A width of 10 at 540x960 gives a height of 10 * 960 / 540 = 17.78. Both limits are halves
// because positions are measured from the middle of the view.
constexpr float kHalfHeight = 8.88f;  // and 17.8 high on 540x960
// Formations sway 1.5 either way and must stay on screen and above the drone's reach.
constexpr float kSlotMaxX = 3.4f;
constexpr float kSlotMinY = 1.5f;
constexpr float kSlotMaxY = 7.0f;
constexpr float kSlotSpacing = 0.7f;  // ships of one unit may touch, not stack

// Where enemy i of a wave ends its flight.
Vec3 slotOf(const WaveSetup& w, int i) {
    // Even enemies take path A and odd ones path B, and each path is filled from its last waypoint
    // backwards. With five enemies, 0, 2 and 4 end at the last three points of A, and 1 and 3 at
    // the last two of B. The path needs at least i / 2 + 1 points, or the unsigned index wraps
    // round to a huge value.
    const auto& path = i % 2 == 0 ? w.pathA : w.pathB;
    return path[path.size() - 1 - static_cast<std::size_t>(i / 2)];
}

// The ordinary waves with the boss's and the tutorial's added at the end. Those two have no place
// in the rising order, so the tests of challenge and of shape use waveSetups() alone. The pointers
// stay valid because the setups are returned by reference.
std::vector<const WaveSetup*> allSetups() {
    std::vector<const WaveSetup*> out;
    for (const WaveSetup& w : nebula::waveSetups()) out.push_back(&w);
    out.push_back(&nebula::bossWaveSetup());
    out.push_back(&nebula::tutorialWaveSetup());
    return out;
}

// Each setup is compared with the one before it: the count and the shot chance may not fall, and
// the time between enemies may not grow. Ties are allowed from one wave to the next, so the list
// must be kept in order of challenge.
TEST(WaveSetups, AtLeastEightFormationsThatRiseInChallenge) {
    const auto& setups = nebula::waveSetups();
    ASSERT_GE(setups.size(), 8u);
    std::set<std::string> names;
    for (std::size_t i = 0; i < setups.size(); ++i) {
        names.insert(setups[i].name);
        EXPECT_GT(setups[i].speed, 0);
        EXPECT_GT(setups[i].count, 0);
        EXPECT_LE(setups[i].shooting.shotTimeMin, setups[i].shooting.shotTimeMax);
        // The first setup has nothing before it, and i - 1 would wrap round on an unsigned index.
        if (i == 0) continue;
        EXPECT_GE(setups[i].count, setups[i - 1].count) << setups[i].name;
        EXPECT_GE(setups[i].shooting.shotChance, setups[i - 1].shooting.shotChance) << setups[i].name;
        EXPECT_LE(setups[i].timeBetween, setups[i - 1].timeBetween) << setups[i].name;
    }
    // The names label the failures of the other tests, so two waves with one name could not be
    // told apart there.
    EXPECT_EQ(names.size(), setups.size());
    // The steps above would also accept a list in which nothing changes. Comparing the last setup
    // with the first demands a real rise.
    EXPECT_GT(setups.back().shooting.shotChance, setups.front().shooting.shotChance);
    EXPECT_GT(setups.back().count, setups.front().count);
}

// Two rules are checked for each wave: all waypoints of both paths lie inside the view, and the
// places where enemies stop keep to tighter limits and to a distance from each other.
TEST(WaveSetups, EveryWaypointIsInTheViewAndEveryEnemyReachesItsOwnPlace) {
    for (const WaveSetup* w : allSetups()) {
        SCOPED_TRACE(w->name);
        ASSERT_GE(w->pathA.size(), 2u);
        ASSERT_GE(w->pathB.size(), 2u);
        for (const auto* path : {&w->pathA, &w->pathB})
            for (const Vec3& p : *path) {
                EXPECT_LE(std::abs(p.x), kHalfWidth);
                EXPECT_LE(std::abs(p.y), kHalfHeight);
            }
        std::vector<Vec3> slots;
        for (int i = 0; i < w->count; ++i) {
            const auto& path = i % 2 == 0 ? w->pathA : w->pathB;
            // The index is worked out again with signed numbers before slotOf is called, so a path
            // that is too short gives a value below 1 and a clear message. Index 0 is the spawn
            // point: on a path of four points enemies 0, 2 and 4 stop at 3, 2 and 1, and enemy 6
            // would get 0 and fail.
            const int stop = static_cast<int>(path.size()) - 1 - i / 2;
            ASSERT_GE(stop, 1) << "enemy " << i << " would stay at its spawn point";
            const Vec3 s = slotOf(*w, i);
            // With the sway added, a place at the limit reaches 3.4 + 1.5 = 4.9, just inside the
            // half width of 5.
            EXPECT_LE(std::abs(s.x), kSlotMaxX) << "enemy " << i;
            EXPECT_GE(s.y, kSlotMinY) << "enemy " << i;
            EXPECT_LE(s.y, kSlotMaxY) << "enemy " << i;
            // The places of both paths go into one list, so an enemy on path A is also measured
            // against those on path B.
            for (const Vec3& other : slots) EXPECT_GE(engine::distance(s, other), kSlotSpacing) << "enemy " << i;
            slots.push_back(s);
        }
    }
}

// A formation is reduced to its sorted list of places and put into a set. Two waves with the same
// shape become one entry, and the set is then smaller than the list of setups.
TEST(WaveSetups, FormationsDifferFromEachOther) {
    std::set<std::vector<std::pair<int, int>>> shapes;
    for (const WaveSetup& w : nebula::waveSetups()) {
        std::vector<std::pair<int, int>> shape;
        for (int i = 0; i < w.count; ++i) {
            const Vec3 s = slotOf(w, i);
            // Places are rounded to tenths of a unit, so 1.26 becomes 13. Waves that differ by
            // less than the rounding count as the same shape, as they would to the eye.
            shape.emplace_back(static_cast<int>(std::lround(s.x * 10)), static_cast<int>(std::lround(s.y * 10)));
        }
        // Sorting takes out which enemy stands where. The same places reached in another order are
        // still the same formation.
        std::sort(shape.begin(), shape.end());
        shapes.insert(shape);
        EXPECT_NE(w.pathA, w.pathB) << w.name;
    }
    EXPECT_EQ(shapes.size(), nebula::waveSetups().size());
}

class WaveFlightTest : public scenetest::SceneTest {};

// Each wave is flown in a fresh scene, and its enemies are then compared with the places slotOf
// works out from the setup. This ties the rule in slotOf to what the wave really does.
TEST_F(WaveFlightTest, EveryWaveFliesItsEnemiesIntoFormation) {
    setTutorialDone(true);
    const auto& setups = nebula::waveSetups();
    const auto& templates = nebula::levelTemplates().waves.waves;
    // Template k is checked against setup k, so both lists must have the same length and order.
    ASSERT_EQ(templates.size(), setups.size());
    for (std::size_t k = 0; k < setups.size(); ++k) {
        SCOPED_TRACE(setups[k].name);
        rt.clear();
        addCamera();
        nebula::ensureGameManager(rt);
        engine::SceneObject* wave = rt.instantiate(templates[k]);
        ASSERT_NE(wave, nullptr);
        // The product is the time needed to send out the whole wave, and the six seconds more let
        // the last enemy fly its path. Six enemies half a second apart give 3 + 6 = 9 seconds.
        rt.runSeconds(setups[k].count * setups[k].timeBetween + 6);
        auto* w = wave->getComponent<nebula::Wave>();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->enemySelectedSprite);
        std::vector<nebula::Enemy*> enemies;
        // Children that are not enemies are passed over. The order is kept, because enemy i in
        // this list is matched with place i, which makes the order of children the order of
        // spawning.
        for (engine::Transform* c : wave->transform().children())
            if (auto* e = c->object().getComponent<nebula::Enemy>()) enemies.push_back(e);
        ASSERT_EQ(enemies.size(), static_cast<std::size_t>(setups[k].count));
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            const Vec3 at = enemies[i]->transform().position();
            const Vec3 slot = slotOf(setups[k], static_cast<int>(i));
            EXPECT_NEAR(at.x, slot.x, 1e-3) << "enemy " << i;
            EXPECT_NEAR(at.y, slot.y, 1e-3) << "enemy " << i;
            EXPECT_EQ(enemies[i]->health, 2);  // difficulty 0 until the level sets it
        }
    }
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

// The boss is first given time to arrive and grow, then followed frame by frame through ten
// seconds of its loop.
TEST_F(WaveFlightTest, TheBossGrowsToItsSizeThenLoopsInsideTheView) {
    setTutorialDone(true);
    setLevel(4);
    addCamera();
    nebula::ensureGameManager(rt);
    engine::SceneObject* wave = rt.instantiate(nebula::levelTemplates().waves.boss);
    ASSERT_NE(wave, nullptr);
    // The checks of looping() and of the full size hold only once the entry is over, so these six
    // seconds must cover it.
    rt.runSeconds(6);
    auto bosses = rt.findComponents<nebula::Enemy>();
    ASSERT_EQ(bosses.size(), 1u);
    nebula::Enemy& boss = *bosses.front();
    EXPECT_TRUE(boss.isBoss);
    EXPECT_EQ(boss.health, 100);
    auto* manoeuvre = boss.getComponent<nebula::BossManoeuvre>();
    ASSERT_NE(manoeuvre, nullptr);
    EXPECT_TRUE(manoeuvre->looping());
    const auto* sprite = boss.thisSprite.get();
    ASSERT_TRUE(sprite && sprite->sprite);
    const engine::Vec2 size = sprite->size();
    // The longer side of the sprite in world units must equal width. A sprite of 4 by 2 units at
    // scale 0.75 gives 3. lossyScale is used so that the scale of the parent wave counts too.
    EXPECT_NEAR(std::max(size.x, size.y) * boss.transform().lossyScale().x, manoeuvre->width, 1e-3);

    // Both start far outside the view on the wrong side, so the first frame replaces them.
    float minX = 99, maxX = -99;
    for (int frame = 0; frame < 60 * 10; ++frame) {
        rt.step();
        const Vec3 p = boss.transform().position();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        // The limits apply on each frame, so a short trip outside is caught as well. At the sides
        // half a unit of overhang is allowed and at the top none, while the lower limit is for the
        // boss's centre and not its edge.
        ASSERT_LE(std::abs(p.x) + manoeuvre->width / 2, kHalfWidth + 0.5f);
        ASSERT_LE(p.y + manoeuvre->width / 2, kHalfHeight);
        ASSERT_GE(p.y, kSlotMinY);
    }
    EXPECT_GT(maxX - minX, 3.0f);  // it really moves from side to side
    // It has fired volleys all along: boss bullets fly down.
    int bullets = 0;
    for (auto* p : rt.findComponents<nebula::Projectile>()) bullets += p->enemyBullet ? 1 : 0;
    EXPECT_GT(bullets, 0);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST(BossLoop, IsClosedThroughItsCentre) {
    const Vec3 centre{0, 4.6f, 0};
    // Twelve steps give thirteen points, because the last repeats the first to close the loop.
    // With these radii x stays within 2.3 of the centre and y between 3.7 and 5.5.
    const auto points = nebula::BossManoeuvre::LoopPoints(centre, 2.3f, 0.9f, 12);
    ASSERT_EQ(points.size(), 13u);
    EXPECT_EQ(points.front(), centre);
    EXPECT_EQ(points.back(), centre);
    for (const Vec3& p : points) {
        EXPECT_LE(std::abs(p.x - centre.x), 2.3f + 1e-4f);
        EXPECT_LE(std::abs(p.y - centre.y), 0.9f + 1e-4f);
    }
}

// Angles are in degrees. The aim matters to the Aimed pattern, and the other cases leave it at 0.
struct AnglesCase {
    nebula::BulletSpread::Pattern pattern;
    float aim;
    std::vector<float> expected;
};

TEST(BulletSpread, PatternsGiveTheirAngles) {
    using P = nebula::BulletSpread::Pattern;
    // The fan puts 7 bullets over 60 degrees, a step of 60 / 6 = 10 from -30 to 30. The aimed
    // burst puts 3 bullets 9 degrees apart around 25. The ring divides 360 by 4 and leaves out 360
    // itself, which would double the bullet at 0.
    const AnglesCase cases[] = {
        {P::Fan, 0, {-30, -20, -10, 0, 10, 20, 30}},
        {P::Aimed, 25, {16, 25, 34}},
        {P::Ring, 0, {0, 90, 180, 270}},
    };
    for (const AnglesCase& c : cases) {
        const int fan = 7, aimed = 3, ring = 4;
        // The numbers for all three patterns are passed each time and the pattern picks its own,
        // so a mix-up of the arguments shows as a wrong count or step.
        const auto angles = nebula::BulletSpread::Angles(c.pattern, fan, 60, aimed, 9, ring, c.aim);
        ASSERT_EQ(angles.size(), c.expected.size());
        for (std::size_t i = 0; i < angles.size(); ++i) EXPECT_NEAR(angles[i], c.expected[i], 1e-4) << i;
    }
}

TEST(BulletSpread, AimSendsADownwardBulletAtItsTargetAndPatternsTakeTurns) {
    struct Aim {
        Vec3 from, to;
        float degrees;
    };
    // Zero is straight down and positive angles turn towards +x. From (0, 5) to (5, 0) is 5 to the
    // right and 5 down, hence 45.
    const Aim aims[] = {{{0, 5}, {0, -5}, 0}, {{0, 5}, {5, 0}, 45}, {{0, 5}, {-5, 0}, -45}};
    for (const Aim& a : aims) {
        const float angle = nebula::BulletSpread::AimAngle(a.from, a.to);
        EXPECT_NEAR(angle, a.degrees, 1e-3);
        // A bullet with negative speed flies along -up: (sin, -cos).
        const engine::Vec2 dir{std::sin(angle * engine::kDegToRad), -std::cos(angle * engine::kDegToRad)};
        // The target's direction at length 1, to compare with the bullet's. For the 45 degree case
        // both are about (0.707, -0.707). This checks that the sign of the angle fits the way
        // bullets fly, which the table alone can't show.
        const engine::Vec2 want = (a.to - a.from).xy() * (1 / (a.to - a.from).xy().length());
        EXPECT_NEAR(dir.x, want.x, 1e-4);
        EXPECT_NEAR(dir.y, want.y, 1e-4);
    }
    using P = nebula::BulletSpread::Pattern;
    // The pattern changes every 4 seconds and starts over after three: 12.5 / 4 lies in the fourth
    // stretch, which is the fan again.
    EXPECT_EQ(nebula::BulletSpread::PatternAt(0.5, 4), P::Fan);
    EXPECT_EQ(nebula::BulletSpread::PatternAt(4.5, 4), P::Aimed);
    EXPECT_EQ(nebula::BulletSpread::PatternAt(8.5, 4), P::Ring);
    EXPECT_EQ(nebula::BulletSpread::PatternAt(12.5, 4), P::Fan);
}

class BossVolleyTest : public scenetest::SceneTest {};

// The volley is a short-lived spawner: within one frame it makes its bullets and removes itself.
TEST_F(BossVolleyTest, AVolleySpawnsItsPatternAndGoes) {
    engine::SceneObject* volley = rt.instantiate(nebula::levelTemplates().enemyBullets.bossVolley, {0, 4, 0}, 0);
    ASSERT_NE(volley, nullptr);
    auto* spread = volley->getComponent<nebula::BulletSpread>();
    ASSERT_NE(spread, nullptr);
    // The count is read before the step, because spread goes away together with the volley.
    const int expected = spread->fanCount;  // scene time 0: the fan
    // A Ref turns empty when its object is destroyed, while the plain pointer would be left
    // dangling, so only the Ref may be looked at after the step.
    engine::Ref<engine::SceneObject> alive = volley;
    rt.step();
    EXPECT_FALSE(alive);
    EXPECT_EQ(static_cast<int>(rt.findComponents<nebula::Projectile>().size()), expected);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(BossVolleyTest, LaterBossesFireFullerPatterns) {
    int lastFan = 0, lastRing = 0;
    for (int levelNo : {4, 14, 24, 34, 44}) {
        // The level must be set before the volley is built: the counts are read right after
        // instantiate, with no frame in between.
        setLevel(levelNo);
        engine::SceneObject* volley = rt.instantiate(nebula::levelTemplates().enemyBullets.bossVolley, {0, 4, 0}, 0);
        auto* spread = volley->getComponent<nebula::BulletSpread>();
        // Each boss must beat the one before it, ties not allowed. The counters start at 0, so the
        // first boss needs at least one bullet in each pattern.
        EXPECT_GT(spread->fanCount, lastFan) << levelNo;
        EXPECT_GT(spread->ringCount, lastRing) << levelNo;
        lastFan = spread->fanCount;
        lastRing = spread->ringCount;
    }
    rt.clear();
}

// What one enemy shot should be at a level: how many bullets it has, and whether they centre on
// the drone or go straight down.
struct PlanetShotCase {
    int levelNo;
    int bullets;
    bool aimed;
};

// An ordinary enemy's one shot grows with the planet: the same waves get harder further on.
TEST_F(BossVolleyTest, AnEnemyShotGrowsWithThePlanet) {
    // Levels 0 and 9 give the same shot, and level 70 gives no more than level 49, so the growth
    // comes in steps and has an end.
    const PlanetShotCase cases[] = {{0, 1, false}, {9, 1, false}, {15, 1, true}, {25, 2, false},
                                    {35, 3, true}, {49, 5, true},  {70, 5, true}};
    const engine::Template& volley = nebula::levelTemplates().enemyBullets.enemyVolley;
    float lastSpeed = 0;
    for (const PlanetShotCase& c : cases) {
        SCOPED_TRACE(c.levelNo);
        rt.clear();
        setLevel(c.levelNo);
        auto& target = rt.createObject("Drone");
        // The drone stands off to one side, so an aimed shot has an angle clearly different from
        // straight down. It is made anew for each case because the scene was cleared.
        target.transform().setPosition({3, -5, 0});
        target.addComponent<nebula::Player>();
        rt.instantiate(volley, {0, 4, 0}, 0);
        rt.step();
        auto bullets = rt.findComponents<nebula::Projectile>();
        ASSERT_EQ(static_cast<int>(bullets.size()), c.bullets);
        float mean = 0, speed = 0;
        for (auto* b : bullets) {
            // The bullets spread evenly to both sides, so their mean angle is the direction of the
            // whole shot however many there are. For example 9, 18 and 27 average 18.
            mean += b->transform().rotation() / static_cast<float>(bullets.size());
            speed = b->getComponent<nebula::DirectMoving>()->speed;
            EXPECT_TRUE(b->enemyBullet);
        }
        const float aim = nebula::BulletSpread::AimAngle({0, 4, 0}, {3, -5, 0});
        // From (0, 4) to (3, -5) is 3 across and 9 down, an angle of about 18.4 degrees. Shots
        // that are not aimed must average 0.
        EXPECT_NEAR(mean, c.aimed ? aim : 0.0f, 1e-3);
        // Down is negative, so faster means smaller: after -5 a speed of -6 passes and -4 fails.
        // The starting value of 0 means the first shot may not fly up.
        EXPECT_LE(speed, lastSpeed + 1e-4f);  // negative: no slower than the planet before
        lastSpeed = speed;
    }
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

}  // namespace
