/*
 * Checks how the drone follows fingers, keys and the stick, and how the borders hold it. The
 * fixture owns a runtime, a script that plays input frame by frame, and a camera; each test adds
 * its own drone, writes input for chosen frames and runs up to the frame it wants to look at.
 * Finger positions are given in world units and turned into screen points by the same camera, so
 * the expected moves can be read straight from the numbers. One test leaves the fixture aside to
 * run without a camera.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "level/PlayerMoving.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using engine::Vec2;
using engine::Vec3;
using nebula::PlayerMoving;

namespace {

// A 540 x 960 screen seen by a camera at the origin (view 10.0125 x 17.8 world units), so
// the default margins of 1.5 keep the drone in x [-3.50625, 3.50625], y [-7.4, 7.4].
class PlayerMovingTest : public ::testing::Test {
protected:
    // Half the view height times the screen's aspect: 8.9 * 540 / 960 = 5.00625.
    static constexpr float kHalfWidth = 5.00625f;
    static constexpr float kMaxX = kHalfWidth - 1.5f;
    static constexpr float kMaxY = 8.9f - 1.5f;

    // Must stay above script, whose initializer takes the input from this runtime.
    engine::Runtime rt{5};
    engine::ScriptedInput script{engine::Input::of(rt)};
    engine::Camera* camera = nullptr;
    PlayerMoving* mover = nullptr;

    // Creates just the camera. The drone is left to the tests, so they can change the screen or
    // the camera before it exists.
    void SetUp() override {
        auto& cam = rt.createObject("Main Camera");
        camera = &cam.addComponent<engine::Camera>();
    }

    // mover points to the drone added last; an earlier one stays in the scene. Call this before
    // dronePos or any use of mover.
    void addDrone(Vec3 at) {
        auto& drone = rt.createObject("Drone");
        drone.transform().setPosition(at);
        mover = &drone.addComponent<PlayerMoving>();
    }
    Vec3 dronePos() const { return mover->transform().position(); }

    // Screen point of a world point, for fingers placed in world terms.
    Vec2 screenOf(Vec3 world) const { return camera->worldToScreenPoint(world).xy(); }
    // Runs the frames of the script up to and including `frame`.
    void runThrough(long long frame) { script.run(rt, frame + 1 - script.frame()); }
};

TEST_F(PlayerMovingTest, BordersComeFromTheCameraViewAndTheOffsets) {
    // The aspect is 0.6, so a half height of 5 gives a half width of 3. With the camera at (1, 2)
    // the limits come to x from -1 to 2 and y from -2.5 to 6.75.
    rt.setService(std::make_shared<engine::Screen>(engine::Screen{600, 1000}));
    camera->orthographicSize = 5;  // view 6 x 10
    camera->transform().setPosition({1, 2, 0});
    addDrone({0, 0, 0});
    // Four different offsets, set before the first step, so a swapped side or axis can't go
    // unnoticed.
    mover->borders.minXOffset = 1;
    mover->borders.maxXOffset = 2;
    mover->borders.minYOffset = 0.5f;
    mover->borders.maxYOffset = 0.25f;
    rt.step();
    EXPECT_TRUE(mover->mainCamera == camera);
    EXPECT_FLOAT_EQ(mover->borders.minX, 1 - 3 + 1);
    EXPECT_FLOAT_EQ(mover->borders.maxX, 1 + 3 - 2);
    EXPECT_FLOAT_EQ(mover->borders.minY, 2 - 5 + 0.5f);
    EXPECT_FLOAT_EQ(mover->borders.maxY, 2 + 5 - 0.25f);
}

TEST_F(PlayerMovingTest, DragMovesByTheFingersDistanceNotToTheFinger) {
    // Expected end: (1, 1) plus (2, -1) is (3, 0), still inside the borders. A drone that jumped
    // to the finger would end near (-1, -6) instead.
    addDrone({1, 1, 0});
    long long end = 0;
    // Starts far from the drone and moves 2 right and 1 down in world units.
    script.drag(0, 0, screenOf({-3, -5, 0}), screenOf({-1, -6, 0}), 8, &end);
    runThrough(end);
    EXPECT_NEAR(dronePos().x, 3, 1e-3f);
    EXPECT_NEAR(dronePos().y, 0, 1e-3f);
    EXPECT_FALSE(mover->isDragging);
}

TEST_F(PlayerMovingTest, TouchWithoutMovementLeavesTheDrone) {
    addDrone({1, 1, 0});
    script.tap(0, 0, screenOf({-3, 6, 0}));
    // On a fresh script this runs the single frame 0, in which the finger lands; it lifts in frame
    // 1.
    runThrough(0);
    EXPECT_TRUE(mover->isDragging);
    runThrough(1);
    EXPECT_FALSE(mover->isDragging);
    EXPECT_EQ(dronePos(), (Vec3{1, 1, 0}));
}

TEST_F(PlayerMovingTest, BorderStopsTheDroneAndDraggingBackMovesItAtOnce) {
    // From 3 the drone is stopped at 3.50625, and one unit back gives 2.50625. If the overshoot
    // were remembered, it would count back from 5 to 4 and still be stuck at the border.
    addDrone({3, 0, 0});
    script.down(0, 0, screenOf({0, 0, 0}));
    script.move(1, 0, screenOf({2, 0, 0}));  // would take the drone to 5
    script.move(2, 0, screenOf({1, 0, 0}));  // one unit back
    runThrough(1);
    EXPECT_FLOAT_EQ(dronePos().x, kMaxX);
    runThrough(2);
    EXPECT_NEAR(dronePos().x, kMaxX - 1, 1e-4f);
}

TEST_F(PlayerMovingTest, TwoFingersHoldTheDroneAndTheDragGoesOnFromTheLastPointer) {
    addDrone({0, 0, 0});
    script.down(0, 0, screenOf({0, 0, 0}));
    script.move(1, 0, screenOf({1, 0, 0}));   // drone to x 1
    script.down(2, 1, screenOf({-2, 3, 0}));  // a second finger
    script.move(3, 0, screenOf({1, 2, 0}));
    script.move(3, 1, screenOf({-1, 3, 0}));
    script.up(4, 1, screenOf({-1, 3, 0}));
    script.move(6, 0, screenOf({1.5f, 2, 0}));  // alone again
    runThrough(1);
    EXPECT_NEAR(dronePos().x, 1, 1e-4f);
    // Frame 5 is the subtle one: the first finger is alone again and rests at (1, 2), but it
    // doesn't move, so the drone holds. The pending distance is applied with its next move in
    // frame 6.
    for (long long f = 2; f <= 5; ++f) {
        runThrough(f);
        SCOPED_TRACE("frame " + std::to_string(f));
        EXPECT_NEAR(dronePos().x, 1, 1e-4f);
        EXPECT_NEAR(dronePos().y, 0, 1e-4f);
        EXPECT_TRUE(mover->isDragging);
    }
    runThrough(6);
    // Measured from the pointer recorded before the second finger: (1, 0) -> (1.5, 2).
    EXPECT_NEAR(dronePos().x, 1.5f, 1e-4f);
    EXPECT_NEAR(dronePos().y, 2, 1e-4f);
}

TEST_F(PlayerMovingTest, FingerThatNeverBeganAloneDoesNotDrag) {
    addDrone({0, 0, 0});
    // Both fingers land in the same frame, so no single touch ever began.
    script.down(0, 0, screenOf({2, 2, 0}));
    script.down(0, 1, screenOf({-2, -2, 0}));
    // From frame 2 one finger is left, and it moves in frame 3. That alone must not start a drag.
    script.up(1, 1, screenOf({-2, -2, 0}));
    script.move(3, 0, screenOf({3, 3, 0}));
    runThrough(3);
    EXPECT_FALSE(mover->isDragging);
    EXPECT_EQ(dronePos(), (Vec3{0, 0, 0}));
}

TEST_F(PlayerMovingTest, DepthIsZeroAfterEveryFrame) {
    addDrone({0.5f, -2, 3.5f});
    rt.step();
    EXPECT_EQ(dronePos(), (Vec3{0.5f, -2, 0}));
}

TEST_F(PlayerMovingTest, DroneOutsideTheViewIsPulledInside) {
    addDrone({-20, 20, 0});
    rt.step();
    EXPECT_FLOAT_EQ(dronePos().x, -kMaxX);
    EXPECT_FLOAT_EQ(dronePos().y, kMaxY);
}

TEST_F(PlayerMovingTest, CrossedLimitsFavourTheLowerBound) {
    addDrone({0, 0, 0});
    // The first step computes the limits from the camera. The values written next survive the
    // following steps, so the limits are not worked out again each frame.
    rt.step();
    mover->borders.minX = 1;
    mover->borders.maxX = -1;
    rt.step();
    // Only one limit is applied per frame: 0 is below 1 and becomes 1, and isn't then cut to -1.
    // std::clamp can't replace this, as its behaviour is undefined when the minimum exceeds the
    // maximum.
    EXPECT_FLOAT_EQ(dronePos().x, 1);  // below the minimum
    mover->transform().setPosition({5, 0, 0});
    rt.step();
    EXPECT_FLOAT_EQ(dronePos().x, -1);  // not below the minimum, above the maximum
}

TEST_F(PlayerMovingTest, InactiveControlNeitherReadsTouchesNorClamps) {
    addDrone({-20, 0, 2});
    mover->controlIsActive = false;
    long long end = 0;
    script.drag(0, 0, screenOf({0, 0, 0}), screenOf({1, 1, 0}), 4, &end);
    runThrough(end);
    // The depth of 2 stays as well, so the reset to zero also depends on the active control.
    EXPECT_EQ(dronePos(), (Vec3{-20, 0, 2}));
    EXPECT_FALSE(mover->isDragging);
}

// --------------------------------------------------------------- keys and the stick

TEST_F(PlayerMovingTest, HeldKeysSteerAtTheKeySpeedAndADiagonalIsNoFaster) {
    using engine::Key;
    struct Case {
        const char* name;
        std::vector<Key> keys;
        Vec2 direction;
    };
    // One over the square root of two, so that a diagonal has length 1.
    const float d = 0.70710678f;
    const Case cases[] = {
        {"right", {Key::Right}, {1, 0}},
        {"left", {Key::Left}, {-1, 0}},
        {"up", {Key::Up}, {0, 1}},
        {"down", {Key::Down}, {0, -1}},
        {"up and left", {Key::Up, Key::Left}, {-d, d}},
        {"down and right", {Key::Down, Key::Right}, {d, -d}},
        {"left and right cancel", {Key::Left, Key::Right}, {0, 0}},
    };
    constexpr int kFrames = 20;  // a third of a second: inside the borders
    addDrone({0, 0, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the centre; otherwise the distances would add up and run into a
        // border.
        mover->transform().setPosition({0, 0, 0});
        for (Key k : c.keys) script.holdKey(script.frame(), k, kFrames);
        // The 10 extra frames after the release show that the drone stops with the key instead of
        // drifting on.
        script.run(rt, kFrames + 10);
        const float reach = PlayerMoving::kKeySpeed * kFrames / 60.0f;
        EXPECT_NEAR(dronePos().x, c.direction.x * reach, 1e-3f);
        EXPECT_NEAR(dronePos().y, c.direction.y * reach, 1e-3f);
    }
}

TEST_F(PlayerMovingTest, TheStickSteersByItsTiltAndNeverFasterThanTheKeys) {
    addDrone({0, 0, 0});
    // A tilt holds until the next entry: half right for frames 0 to 29, full down for 30 to 44,
    // the corner for 45 to 59, then centred. At 60 frames a second those are 0.5 s, 0.25 s and
    // 0.25 s, the factors used below.
    script.stick(0, {0.5f, 0}).stick(30, {0, -1}).stick(45, {1, 1}).stick(60, {0, 0});
    runThrough(29);
    EXPECT_NEAR(dronePos().x, 0.5f * PlayerMoving::kKeySpeed * 0.5f, 1e-3f);
    runThrough(44);
    EXPECT_NEAR(dronePos().y, -PlayerMoving::kKeySpeed * 0.25f, 1e-3f);
    const Vec3 before = dronePos();
    runThrough(59);
    // Pushed into a corner: full speed, not 1.41 times it.
    const float moved = (dronePos() - before).xy().length();
    EXPECT_NEAR(moved, PlayerMoving::kKeySpeed * 0.25f, 1e-3f);
    const Vec3 still = dronePos();
    runThrough(70);
    EXPECT_EQ(dronePos(), still);  // centred again
}

TEST_F(PlayerMovingTest, KeysStopAtTheBordersAndAddToAFingersDrag) {
    addDrone({0, 0, 0});
    script.holdKey(0, engine::Key::Right, 120);  // would go 16 units
    runThrough(130);
    EXPECT_FLOAT_EQ(dronePos().x, kMaxX);

    // A finger drags 2 units left over 10 frames while up is held for the same frames.
    const long long start = script.frame();
    long long end = 0;
    // Finger and key act on different axes, so their shares can be checked apart: x falls by 2
    // from the right border, y rises by ten frames of key speed.
    script.drag(start, 0, screenOf({1, 0, 0}), screenOf({-1, 0, 0}), 10, &end);
    script.holdKey(start + 1, engine::Key::Up, 10);
    runThrough(end + 2);
    EXPECT_NEAR(dronePos().x, kMaxX - 2, 1e-3f);
    EXPECT_NEAR(dronePos().y, PlayerMoving::kKeySpeed * 10 / 60.0f, 1e-3f);
}

TEST_F(PlayerMovingTest, KeysMoveNothingWhileTheLevelIsPausedOrTheControlIsOff) {
    addDrone({0, 0, 0});
    // With the time scale at zero the frames still run and the input is still read in, but no game
    // time passes, so a speed yields no distance.
    rt.setTimeScale(0);
    script.holdKey(0, engine::Key::Left, 20).stick(0, {0, 1});
    runThrough(10);
    EXPECT_EQ(dronePos(), (Vec3{0, 0, 0}));
    rt.setTimeScale(1);
    mover->controlIsActive = false;
    runThrough(19);
    EXPECT_EQ(dronePos(), (Vec3{0, 0, 0}));
    mover->controlIsActive = true;
    // The key was held for frames 0 to 19, so in frame 20 the stick acts alone: one frame of full
    // speed upward, with nothing saved up from the paused or switched-off frames.
    runThrough(20);
    EXPECT_NEAR(dronePos().y, PlayerMoving::kKeySpeed / 60.0f, 1e-4f);  // the stick is still pushed
}

TEST(PlayerMovingNoCamera, DroneStaysAndTheGapIsLogged) {
    engine::Runtime rt{5};
    engine::ScriptedInput script{engine::Input::of(rt)};
    auto& drone = rt.createObject("Drone");
    drone.transform().setPosition({4, 4, 1});
    auto& mover = drone.addComponent<PlayerMoving>();
    // Starts after the mover was added, so the error counted below comes from the frames that run.
    // It must appear once, not once per frame.
    engine::LogCapture log;
    long long end = 0;
    script.drag(0, 0, {10, 10}, {200, 300}, 4, &end);
    script.run(rt, end + 1);
    EXPECT_EQ(log.errorCount(), 1);
    // Without a camera even the depth of 1 is kept, where a mover with a camera would set it to
    // zero.
    EXPECT_EQ(drone.transform().position(), (Vec3{4, 4, 1}));
    EXPECT_FALSE(mover.mainCamera);
}

TEST_F(PlayerMovingTest, FirstLiveMoverIsRegisteredAndALostOneIsReplaced) {
    addDrone({0, 0, 0});
    PlayerMoving* first = mover;
    EXPECT_TRUE(PlayerMoving::instance == first);
    addDrone({0, 0, 0});
    // The second mover doesn't take the place of a live first one.
    EXPECT_TRUE(PlayerMoving::instance == first);
    rt.destroy(&first->object());
    // Lets the destruction take effect before the next drone is added. The second mover is still
    // alive but doesn't step in; the new one takes the free place as soon as it is added.
    rt.step();
    addDrone({0, 0, 0});
    EXPECT_TRUE(PlayerMoving::instance == mover);
}

}  // namespace
