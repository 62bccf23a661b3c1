// The bot on a bare scene: a camera, a drone it steers by the drag, and bullets, enemies and
// pickups that the test moves by hand, so each case shows one decision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "bot/AutoPilot.h"
#include "level/Player.h"
#include "level/PlayerMoving.h"
#include "level/Projectile.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"

using engine::Vec2;
using engine::Vec3;

namespace {

// Moves its object at a constant velocity in scene time.
class Drift : public engine::Component {
public:
    Vec3 velocity;
    void onFrame() override { transform().translate(velocity * time().deltaTime); }
};

// Overlap of two objects' collider bounds.
bool touching(const engine::SceneObject& a, const engine::SceneObject& b) {
    const auto ba = a.getComponent<engine::Collider2D>()->bounds();
    const auto bb = b.getComponent<engine::Collider2D>()->bounds();
    return ba.min.x < bb.max.x && bb.min.x < ba.max.x && ba.min.y < bb.max.y && bb.min.y < ba.max.y;
}

// The scene and the bot, stepped the way the app steps them.
class BotScene {
public:
    engine::Runtime rt{3};
    engine::Input& input = engine::Input::of(rt);
    engine::SceneObject* drone = nullptr;
    nebula::AutoPilot pilot{rt};
    // Every finger position the bot reported, to check it never leaves the screen.
    std::vector<Vec2> fingers;
    int touchesBegun = 0;

    BotScene() {
        rt.createObject("Main Camera").addComponent<engine::Camera>();
        drone = &rt.createObject("Drone");
        // No "Player" tag: the bullets' own contact rule stays out of it; the test sees the hits.
        drone->transform().setPosition({0, -5, 0});
        drone->addComponent<engine::BoxCollider2D>(Vec2{0.9f, 0.9f});
        drone->addComponent<nebula::Player>();
        drone->addComponent<nebula::PlayerMoving>();
    }

    void frame() {
        pilot.update();
        input.beginFrame();
        for (const engine::Touch& t : input.touches()) {
            fingers.push_back(t.position);
            if (t.phase == engine::TouchPhase::Began) ++touchesBegun;
        }
        rt.step();
    }
    void run(double seconds) {
        for (long long i = 0; i < std::llround(seconds * 60); ++i) frame();
    }
    Vec3 dronePos() const { return drone->transform().position(); }

    engine::SceneObject& bullet(Vec3 at, Vec3 velocity) {
        auto& o = rt.createObject("EnemyBullet");
        o.tag = "Projectile";
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider2D>(Vec2{0.3f, 0.5f});
        o.addComponent<nebula::Projectile>().enemyBullet = true;
        o.addComponent<Drift>().velocity = velocity;
        return o;
    }
    engine::SceneObject& thing(const char* tag, Vec3 at, Vec3 velocity = {}) {
        auto& o = rt.createObject(tag);
        o.tag = tag;
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider2D>(Vec2{0.8f, 0.8f});
        o.addComponent<Drift>().velocity = velocity;
        return o;
    }
};

class AutoPilotTest : public ::testing::Test, public BotScene {};

struct Shot {
    const char* name;
    Vec3 from;      // relative to the drone
    Vec3 velocity;  // world units a second
};

class AutoPilotDodge : public AutoPilotTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(AutoPilotDodge, GetsOutOfTheWayOfABulletAimedAtTheDrone) {
    run(0.2);  // the finger goes down, the drone settles
    const Shot& shot = GetParam();
    engine::SceneObject& b = bullet(dronePos() + shot.from, shot.velocity);
    bool hit = false;
    for (int i = 0; i < 120; ++i) {
        frame();
        hit = hit || touching(*drone, b);
    }
    EXPECT_FALSE(hit) << shot.name;
}

INSTANTIATE_TEST_SUITE_P(Table, AutoPilotDodge,
                         ::testing::Values(Shot{"straight down", {0, 7, 0}, {0, -8, 0}},
                                           Shot{"fast", {0, 9, 0}, {0, -14, 0}},
                                           Shot{"from the left", {-4, 6, 0}, {4, -6, 0}},
                                           Shot{"from the right, slow", {3, 4, 0}, {-1.5f, -2, 0}}),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             std::replace_if(n.begin(), n.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return n;
                         });

TEST_F(AutoPilotTest, SlipsThroughAGapInARowOfBullets) {
    run(0.2);
    std::vector<engine::SceneObject*> row;
    for (float x = -4; x <= 4.01f; x += 0.8f)
        if (std::abs(x - 1.6f) > 0.1f) row.push_back(&bullet({x, 2, 0}, {0, -6, 0}));
    bool hit = false;
    float xWhenPassing = 0;
    for (int i = 0; i < 150; ++i) {
        frame();
        for (auto* b : row) hit = hit || touching(*drone, *b);
        if (std::abs(row.front()->transform().position().y - dronePos().y) < 0.1f) xWhenPassing = dronePos().x;
    }
    EXPECT_FALSE(hit);
    EXPECT_NEAR(xWhenPassing, 1.6f, 0.4f) << "it went through the gap";
}

TEST_F(AutoPilotTest, LinesUpUnderTheLowestEnemyWithOneFingerDown) {
    thing("Enemy", {2, 6, 0});
    thing("Enemy", {-2, 3, 0});
    run(2);
    EXPECT_NEAR(dronePos().x, -2, 0.3f);
    EXPECT_LT(dronePos().y, -8.9f + 17.8f / 3) << "stays in the bottom third";
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_EQ(touchesBegun, 1) << "a short move needs no second touch";
}

TEST_F(AutoPilotTest, AfterItsTargetDiesItChoosesAfreshNotAnEnemyBornInItsPlace) {
    auto& first = thing("Enemy", {-2, 3, 0});
    thing("Enemy", {2, 4, 0});
    run(1);
    ASSERT_NEAR(dronePos().x, -2, 0.3f);
    // A pickup holds its eye while the target dies, so it does not choose again at once.
    auto& pickup = thing("Bonus", {-1, -5, 0});
    const auto* deadLife = first.life().get();
    rt.destroy(&first);
    run(0.1);
    // New enemies, higher up: the allocator tends to hand one of them the dead target's
    // freed life token, which must not make it the target.
    bool reused = false;
    for (int i = 0; i < 8; ++i) {
        auto& born = thing("Enemy", {-3.5f + 0.2f * static_cast<float>(i), 6, 0});
        reused = reused || born.life().get() == deadLife;
    }
    run(0.1);
    rt.destroy(&pickup);
    run(1.5);
    EXPECT_NEAR(dronePos().x, 2, 0.3f) << "under the lowest enemy left" << (reused ? " (a token was reused)" : "");
}

TEST_F(AutoPilotTest, PicksUpAPickupWhenNothingThreatens) {
    thing("Enemy", {-3, 6, 0});
    auto& pickup = thing("Bonus", {2.5f, -1, 0}, {0, -1, 0});
    bool reached = false;
    for (int i = 0; i < 240 && !reached; ++i) {
        frame();
        reached = touching(*drone, pickup);
    }
    EXPECT_TRUE(reached);
}

TEST_F(AutoPilotTest, LiftsTheFingerBeforeTheScreenEdgeAndCarriesOn) {
    auto& enemy = thing("Enemy", {3.4f, 5, 0});
    run(1.5);
    enemy.transform().setPosition({-3.4f, 5, 0});
    run(1.5);
    enemy.transform().setPosition({3.4f, 5, 0});
    run(1.5);
    EXPECT_NEAR(dronePos().x, 3.4f, 0.2f);
    EXPECT_GE(touchesBegun, 2) << "the finger came back to the middle at least once";
    for (Vec2 f : fingers) {
        EXPECT_GE(f.x, 0);
        EXPECT_LE(f.x, 540);
        EXPECT_GE(f.y, 0);
        EXPECT_LE(f.y, 960);
    }
}

TEST_F(AutoPilotTest, WithoutADroneTheFingerIsLifted) {
    thing("Enemy", {2, 5, 0});
    run(0.5);
    ASSERT_EQ(input.touchCount(), 1);
    rt.destroy(drone);
    run(0.1);
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(pilot.mode(), nebula::AutoPilot::Mode::Idle);
}

TEST_F(AutoPilotTest, TheSameSceneGivesTheSameFingerToTheBit) {
    auto play = [](std::vector<Vec2>& out) {
        BotScene t;
        t.thing("Enemy", {1, 4, 0}, {0.5f, 0, 0});
        for (int i = 0; i < 6; ++i) t.bullet({-3.0f + 1.3f * static_cast<float>(i), 3, 0}, {0.2f * static_cast<float>(i), -5, 0});
        t.run(3);
        out = t.fingers;
    };
    std::vector<Vec2> a, b;
    play(a);
    play(b);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

}  // namespace
