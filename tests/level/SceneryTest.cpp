/*
 * Builds small scenes in an engine::Runtime and steps them in fixed frames to check straight
 * flight, background pictures, tile wrapping, the clearing boundary and timed effects. The case
 * tables outside the fixtures get a fresh runtime per case, while a fixture keeps one runtime for
 * its whole test. Whatever a component reads on creation has to be in place first, through a
 * template or, for the level number, through PlayerPreference. Results are read from transforms,
 * from captured log text and from engine::Ref handles, which turn false once their object is
 * destroyed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/PlayerPreference.h"
#include "level/Boundary.h"
#include "level/DirectMoving.h"
#include "level/RepeatingBackground.h"
#include "level/Tags.h"
#include "level/VisualEffect.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"

using engine::Vec2;
using engine::Vec3;
using nebula::DirectMoving;
using nebula::PlayerPreference;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The tolerance absorbs the float rounding that builds up over many small frame steps. EXPECT
// rather than ASSERT lets all three axes report in one run.
void expectNear(Vec3 got, Vec3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// ---------------------------------------------------------------- straight flight

TEST(DirectMovingFlight, FliesAlongItsOwnUpAxisBySpeedTimesScaledTime) {
    struct Case {
        float rotation;
        float speed;
        float timeScale;
        Vec3 perSecond;
    };
    // Rotation is in degrees, counter-clockwise: at 90 the up axis (0, 1) becomes (-1, 0), so
    // speed 6 gives (-6, 0) per second.
    const Case cases[] = {
        {0, 6, 1, {0, 6}},     {0, -6, 1, {0, -6}},  // a negative speed flies down the screen
        {90, 6, 1, {-6, 0}},   {180, 6, 1, {0, -6}},  // turned at spawn: up is turned with it
        {0, 6, 0.5f, {0, 3}},  {0, 6, 0, {0, 0}},     // scaled time; frozen while paused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("rotation " + std::to_string(c.rotation) + " speed " + std::to_string(c.speed) +
                     " scale " + std::to_string(c.timeScale));
        // A new runtime per case keeps the time scale of one case, above all the paused one, from
        // reaching the next.
        engine::Runtime rt;
        engine::SceneObject& o = rt.createObject("Bullet");
        o.transform().setPosition({1, 2, 3});
        o.transform().setRotation(c.rotation);
        o.addComponent<DirectMoving>().speed = c.speed;
        rt.setTimeScale(c.timeScale);
        // Taken after placement, so the check measures travel alone. For rotation 90 the bullet
        // goes from (1, 2, 3) to (-2, 2, 3), with z untouched.
        const Vec3 start = o.transform().position();
        rt.runFrames(30, kFrame);  // half a second of real time
        expectNear(o.transform().position(), start + c.perSecond * 0.5f, "after half a second");
    }
}

// No frame is run between creating a mover and reading the handle, so the mover has to register
// itself during addComponent, and a later one has to replace an earlier one.
TEST(DirectMovingFlight, InstanceIsTheNewestMover) {
    engine::Runtime rt;
    DirectMoving& first = rt.createObject("A").addComponent<DirectMoving>();
    EXPECT_EQ(DirectMoving::instance.get(), &first);
    DirectMoving& second = rt.createObject("B").addComponent<DirectMoving>();
    EXPECT_EQ(DirectMoving::instance.get(), &second);
}

// ---------------------------------------------------------------- background

class BackgroundTest : public ::testing::Test {
protected:
    // The level number is reached through static calls and not through the fixture's runtime, so
    // it is reset on both sides of a test. The runtime is a member, so it already exists here and
    // still exists in TearDown.
    void SetUp() override { PlayerPreference::ResetForTests(); }
    void TearDown() override { PlayerPreference::ResetForTests(); }

    // Each sprite is its own allocation, so comparing pointers is enough to tell which index was
    // chosen.
    std::vector<engine::SpritePtr> pictures(int n) {
        std::vector<engine::SpritePtr> out;
        for (int i = 0; i < n; ++i) out.push_back(std::make_shared<engine::Sprite>());
        return out;
    }
    engine::SceneObject& tile(const std::string& name) {
        engine::SceneObject& o = rt.createObject(name);
        o.addComponent<engine::SpriteRenderer>();
        return o;
    }
    // Made from a template, as in a scene: the fields are set before the mover is created.
    DirectMoving& mover(std::vector<engine::SpritePtr> sprites) {
        // The template's builder captures these locals and the sprite list by reference, so the
        // template must not be kept beyond this call. It is instantiated before the function
        // returns.
        engine::SceneObject* top = &tile("Top");
        engine::SceneObject* bottom = &tile("Bottom");
        auto tmpl = engine::makeTemplate("Background", [&](engine::SceneObject& o) {
            auto& m = o.addComponent<DirectMoving>();
            m.isImage = true;
            m.topImage = top;
            m.bottomImage = bottom;
            m.bgSprites = sprites;
        });
        return *rt.instantiate(tmpl)->getComponent<DirectMoving>();
    }
    // The tile must be set and must carry a SpriteRenderer, as those from tile() do; neither is
    // checked here.
    static const engine::SpritePtr& shown(const engine::Ref<engine::SceneObject>& tile) {
        return tile->getComponent<engine::SpriteRenderer>()->sprite;
    }

    engine::Runtime rt;
    engine::LogCapture log;
};

TEST_F(BackgroundTest, PlanetOfTheLevelPicksThePictureAndTheLastOneHoldsBeyond) {
    struct Case {
        int levelNo;
        int pictures;
        int shown;
    };
    // The expected index is levelNo / 10 in whole numbers, capped at the last picture. Level 25
    // gives 2 with five pictures, but with two pictures it is held at 1.
    const Case cases[] = {{0, 5, 0}, {9, 5, 0}, {10, 5, 1}, {25, 5, 2}, {25, 2, 1}, {49, 5, 4}, {49, 3, 2}, {3, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.levelNo) + " with " + std::to_string(c.pictures) + " pictures");
        // The level goes in before the mover is made, because the picture is chosen on creation
        // and no frame runs before the checks.
        PlayerPreference::levelNo(c.levelNo);
        const auto sprites = pictures(c.pictures);
        DirectMoving& m = mover(sprites);
        EXPECT_EQ(shown(m.topImage), sprites[static_cast<std::size_t>(c.shown)]);
        EXPECT_EQ(shown(m.bottomImage), sprites[static_cast<std::size_t>(c.shown)]);
    }
}

// Unlike mover(), this leaves isImage alone. tile() adds a renderer without a sprite, so a null
// sprite at the end means that nothing assigned a picture.
TEST_F(BackgroundTest, OrdinaryMoverLeavesTheTilesAlone) {
    engine::SceneObject& top = tile("Top");
    DirectMoving& m = rt.createObject("Bullet").addComponent<DirectMoving>();
    m.topImage = &top;
    m.bgSprites = pictures(2);
    EXPECT_EQ(top.getComponent<engine::SpriteRenderer>()->sprite, nullptr);
}

TEST_F(BackgroundTest, MapChangesThePictureOfBothTiles) {
    const auto sprites = pictures(4);
    DirectMoving& m = mover(sprites);
    m.UpdateBackground(3);
    EXPECT_EQ(shown(m.topImage), sprites[3]);
    EXPECT_EQ(shown(m.bottomImage), sprites[3]);

    // With four pictures the valid indices are 0 to 3, so 4 is the first one outside.
    m.UpdateBackground(4);
    EXPECT_TRUE(log.contains("Background index out of range: 4"));
    EXPECT_EQ(shown(m.topImage), sprites[3]) << "a bad index keeps the picture";
}

TEST_F(BackgroundTest, MissingPicturesOrTilesAreLoggedNotCrashed) {
    mover({});
    EXPECT_TRUE(log.contains("Background sprites are not assigned."));

    log.clear();
    // One picture is supplied so that the empty-list message is not the one under test here. Both
    // tile messages are expected, so a missing top tile must not cut the check of the bottom one
    // short.
    auto tmpl = engine::makeTemplate("Background", [&](engine::SceneObject& o) {
        auto& m = o.addComponent<DirectMoving>();
        m.isImage = true;
        m.bgSprites = pictures(1);
    });
    rt.instantiate(tmpl);
    EXPECT_TRUE(log.contains("Background topImage is not assigned."));
    EXPECT_TRUE(log.contains("Background bottomImage is not assigned."));
}

// ---------------------------------------------------------------- endless strip

TEST(RepeatingBackgroundWrap, OnlyATileBelowOneHeightJumpsUpTwoHeights) {
    struct Case {
        float y;
        Vec3 after;
    };
    // The comparison is strict and the jump is relative: with a height of 10, -10 stays, while
    // -10.5 becomes -10.5 + 20 = 9.5. Placing the tile at exactly 10 instead would lose the
    // overshoot and open a gap.
    const Case cases[] = {
        {-10, {2, -10, 5}},        // exactly one height down: not yet
        {-10.5f, {2, 9.5f, 0}},    // just below: up by two heights, z back to 0
        {3, {2, 3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("y " + std::to_string(c.y));
        engine::Runtime rt;
        engine::SceneObject& o = rt.createObject("Tile");
        o.transform().setPosition({2, c.y, 5});
        o.addComponent<nebula::RepeatingBackground>().verticalSize = 10;
        rt.step(kFrame);
        expectNear(o.transform().position(), c.after, "after one frame");
    }
}

TEST(RepeatingBackgroundWrap, TwoTilesScrolledDownNeverLeaveAGap) {
    engine::Runtime rt;
    engine::SceneObject& strip = rt.createObject("Background");
    auto& mover = strip.addComponent<DirectMoving>();
    // At 12 units a second the strip drops 0.2 per frame, so the 0.25 tolerances below leave room
    // for just over one frame of travel. The 600 frames cover 120 units, enough for each tile to
    // wrap several times.
    mover.speed = -12;
    std::vector<engine::SceneObject*> tiles;
    for (float y : {0.0f, 10.0f}) {
        engine::SceneObject& t = rt.createObject("Tile", &strip);
        t.transform().setLocalPosition({0, y, 0});
        t.addComponent<nebula::RepeatingBackground>().verticalSize = 10;
        tiles.push_back(&t);
    }
    for (int frame = 0; frame < 600; ++frame) {
        rt.step(kFrame);
        // The two tiles stay one height apart and together cover the view's middle.
        const float a = tiles[0]->transform().position().y;
        const float b = tiles[1]->transform().position().y;
        ASSERT_NEAR(std::abs(a - b), 10, 0.25f) << "frame " << frame;
        ASSERT_LE(std::min(a, b), 0.25f) << "frame " << frame;
    }
}

// ---------------------------------------------------------------- boundary

class BoundaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& cam = rt.createObject("Main Camera").addComponent<engine::Camera>();
        // This is half the height of the view, which is therefore 10 units high.
        cam.orthographicSize = 5;
        camera = &cam;
    }
    // Called by each test instead of SetUp, so that a test can first change the scene, for
    // instance by removing the camera. The collider is added before Boundary, so it is there when
    // Boundary looks for it.
    engine::SceneObject& boundary() {
        engine::SceneObject& o = rt.createObject("Boundary");
        o.addComponent<engine::BoxCollider2D>().setIsTrigger(true);
        box = &o;
        o.addComponent<nebula::Boundary>();
        return o;
    }
    // Returns a handle and not a reference, because tests ask it afterwards whether the object
    // still exists.
    engine::Ref<engine::SceneObject> flier(std::string_view tag, Vec3 at) {
        engine::SceneObject& o = rt.createObject(std::string(tag));
        o.tag = tag;
        o.transform().setPosition(at);
        o.addComponent<engine::BoxCollider2D>(Vec2{0.2f, 0.2f}).setIsTrigger(true);
        return &o;
    }

    engine::Runtime rt;
    engine::LogCapture log;
    engine::Camera* camera = nullptr;
    engine::SceneObject* box = nullptr;
};

TEST_F(BoundaryTest, BoxIsOneAndAHalfTimesTheView) {
    boundary();
    rt.step(kFrame);
    const Vec2 size = box->getComponent<engine::BoxCollider2D>()->size();
    EXPECT_NEAR(size.y, 15, 1e-4f);  // view height 10
    EXPECT_NEAR(size.x, 15 * camera->screen().aspect(), 1e-4f);
    EXPECT_EQ(box->getComponent<nebula::Boundary>()->boundareCollider.get(), box->getComponent<engine::BoxCollider2D>());
}

TEST_F(BoundaryTest, BulletsAndPickupsThatLeaveAreDestroyedOthersStay) {
    boundary();
    auto bullet = flier(nebula::tags::kProjectile, {0, 0});
    auto pickup = flier(nebula::tags::kBonus, {1, 0});
    auto enemy = flier(nebula::tags::kEnemy, {-1, 0});
    auto helper = flier(nebula::tags::kHelperDrone, {0, 1});
    auto staying = flier(nebula::tags::kProjectile, {0, -1});
    // These frames let the physics register the fliers as inside the box. Leaving can only be
    // noticed for something that was inside before.
    rt.runFrames(2, kFrame);

    // The box reaches 7.5 units up from its centre, so a height of 20 is well outside. The staying
    // bullet is left out on purpose.
    for (auto* o : {bullet.get(), pickup.get(), enemy.get(), helper.get()}) o->transform().setPosition({0, 20});
    rt.runFrames(2, kFrame);

    EXPECT_FALSE(bullet);
    EXPECT_FALSE(pickup);
    EXPECT_TRUE(enemy);
    EXPECT_TRUE(helper);
    EXPECT_TRUE(staying) << "a bullet inside the box stays";
}

TEST_F(BoundaryTest, NoCameraOrNoBoxIsLoggedNotCrashed) {
    rt.destroy(&camera->object());
    // Lets the camera's removal take effect before the boundary is made.
    rt.step(kFrame);
    boundary();
    rt.step(kFrame);
    EXPECT_TRUE(log.contains("Boundary needs a main camera."));

    log.clear();
    // There is still no camera at this point, so the missing collider must be reported even then.
    rt.createObject("Bare").addComponent<nebula::Boundary>();
    rt.step(kFrame);
    EXPECT_TRUE(log.contains("Boundary has no box collider."));
}

// ---------------------------------------------------------------- effects

TEST(VisualEffectLife, RemovesItselfAfterItsTimeInSceneTime) {
    engine::Runtime rt;
    auto tmpl = engine::makeTemplate("Boom", [](engine::SceneObject& o) {
        o.addComponent<nebula::VisualEffect>().destructionTime = 0.5f;
    });
    engine::Ref<engine::SceneObject> boom = rt.instantiate(tmpl);
    rt.runFrames(27, kFrame);  // 0.45 s
    EXPECT_TRUE(boom);

    // Paused: scene time stands still and so does the effect.
    rt.setTimeScale(0);
    rt.runFrames(120, kFrame);
    EXPECT_TRUE(boom);

    rt.setTimeScale(1);
    // Brings scene time to 29 frames, about 0.483 s; the two seconds of paused frames add nothing.
    // The next two frames reach 31, about 0.517 s. The test avoids checking at 30 frames, where
    // rounding would decide the result.
    rt.runFrames(2, kFrame);
    EXPECT_TRUE(boom);
    rt.runFrames(2, kFrame);  // past 0.5 s of scene time
    EXPECT_FALSE(boom);
}

}  // namespace
