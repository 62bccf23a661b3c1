#pragma once
// A runtime with a 540 x 960 screen, touch input driven by a script and one overlay canvas.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace uitest {

class UiTest : public ::testing::Test {
protected:
    engine::Runtime rt{5};
    engine::Input& input = rt.setService(std::make_shared<engine::Input>());
    engine::Screen& screen = rt.setService(std::make_shared<engine::Screen>(engine::Screen{540, 960}));
    engine::ScriptedInput script{input};
    engine::SceneObject& canvasObject = rt.createObject("Canvas");
    engine::Canvas& canvas = canvasObject.addComponent<engine::Canvas>();

    // A rectangle at a fixed size with its bottom-left corner at `at` in its parent.
    engine::RectTransform& box(engine::SceneObject* parent, const std::string& name, engine::Vec2 at, engine::Vec2 size) {
        auto& o = rt.createObject(name, parent ? parent : &canvasObject);
        auto& r = o.addComponent<engine::RectTransform>();
        r.place({0, 0}, at, size, {0, 0});
        return r;
    }

    // A button with an image, counting its clicks.
    engine::Button& button(engine::SceneObject* parent, const std::string& name, engine::Vec2 at, engine::Vec2 size,
                           int* clicks) {
        auto& r = box(parent, name, at, size);
        r.object().addComponent<engine::Image>();
        auto& b = r.object().addComponent<engine::Button>();
        if (clicks) b.onClick.addListener([clicks] { ++*clicks; });
        return b;
    }

    void tap(engine::Vec2 at, int finger = 0) {
        script.tap(script.frame(), finger, at);
        script.run(rt, 3);
    }
};

}  // namespace uitest
