/*
 * Polls the preference store's write failure flag after a frame and, the first time it is set,
 * builds a banner out of scene objects. shown_ latches at that point, so neither a recovery nor a
 * later failure brings a second one. From then on only the banner's age is checked, until it is
 * destroyed.
 */
#include "app/SaveNotice.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace nebula {

namespace {
constexpr int kAboveEverything = 30000;
}  // namespace

void SaveNotice::afterFrame() {
    if (!shown_) {
        if (runtime_.prefs().writeFailing()) show();
        return;
    }
    // A banner built at real time 10 goes after the first frame at 16 or later. Clearing banner_
    // ends the check.
    if (banner_ && runtime_.time().realTime - shownAt_ >= kShowSeconds) {
        runtime_.destroy(banner_.get());
        banner_ = nullptr;
    }
}

void SaveNotice::show() {
    shown_ = true;
    shownAt_ = runtime_.time().realTime;
    auto& root = runtime_.createObject("SaveNotice");
    auto& canvas = root.addComponent<engine::Canvas>();
    canvas.sortingOrder = kAboveEverything;
    root.addComponent<engine::RectTransform>().stretch();
    auto& strip = runtime_.createObject("Notice", &root);
    strip.addComponent<engine::RectTransform>().place({0.5f, 1}, {0, -118}, {520, 60});
    auto& back = strip.addComponent<engine::Image>();
    back.color = engine::Color{0.45f, 0.05f, 0.08f, 0.92f};
    back.raycastTarget = false;  // the game under it still takes every touch
    auto& line = runtime_.createObject("Message", &strip);
    line.addComponent<engine::RectTransform>().stretch(12, 4, 12, 4);
    auto& text = line.addComponent<engine::Text>();
    text.text = kMessage;
    text.fontSize = 17;
    text.bold = true;
    // Otherwise a scene load within the six seconds would take the banner with it.
    runtime_.keepAcrossLoads(root);
    banner_ = &root;
}

}  // namespace nebula
