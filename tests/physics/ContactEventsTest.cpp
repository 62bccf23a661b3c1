// Enter and leave events: once per crossing at any game speed, to every component of both
// sides in a stable order, and safe against handlers that destroy, create and switch things off.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/physics/PhysicsFixture.h"

namespace {

using engine::Vec2;
using Lines = std::vector<std::string>;

// Moves its object a fixed amount per second of scene time, like the game's bullets.
class Mover : public engine::Component {
public:
    Vec2 velocity;
    void onFrame() override { transform().translate(engine::Vec3(velocity * time().deltaTime)); }
};

using ContactEvents = physicstest::PhysicsTest;

// ---------------------------------------------------------------- crossings at speed

struct CrossingCase {
    float speed;      // units per second
    bool circleBullet;
    float sideOffset;  // x distance of the bullet's path from the enemy's centre
    int expected;      // enters (and leaves) each side should hear
};

class Crossing : public physicstest::PhysicsTest, public ::testing::WithParamInterface<CrossingCase> {};

TEST_P(Crossing, ThinEnemyHearsEachBulletOnce) {
    const auto c = GetParam();
    auto& enemy = box("enemy", {0, 5}, {1, 0.1f});
    log(enemy);
    auto& bullet = c.circleBullet ? circle("bullet", {c.sideOffset, 0}, 0.1f) : box("bullet", {c.sideOffset, 0}, {0.2f, 0.5f});
    log(bullet);
    auto& mover = bullet.addComponent<Mover>();
    rt.step();  // in play at its spawn point first, as a spawned bullet is
    mover.velocity = {0, c.speed};
    const int frames = static_cast<int>(std::ceil(20.0f / (c.speed / 60.0f))) + 3;
    rt.runFrames(frames);
    EXPECT_GT(bullet.transform().position().y, 10);
    EXPECT_EQ(journal.count("enemy:enter:bullet"), c.expected) << "speed " << c.speed;
    EXPECT_EQ(journal.count("enemy:exit:bullet"), c.expected) << "speed " << c.speed;
    EXPECT_EQ(journal.count("bullet:enter:enemy"), c.expected) << "speed " << c.speed;
    EXPECT_EQ(journal.count("bullet:exit:enemy"), c.expected) << "speed " << c.speed;
    EXPECT_EQ(journal.lines.size(), static_cast<std::size_t>(4 * c.expected));
}

INSTANTIATE_TEST_SUITE_P(Speeds, Crossing,
                         ::testing::Values(CrossingCase{1, false, 0, 1}, CrossingCase{10, false, 0, 1},
                                           CrossingCase{30, false, 0, 1}, CrossingCase{60, false, 0, 1},
                                           CrossingCase{120, false, 0, 1}, CrossingCase{300, false, 0, 1},
                                           CrossingCase{1000, false, 0, 1}, CrossingCase{60, true, 0, 1},
                                           CrossingCase{300, true, 0, 1}, CrossingCase{1000, true, 0.55f, 1},
                                           CrossingCase{300, false, 0.65f, 0}, CrossingCase{1000, true, 0.65f, 0}));

TEST_F(ContactEvents, BodyVelocityCrossingIsSweptToo) {
    auto& enemy = box("enemy", {0, 5}, {1, 0.1f});
    log(enemy);
    auto& bullet = box("bullet", {0, 0}, {0.2f, 0.5f});
    auto& body = bullet.addComponent<engine::Rigidbody2D>();
    rt.step();
    body.setVelocity({0, 240});
    rt.runFrames(10);
    EXPECT_EQ(take(), (Lines{"enemy:enter:bullet", "enemy:exit:bullet"}));
}

TEST_F(ContactEvents, TwoFastShapesCrossingEachOtherMeetOnce) {
    auto& a = box("a", {0, -5}, {0.2f, 0.2f});
    auto& b = box("b", {0, 5}, {0.2f, 0.2f});
    log(a);
    auto& ma = a.addComponent<Mover>();
    auto& mb = b.addComponent<Mover>();
    rt.step();
    ma.velocity = {0, 300};
    mb.velocity = {0, -300};
    rt.runFrames(6);
    EXPECT_EQ(take(), (Lines{"a:enter:b", "a:exit:b"}));
}

// ---------------------------------------------------------------- who hears what, in which order

TEST_F(ContactEvents, EveryComponentOfBothSidesHearsInOrder) {
    auto& first = box("first", {0, 0}, {1, 1});
    log(first, "f1");
    log(first, "f2");
    auto& second = box("second", {3, 0}, {1, 1});
    log(second, "s1");
    log(second, "s2");
    rt.step();
    EXPECT_TRUE(take().empty());
    moveTo(second, {0.5f, 0});
    rt.step();
    EXPECT_EQ(take(), (Lines{"f1:enter:second", "f2:enter:second", "s1:enter:first", "s2:enter:first"}));
    rt.step();
    EXPECT_TRUE(take().empty()) << "staying in touch is not news";
    moveTo(second, {1.2f, 0});
    rt.step();
    EXPECT_EQ(take(), (Lines{"f1:exit:second", "f2:exit:second", "s1:exit:first", "s2:exit:first"}));
}

TEST_F(ContactEvents, PairsComeInRegistrationOrderLeavesFirst) {
    // Created out of position and name order: the events follow creation.
    auto& late = box("zeta", {0.7f, 0}, {1, 1});
    auto& early = box("alpha", {0.6f, 0}, {1, 1});
    auto& probe = box("probe", {-0.9f, 0}, {1.5f, 1.5f});
    auto& old = box("old", {-0.9f, 0}, {1, 1});
    log(probe);
    rt.step();
    EXPECT_EQ(take(), (Lines{"probe:enter:old"}));
    moveTo(probe, {0.4f, 0});
    rt.step();
    EXPECT_EQ(take(), (Lines{"probe:exit:old", "probe:enter:zeta", "probe:enter:alpha"}));
    (void)late;
    (void)early;
    (void)old;
}

TEST_F(ContactEvents, ContactNeedsNoRigidBodyAndObjectsOwnShapesIgnoreEachOther) {
    auto& o = box("twin", {0, 0}, {1, 1});
    o.addComponent<engine::CircleCollider2D>(0.5f);
    log(o);
    auto& other = circle("other", {0.8f, 0}, 0.5f);
    log(other);
    rt.step();
    // The other circle touches both of twin's shapes; twin's own two shapes say nothing.
    EXPECT_EQ(take(), (Lines{"twin:enter:other", "other:enter:twin", "twin:enter:other", "other:enter:twin"}));
    EXPECT_EQ(world().contactCount(), 2u);
}

TEST_F(ContactEvents, TurningScalingAndResizingCountAsMoves) {
    // A thin bar beside a square: turning it, growing its parent or resizing it reaches the square.
    auto& square = box("square", {1.5f, 0}, {1, 1});
    log(square);
    auto& bar = box("bar", {0, 0}, {0.1f, 2.5f});
    rt.step();
    EXPECT_TRUE(take().empty());
    bar.transform().setRotation(90);
    rt.step();
    EXPECT_EQ(take(), (Lines{"square:enter:bar"}));
    bar.transform().setRotation(0);
    rt.step();
    EXPECT_EQ(take(), (Lines{"square:exit:bar"}));

    bar.getComponent<engine::BoxCollider2D>()->setSize({2.5f, 1});
    rt.step();
    EXPECT_EQ(take(), (Lines{"square:enter:bar"}));
    bar.getComponent<engine::BoxCollider2D>()->setSize({0.1f, 2.5f});
    rt.step();
    EXPECT_EQ(take(), (Lines{"square:exit:bar"}));

    auto& holder = rt.createObject("holder");
    auto& child = rt.createObject("child", &holder);
    child.transform().setLocalPosition({0, 3, 0});
    child.addComponent<engine::CircleCollider2D>(0.2f);
    rt.step();
    holder.transform().setLocalScale({1, 0.1f, 1});  // pulls the child down next to the square
    holder.transform().setPosition({1.5f, 0.2f, 0});
    rt.step();
    EXPECT_EQ(take(), (Lines{"square:enter:child"}));
}

TEST_F(ContactEvents, StillCollidersAreNotRebuilt) {
    for (int i = 0; i < 50; ++i) box("still" + std::to_string(i), {static_cast<float>(i) * 2, 0}, {1, 1});
    auto& mover = box("mover", {0, 5}, {1, 1});
    rt.step();
    EXPECT_EQ(world().stats().shapesUpdated, 51u);
    moveTo(mover, {0, 4});
    rt.step();
    EXPECT_EQ(world().stats().shapesUpdated, 1u);
    rt.step();
    EXPECT_EQ(world().stats().shapesUpdated, 0u);
}

// ---------------------------------------------------------------- handlers that change the scene

TEST_F(ContactEvents, DestroyingItselfInEnterLetsTheOtherSideHearIt) {
    auto& bullet = box("bullet", {0, 0}, {0.2f, 0.5f});
    log(bullet).onEnter = [&](engine::Collider2D&) { rt.destroy(&bullet); };
    auto& enemy = box("enemy", {0, 3}, {1, 1});
    std::string exitSaw;
    auto& enemyLog = log(enemy);
    enemyLog.onExit = [&](engine::Collider2D& other) { exitSaw = other.object().name; };
    rt.step();
    moveTo(bullet, {0, 2.8f});
    rt.step();
    // Enter for both sides in the frame; the bullet goes at the end of it and the enemy, which
    // survives, hears the leave with the bullet still readable. The bullet hears no leave.
    EXPECT_EQ(take(), (Lines{"bullet:enter:enemy", "enemy:enter:bullet", "enemy:exit:bullet"}));
    EXPECT_EQ(exitSaw, "bullet");
    EXPECT_EQ(rt.find("bullet"), nullptr);
    rt.step();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(world().contactCount(), 0u);
}

TEST_F(ContactEvents, HitsStillReachAnObjectDestroyedEarlierInThePass) {
    auto& enemy = box("enemy", {0, 0}, {1, 1});
    log(enemy);
    auto& first = box("first", {5, 0}, {0.2f, 0.5f});
    log(first).onEnter = [&](engine::Collider2D& other) {
        if (other.object().name == "enemy") rt.destroy(&other.object());
    };
    auto& second = box("second", {5, 0}, {0.2f, 0.5f});
    log(second);
    rt.step();
    take();
    moveTo(first, {0, 0});
    moveTo(second, {0.1f, 0});
    rt.step();
    // The enemy (registered first) hears each hit before the bullet; the first bullet's handler
    // asks for its destruction, the second hit still reaches it, and the survivors hear the
    // leave when it goes at the end of the frame.
    EXPECT_EQ(take(), (Lines{"enemy:enter:first", "first:enter:enemy", "enemy:enter:second", "second:enter:enemy",
                             "first:exit:enemy", "second:exit:enemy"}));
}

TEST_F(ContactEvents, CollidersMadeInAHandlerJoinNextStep) {
    auto& a = box("a", {0, 0}, {1, 1});
    auto& b = box("b", {5, 0}, {1, 1});
    log(b);
    bool spawned = false;
    log(a).onEnter = [&](engine::Collider2D&) {
        if (spawned) return;
        spawned = true;
        auto& spawn = box("spawn", {0, 0}, {1, 1});
        log(spawn);
    };
    rt.step();
    moveTo(b, {0.5f, 0});
    rt.step();
    EXPECT_EQ(take(), (Lines{"a:enter:b", "b:enter:a"}));
    rt.step();
    EXPECT_EQ(take(), (Lines{"a:enter:spawn", "spawn:enter:a", "b:enter:spawn", "spawn:enter:b"}));
}

TEST_F(ContactEvents, DeactivatingInAHandlerDoesNotDisturbThePass) {
    auto& a = box("a", {0, 0}, {1, 1});
    auto& b = box("b", {5, 0}, {1, 1});
    log(a, "a1").onEnter = [&](engine::Collider2D& other) { other.object().setActive(false); };
    log(a, "a2");
    log(b);
    rt.step();
    moveTo(b, {0.5f, 0});
    rt.step();
    // b went inactive before its turn, so it hears nothing; the next step ends the contact.
    EXPECT_EQ(take(), (Lines{"a1:enter:b", "a2:enter:b"}));
    rt.step();
    EXPECT_EQ(take(), (Lines{"a1:exit:b", "a2:exit:b"}));
}

// ---------------------------------------------------------------- switching off and going away

TEST_F(ContactEvents, DisablingAColliderEndsItsContactsOnTheNextStep) {
    auto& a = box("a", {0, 0}, {1, 1});
    auto& b = box("b", {0.5f, 0}, {1, 1});
    log(a);
    log(b);
    rt.step();
    take();
    auto* collider = b.getComponent<engine::BoxCollider2D>();
    collider->setEnabled(false);
    EXPECT_TRUE(take().empty()) << "nothing inside the call";
    rt.step();
    EXPECT_EQ(take(), (Lines{"a:exit:b", "b:exit:a"}));
    rt.step();
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(world().overlapCircleAll({0.5f, 0}, 0.1f) == std::vector<engine::Collider2D*>{a.getComponent<engine::Collider2D>()});
    collider->setEnabled(true);
    rt.step();
    EXPECT_EQ(take(), (Lines{"a:enter:b", "b:enter:a"}));
}

TEST_F(ContactEvents, DeactivatedSideIsSilentAndComesBackFresh) {
    auto& a = box("a", {0, 0}, {1, 1});
    auto& b = box("b", {0.5f, 0}, {1, 1});
    log(a);
    log(b);
    rt.step();
    take();
    b.setActive(false);
    rt.step();
    EXPECT_EQ(take(), (Lines{"a:exit:b"}));
    // Moved far while inactive and back in play: no sweep along the jump.
    auto& c = box("c", {10, 0}, {1, 1});
    log(c);
    moveTo(b, {20, 0});
    b.setActive(true);
    rt.step();
    EXPECT_TRUE(take().empty());
    (void)c;
}

TEST_F(ContactEvents, DestroyAskedBeforeTheStepMakesNoNewContacts) {
    auto& a = box("a", {0, 0}, {1, 1});
    auto& b = box("b", {0.5f, 0}, {1, 1});
    auto& c = box("c", {5, 0}, {1, 1});
    log(a);
    log(b);
    log(c);
    rt.step();
    take();
    moveTo(b, {5, 0});  // would touch c, and leave a
    rt.destroy(&b);
    rt.step();
    // No enter with c; the open contact with a ends when b is gone, heard by a alone.
    EXPECT_EQ(take(), (Lines{"a:exit:b"}));
    EXPECT_EQ(world().contactCount(), 0u);
}

TEST_F(ContactEvents, BothSidesDestroyedHearNothing) {
    auto& a = box("a", {0, 0}, {1, 1});
    auto& b = box("b", {0.5f, 0}, {1, 1});
    log(a);
    log(b);
    rt.step();
    take();
    rt.destroy(&a);
    rt.destroy(&b);
    rt.step();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(world().contactCount(), 0u);
    EXPECT_EQ(world().colliderCount(), 0u);
}

TEST_F(ContactEvents, ChildShapesDieWithTheirParentQuietly) {
    auto& parent = box("parent", {0, 0}, {1, 1});
    auto& child = rt.createObject("child", &parent);
    child.addComponent<engine::CircleCollider2D>(0.5f);
    log(child);
    auto& other = box("other", {0.6f, 0}, {1, 1});
    log(other);
    rt.step();
    take();
    rt.destroy(&parent);
    rt.step();
    EXPECT_EQ(take(), (Lines{"other:exit:parent", "other:exit:child"}));
}

TEST_F(ContactEvents, SceneChangeAndClearingEndContactsSilently) {
    rt.registerScene(0, "first", [this](engine::Runtime&) {
        log(box("a", {0, 0}, {1, 1}));
        log(box("b", {0.5f, 0}, {1, 1}));
    });
    rt.registerScene(1, "second", [](engine::Runtime&) {});
    rt.loadScene(0);
    rt.step();
    EXPECT_EQ(take(), (Lines{"a:enter:b", "b:enter:a"}));
    rt.loadScene(1);  // outside a frame: at once
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(world().contactCount(), 0u);

    rt.loadScene(0);
    rt.step();
    take();
    struct Loader : engine::Component {
        void onFrame() override { runtime().loadScene(1); }
    };
    rt.createObject("loader").addComponent<Loader>();
    rt.step();  // the load happens at the end of this frame
    EXPECT_TRUE(take().empty());

    log(box("c", {0, 0}, {1, 1}));
    log(box("d", {0.5f, 0}, {1, 1}));
    rt.step();
    take();
    rt.clear();
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(world().colliderCount(), 0u);
}

}  // namespace
