#pragma once
// A one-line text entry. A tap focuses it and asks for the keyboard (SDL's text input: the
// on-screen keyboard on a phone); what the keyboard types arrives through engine::Input.
// Only whole, valid UTF-8 characters go in: control characters and broken bytes are
// dropped, and the length limit counts characters (code points), so no character is cut.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/ui/Event.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace engine {

class TextField : public Selectable {
public:
    int characterLimit = 0;             // characters (code points); 0: no limit
    std::string placeholder;            // shown while the field is empty and not focused
    Ref<Text> textComponent;            // shows the text, with the caret while focused
    Ref<Text> placeholderComponent;     // shows the placeholder; unset: textComponent shows it
    Event<std::string> onValueChanged;  // the new text, after each change
    Event<std::string> onSubmit;        // the text, when Return is pressed; the field then lets go

    const std::string& text() const { return text_; }
    // Keeps what the field's rules allow; onValueChanged when the text changes.
    void setText(const std::string& text);
    void setTextWithoutNotify(const std::string& text);
    int characterCount() const;

    bool focused() const { return focused_; }
    // Takes the keyboard (from any other field) when the field is interactable.
    void focus();
    void blur();

    void onPointerClick(const PointerEvent&) override { focus(); }
    void onStart() override;
    void onFrame() override;
    void onDisable() override;
    void onDestroy() override;

    static constexpr double kCaretBlinkSeconds = 0.53;  // real time, so it blinks while paused

private:
    // Appends what the rules and the limit let through; true when the text changed.
    bool insert(const std::string& utf8);
    bool backspace();
    void changed(bool notify);
    // Shows the text (or the placeholder) and the caret.
    void refresh();

    std::string text_;
    bool focused_ = false;
    double caretSince_ = 0;
};

}  // namespace engine
