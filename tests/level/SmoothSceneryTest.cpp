// The window's drawing between steps with the game's own movers: a background tile that
// wraps round and a pooled shot taken again are drawn where they are, while a shot in flight
// is drawn part of the way.
#include <gtest/gtest.h>

#include <memory>

#include "level/DirectMoving.h"
#include "level/PoolingController.h"
#include "level/RepeatingBackground.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/MotionHistory.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"

using engine::Vec2;

namespace {

engine::SpritePtr square() {
    auto s = std::make_shared<engine::Sprite>();
    s->texture = 1;
    s->width = s->height = 100;
    s->pixelsPerUnit = 100;
    return s;
}

class SmoothSceneryTest : public ::testing::Test {
protected:
    engine::Runtime rt{5};
    engine::SceneRenderer renderer;
    engine::MotionHistory history;

    SmoothSceneryTest() {
        rt.setService(std::make_shared<engine::Screen>(engine::Screen{540, 960}));
        rt.createObject("Main Camera").addComponent<engine::Camera>().orthographicSize = 4.8f;
    }

    // One step as the window runs its last step of a frame: poses noted first.
    void stepNoting() {
        history.capture(rt);
        rt.step();
    }
    // World y of the quad of the given renderer drawn a quarter of the way into the last step.
    float drawnY(const engine::SpriteRenderer& which) {
        engine::FrameBlend blend{&history, 0.25f, rt.time().deltaTime};
        const engine::DrawList& list = renderer.build(rt, &blend);
        // Quads come in creation order here (one sorting order); find ours by its texture.
        for (const auto& c : list.commands)
            if (auto* q = std::get_if<engine::DrawQuad>(&c); q && q->texture == which.sprite->texture)
                return (480 - (q->corners[0].y + q->corners[2].y) / 2) / 100;
        ADD_FAILURE() << "not drawn";
        return 0;
    }
};

TEST_F(SmoothSceneryTest, AWrappingTileIsDrawnWhereItIsOnlyOnTheStepItWraps) {
    auto& tile = rt.createObject("Tile");
    tile.transform().setPosition({0, -3.9f, 0});
    auto& r = tile.addComponent<engine::SpriteRenderer>();
    r.sprite = square();
    tile.addComponent<nebula::RepeatingBackground>().verticalSize = 4;
    tile.addComponent<nebula::DirectMoving>().speed = -3;  // 0.05 a step
    int wraps = 0;
    for (int i = 0; i < 8; ++i) {
        const float before = tile.transform().position().y;
        stepNoting();
        const float now = tile.transform().position().y;
        if (now > before) {
            ++wraps;
            EXPECT_NEAR(drawnY(r), now, 1e-4f) << "the wrap is drawn where the tile is, step " << i;
        } else {
            EXPECT_NEAR(drawnY(r), before + (now - before) * 0.25f, 1e-4f) << "scrolling, step " << i;
        }
    }
    EXPECT_EQ(wraps, 1);
}

TEST_F(SmoothSceneryTest, APooledShotTakenAgainIsDrawnAtItsNewPlace) {
    const engine::Template shot = engine::makeTemplate("Shot", [](engine::SceneObject& o) {
        o.addComponent<engine::SpriteRenderer>().sprite = square();
        o.addComponent<nebula::DirectMoving>().speed = 6;
    });
    rt.beginBuild();
    auto& pool = rt.createObject("Pool").addComponent<nebula::PoolingController>();
    pool.poolingObjectsClass = {{shot, 1}};
    rt.endBuild();
    rt.step();

    engine::SceneObject* s = pool.GetPoolingObject(shot);
    s->transform().setPosition({0, -2, 0});
    s->setActive(true);
    rt.step();
    const auto& r = *s->getComponent<engine::SpriteRenderer>();
    const float flying = s->transform().position().y;
    stepNoting();
    EXPECT_NEAR(drawnY(r), flying + 0.1f * 0.25f, 1e-4f) << "in flight: a quarter of its 0.1 step";

    // Given back and taken again for a shot from a little further up, inside one step.
    history.capture(rt);
    s->setActive(false);
    engine::SceneObject* again = pool.GetPoolingObject(shot);
    ASSERT_EQ(again, s);
    again->transform().setPosition({0, 0.5f, 0});
    again->setActive(true);
    rt.step();
    EXPECT_NEAR(drawnY(r), again->transform().position().y, 1e-4f);
}

}  // namespace
