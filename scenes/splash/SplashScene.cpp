#include "scenes/splash/SplashScene.h"

#include "core/SceneIndex.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "scenes/shared/UiKit.h"

namespace nebula {

void SplashForward::onStart() { runtime().loadScene(scenes::kHome); }

void buildSplashScene(engine::Runtime& rt) {
    rt.createObject("Main Camera").addComponent<engine::Camera>();
    auto& canvas = rt.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>().stretch();
    ui::labelNode(rt, "Title", canvas, ui::anchor::kCenter, {0, 0}, {520, 60}, "NEBULA DRONES", 44,
                  ui::colors::kAccent, engine::TextAlign::Center, true);
    rt.createObject("Forward").addComponent<SplashForward>();
}

}  // namespace nebula
