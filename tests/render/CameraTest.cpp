// The main camera's conversions between world, viewport and screen points.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Vec3;

// Compares z as well, which the fixture's two-component expectNear leaves out.
void expectNear3(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

class CameraTest : public rendertest::RenderTest {
protected:
    // The base constructor has already made the camera. Being off the origin, it exposes a
    // conversion that forgets the camera's position.
    CameraTest() { camera->transform().setPosition({1, 2, -10}); }
};

TEST_F(CameraTest, ViewportCornersAreTheViewsCornersAroundTheCamera) {
    // 540 x 960 at 100 pixels a unit: 5.4 x 9.6 units around (1, 2).
    expectNear3(camera->viewportToWorldPoint({0, 0, 10}), {1 - 2.7f, 2 - 4.8f, 0}, "bottom left");
    expectNear3(camera->viewportToWorldPoint({1, 1, 10}), {1 + 2.7f, 2 + 4.8f, 0}, "top right");
    // The z passed in is the distance from the camera: -10 + 10 lands on world z 0.
    expectNear3(camera->screenToWorldPoint({270, 480, 10}), {1, 2, 0}, "the middle of the screen");
    EXPECT_FLOAT_EQ(camera->pixelsPerUnit(), 100);
}

TEST_F(CameraTest, WorldToScreenAndBackComesHome) {
    // The points vary in depth, and the third lies left of the view: (-2.5 - 1 + 2.7) / 5.4 is
    // about -0.15, so clamping to the viewport would break its round trip.
    for (const Vec3 world : {Vec3{0, 0, 0}, Vec3{3, 4, 0}, Vec3{-2.5f, 6.5f, 1}, Vec3{1, 2, -3}}) {
        const Vec3 screen = camera->worldToScreenPoint(world);
        expectNear3(camera->screenToWorldPoint(screen), world, "screen");
        expectNear3(camera->viewportToWorldPoint(camera->worldToViewportPoint(world)), world, "viewport");
    }
    expectNear3(camera->worldToScreenPoint({1, 2, 0}), {270, 480, 10}, "the camera's point is the middle");
}

}  // namespace
