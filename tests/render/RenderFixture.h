#pragma once
// A runtime with a 540 x 960 screen and a main camera at 100 pixels per world unit.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"

namespace rendertest {

inline engine::SpritePtr makeSprite(int texture, int w, int h, engine::Vec2 pivot = {0.5f, 0.5f}, int x = 0, int y = 0) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = "s" + std::to_string(texture);
    s->texture = texture;
    s->x = x;
    s->y = y;
    s->width = w;
    s->height = h;
    s->pixelsPerUnit = 100;
    s->pivot = pivot;
    return s;
}

inline std::vector<engine::DrawQuad> quads(const engine::DrawList& list) {
    std::vector<engine::DrawQuad> out;
    for (const auto& c : list.commands)
        if (auto* q = std::get_if<engine::DrawQuad>(&c)) out.push_back(*q);
    return out;
}

inline void expectNear(engine::Vec2 actual, engine::Vec2 expected, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class RenderTest : public ::testing::Test {
protected:
    engine::Runtime rt{3};
    engine::Camera* camera = nullptr;

    RenderTest() {
        rt.setService(std::make_shared<engine::Screen>(engine::Screen{540, 960}));
        auto& o = rt.createObject("Main Camera");
        camera = &o.addComponent<engine::Camera>();
        camera->orthographicSize = 4.8f;  // 960 / 9.6 = 100 pixels per unit
    }

    // Adds a component with its fields set before its hooks run, as scene data does.
    template <class T, class F>
    T& add(engine::SceneObject& o, F&& setUp) {
        rt.beginBuild();
        T& c = o.addComponent<T>();
        setUp(c);
        rt.endBuild();
        return c;
    }
};

}  // namespace rendertest
