#pragma once
// A runtime with the logical 540 x 960 screen and a scripted finger, for the service
// stand-ins' overlays: their buttons are found by path from the canvas and pressed with a
// real touch, as a player would.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace servicetest {

struct OverlayRig {
    explicit OverlayRig(std::uint64_t seed = 11) : rt(seed) {}

    engine::Runtime rt;
    engine::Input& input = rt.setService(std::make_shared<engine::Input>());
    engine::Screen& screen = rt.setService(std::make_shared<engine::Screen>(engine::Screen{540, 960}));
    engine::ScriptedInput script{input};

    // The object at a path from a root canvas ("AdOverlay/RewardedVideo/Close"), shown or not.
    engine::SceneObject* at(const std::string& path) const {
        std::stringstream parts(path);
        std::string name;
        std::getline(parts, name, '/');
        engine::SceneObject* o = nullptr;
        for (const auto& candidate : rt.objects())
            if (candidate->alive() && !candidate->parent() && candidate->name == name) o = candidate.get();
        while (o && std::getline(parts, name, '/')) {
            engine::SceneObject* next = nullptr;
            for (int i = 0; i < o->childCount(); ++i)
                if (o->child(i)->name == name) next = o->child(i);
            o = next;
        }
        return o;
    }
    bool shown(const std::string& path) const {
        engine::SceneObject* o = at(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) const {
        engine::SceneObject* o = at(path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<no label at " + path + ">";
    }
    // Its rectangle on the screen, in logical pixels (origin bottom left).
    engine::Rect rectOf(const std::string& path) const {
        engine::SceneObject* o = at(path);
        auto* r = o ? o->getComponent<engine::RectTransform>() : nullptr;
        return r ? r->screenRect() : engine::Rect{};
    }

    // A finger down and up (two frames) on a point; the click lands in the second frame.
    void tapAt(engine::Vec2 point) {
        script.tap(script.frame(), 0, point);
        script.run(rt, 2);
    }
    // The same on the centre of the element at a path; fails the test when it is not shown.
    void tap(const std::string& path) {
        ASSERT_TRUE(shown(path)) << path << " is not on the screen";
        tapAt(rectOf(path).center());
    }
    void frames(long long n) { script.run(rt, n); }
    long long frame() const { return rt.time().frameCount; }

    // A button of the game's own, on a canvas of its own, counting its clicks.
    engine::Button& gameButton(const std::string& name, engine::Rect rect, int* clicks, int sorting = 20) {
        auto& canvasObject = rt.createObject(name + "Canvas");
        canvasObject.addComponent<engine::Canvas>().sortingOrder = sorting;
        canvasObject.addComponent<engine::RectTransform>().stretch();
        auto& o = rt.createObject(name, &canvasObject);
        o.addComponent<engine::RectTransform>().place({0, 0}, {rect.x, rect.y}, {rect.width, rect.height}, {0, 0});
        o.addComponent<engine::Image>();
        auto& b = o.addComponent<engine::Button>();
        b.onClick.addListener([clicks] { ++*clicks; });
        return b;
    }
};

class OverlayTest : public ::testing::Test, public OverlayRig {};

}  // namespace servicetest
