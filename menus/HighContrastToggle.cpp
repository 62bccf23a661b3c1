#include "menus/HighContrastToggle.h"

#include <memory>

#include "core/PlayerPreference.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/DrawStyle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace nebula {

void HighContrastToggle::onCreate() {
    highContrast = PlayerPreference::highContrastBullets() != 0;
    Apply(runtime(), highContrast);
    SetValues();
    if (!toggle) {
        engine::logError("High contrast button is not assigned.");
        return;
    }
    auto* button = toggle->getComponent<engine::Button>();
    if (!button) {
        engine::logError("High contrast button is not assigned for listeners.");
        return;
    }
    button->onClick.addListener(*this, [this] { OnPressHighContrast(); });
}

void HighContrastToggle::onDestroy() { Apply(runtime(), false); }

void HighContrastToggle::OnPressHighContrast() {
    engine::logInfo("OnPressHighContrast");
    highContrast = !highContrast;
    PlayerPreference::highContrastBullets(highContrast ? 1 : 0);
    Apply(runtime(), highContrast);
    SetValues();
}

void HighContrastToggle::SetValues() {
    if (stateText) {
        stateText->text = highContrast ? "ON" : "OFF";
    } else {
        engine::logError("High contrast text is not assigned.");
    }
    if (onMark) onMark->setEnabled(highContrast);
    if (offMark) offMark->setEnabled(!highContrast);
}

void HighContrastToggle::Apply(engine::Runtime& runtime, bool on) {
    auto* style = runtime.service<engine::DrawStyle>();
    if (!style) style = &runtime.setService(std::make_shared<engine::DrawStyle>());
    style->highContrast = on;
}

}  // namespace nebula
