/*
 * Checks that clips drive an object's position, rotation, alpha and sprite, whether played
 * directly or fired through Animator triggers. The tests hand a clip to an Animation on one shared
 * object, advance the runtime by frames and read the pose back. A frame is 1/60 s, so 30 frames
 * reach the middle of a one-second clip. Except where a test adds them late on purpose, clips are
 * set inside the fixture's build step, before the component's hooks run. The last test evaluates a
 * curve alone, without a runtime.
 */
#include "platform/render/Animation.h"

#include "platform/engine/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "tests/render/RenderFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

// Height climbs in a straight line, so y is ten times the elapsed seconds: 0.25 s gives 2.5.
AnimationClipPtr rise(WrapMode wrap = WrapMode::Once) {
    AnimationClip c;
    c.name = "Rise";
    c.length = 1;
    c.wrap = wrap;
    c.curve(AnimProperty::PositionY, {{0, 0}, {1, 10}});
    return makeClip(c);
}

// The first and last keys are both 0, so a new lap starts without a jump.
AnimationClipPtr blink() {
    AnimationClip c;
    c.name = "Not-Enough-In";
    c.length = 1;
    c.wrap = WrapMode::Loop;
    c.curve(AnimProperty::Alpha, {{0, 0}, {0.5f, 1}, {1, 0}});
    return makeClip(c);
}

class AnimationTest : public RenderTest {
protected:
    // Built after the RenderTest base, which is why rt can already be used here.
    SceneObject& obj = rt.createObject("drone");
    Animation& anim(std::vector<AnimationClipPtr> clips, bool autoPlay = false) {
        return add<Animation>(obj, [&](Animation& a) {
            a.clips = std::move(clips);
            a.playAutomatically = autoPlay;
        });
    }
    float y() const { return obj.transform().localPosition().y; }
};

TEST_F(AnimationTest, OnceClipPlaysToItsLastKeyAndStops) {
    auto& a = anim({rise()});
    ASSERT_TRUE(a.play("Rise"));
    EXPECT_TRUE(a.isPlaying("Rise"));
    EXPECT_FLOAT_EQ(y(), 0);
    rt.runFrames(30);
    EXPECT_NEAR(y(), 5, 1e-3);
    // 61 frames in total, one past the clip's single second, so the end is surely crossed.
    rt.runFrames(31);
    EXPECT_FLOAT_EQ(y(), 10);
    EXPECT_FALSE(a.isPlaying());
}

TEST_F(AnimationTest, StopAndDisablingFreezeThePose) {
    auto& a = anim({rise()}, true);
    EXPECT_TRUE(a.isPlaying("Rise")) << "plays its default clip when enabled";
    rt.runFrames(30);
    a.stop();
    rt.runFrames(30);
    EXPECT_NEAR(y(), 5, 1e-3);

    // Playing again starts from the first key: 15 frames give 2.5, not 7.5 carried on from the
    // stopped pose.
    a.play("Rise");
    rt.runFrames(15);
    a.setEnabled(false);  // what the level does when the drone starts shooting
    EXPECT_FALSE(a.isPlaying());
    rt.runFrames(60);
    EXPECT_NEAR(y(), 2.5, 1e-3);
}

TEST_F(AnimationTest, ClipsGivenAfterAddingStillPlayAutomatically) {
    auto& a = obj.addComponent<Animation>();  // enabled at once, with no clips yet
    a.addClip(rise());
    rt.step();
    EXPECT_TRUE(a.isPlaying("Rise"));
}

TEST_F(AnimationTest, LoopingClipKeepsPlaying) {
    auto& sr = add<SpriteRenderer>(obj, [](SpriteRenderer& r) { r.sprite = makeSprite(1, 4, 4); });
    auto& a = anim({blink()});
    a.play("Not-Enough-In");
    rt.runFrames(15);  // 0.25 s
    EXPECT_NEAR(sr.color.a, 0.5f, 1e-3);
    // 75 frames are 1.25 s, which wraps to 0.25 s and the same alpha.
    rt.runFrames(60);  // one more lap
    EXPECT_NEAR(sr.color.a, 0.5f, 1e-3);
    EXPECT_TRUE(a.isPlaying("Not-Enough-In"));
}

TEST_F(AnimationTest, SpriteFramesAndChildPaths) {
    auto& child = rt.createObject("Hull", &obj);
    auto& sr = add<SpriteRenderer>(child, [](SpriteRenderer&) {});
    auto f0 = makeSprite(1, 4, 4), f1 = makeSprite(2, 4, 4);
    AnimationClip c;
    c.name = "Flicker";
    c.length = 0.5f;
    c.spriteFrames = {{0, f0}, {0.25f, f1}};
    c.spritePath = "Hull";
    c.curve(AnimProperty::Rotation, {{0, 0}, {0.5f, 90}}, "Hull");
    auto& a = anim({makeClip(c)});
    a.play("Flicker");
    // Read before any frame has run, so play() itself must apply the pose at time 0.
    EXPECT_EQ(sr.sprite, f0);
    // 20 frames are 0.333 s: past the 0.25 s sprite key, and 90 * 0.333 / 0.5 = 60 degrees.
    rt.runFrames(20);
    EXPECT_EQ(sr.sprite, f1);
    EXPECT_NEAR(child.transform().localRotation(), 60, 1e-2);
}

TEST_F(AnimationTest, UnknownClipIsAWarningNotAPlay) {
    LogCapture log;
    auto& a = anim({rise()});
    EXPECT_FALSE(a.play("Fall"));
    EXPECT_FALSE(a.isPlaying());
    EXPECT_TRUE(log.contains("Animation clip not found: Fall"));
}

TEST_F(AnimationTest, AnimatorTriggerPlaysTheMappedClip) {
    anim({rise(), blink()});
    auto& an = add<Animator>(obj, [](Animator& x) {
        x.mapTrigger("open", "Rise");
        x.mapTrigger("warn", "Not-Enough-In");
    });
    auto* a = obj.getComponent<Animation>();
    // No frame runs between a trigger and its check, so the mapped clip must start within the
    // call.
    an.setTrigger("warn");
    EXPECT_TRUE(a->isPlaying("Not-Enough-In"));
    an.setTrigger("open");
    EXPECT_TRUE(a->isPlaying("Rise"));

    LogCapture log;
    an.setTrigger("nope");
    EXPECT_TRUE(log.contains("Animator trigger not found: nope"));

    // Off: the clip stops and a trigger waits for the animator to come back.
    an.setEnabled(false);
    EXPECT_FALSE(a->isPlaying());
    an.setTrigger("warn");
    EXPECT_FALSE(a->isPlaying());
    an.setEnabled(true);
    EXPECT_TRUE(a->isPlaying("Not-Enough-In"));
}

TEST(AnimationCurveTest, LinearBetweenKeysAndHeldOutside) {
    AnimationCurve c{AnimProperty::PositionX, "", {{0.5f, 2}, {1, 4}, {2, 0}}};
    EXPECT_FLOAT_EQ(c.evaluate(0), 2);
    // Halfway between the keys at 0.5 and 1, so halfway between 2 and 4. An empty curve, below,
    // gives 0.
    EXPECT_FLOAT_EQ(c.evaluate(0.75f), 3);
    EXPECT_FLOAT_EQ(c.evaluate(1.5f), 2);
    EXPECT_FLOAT_EQ(c.evaluate(9), 0);
    EXPECT_FLOAT_EQ(AnimationCurve{}.evaluate(1), 0);
}

}  // namespace
