#pragma once
// Screen fitting for the menu's canvases, made for our logical screen: at the design size
// the fitting changes nothing, on another screen it scales the layout to it.
#include "menus/UIMessedUpSOlver.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Screen.h"

namespace nebula {

inline constexpr engine::Vec2 kMenuReferenceResolution{static_cast<float>(engine::Screen{}.width),
                                                       static_cast<float>(engine::Screen{}.height)};

// Adds the fitting to a canvas object, with the logical screen as its reference.
inline UIMessedUpSOlver& fitToScreen(engine::SceneObject& canvas) {
    auto& fit = canvas.addComponent<UIMessedUpSOlver>();
    fit.referenceResolution = kMenuReferenceResolution;
    return fit;
}

}  // namespace nebula
