/*
 * Builds a small scene from code: a camera with a dark background, and a canvas that parents a
 * title and a bar. The component on the bar reads the scene time each frame and turns it into the
 * fill of the image beside it, so nothing else has to drive the animation.
 */
#include "app/DemoScene.h"

#include <cmath>

#include "platform/engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace nebula {

namespace {

// Fills its bar once every two seconds of scene time, so a run visibly moves.
class DemoPulse : public engine::Component {
public:
    void onFrame() override {
        // The fill is the time's remainder after whole two-second spans, halved: 3 s leaves 1,
        // which gives 0.5. It stays below 1 and drops back to 0 at each even second.
        if (auto* image = getComponent<engine::Image>())
            image->setFillAmount(static_cast<float>(std::fmod(time().time, 2.0) / 2.0));
    }
};

}  // namespace

void buildDemoScene(engine::Runtime& runtime) {
    auto& camera = runtime.createObject("Main Camera");
    camera.addComponent<engine::Camera>().background = engine::Color{0.02f, 0.02f, 0.08f, 1};

    auto& canvas = runtime.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>().stretch();

    auto& title = runtime.createObject("Title", &canvas);
    title.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, 80}, {500, 80});
    auto& text = title.addComponent<engine::Text>();
    text.text = "Nebula Drones";
    text.fontSize = 48;
    text.bold = true;

    auto& bar = runtime.createObject("Bar", &canvas);
    bar.addComponent<engine::RectTransform>().place({0.5f, 0.5f}, {0, -20}, {400, 16});
    auto& image = bar.addComponent<engine::Image>();
    image.type = engine::ImageType::Filled;
    image.color = engine::Color{0.3f, 0.8f, 1.0f, 1};
    image.setFillAmount(0);
    bar.addComponent<DemoPulse>();
}

}  // namespace nebula
