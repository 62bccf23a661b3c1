/*
 * Edits a one-line UTF-8 string from typed input and shows it with a blinking caret. Each frame
 * the field first gives up focus if it can no longer be used or a touch begins outside it, then
 * applies the typed entries in order, then redraws. Text from the keyboard and from code passes
 * through the same insert filter, which keeps text_ well formed; backspace relies on that.
 */
#include "platform/ui/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace engine {

namespace {

// Lies above U+10FFFF, so no decoded character can equal it.
constexpr char32_t kNone = 0xFFFFFFFF;

// Decodes the character at `at` and moves past it; kNone (past one byte) for bytes that are
// not well-formed UTF-8: stray continuations, overlong forms, surrogates, values past
// U+10FFFF, a sequence cut short.
char32_t next(const std::string& s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t cp = 0;
    // The smallest value that needs this many bytes; a lower result is an overlong form. E0 80 AF
    // decodes to 0x2F, below 0x800, and is refused.
    char32_t least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        ++at;
        return kNone;
    }
    if (at + static_cast<std::size_t>(length) > s.size()) {
        // Only the lead byte is skipped, here and in the failures below, so a good character after
        // a broken start is still found: in E2 41, the 41 is read next as A.
        ++at;
        return kNone;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char c = byte(at + static_cast<std::size_t>(k));
        if ((c & 0xC0) != 0x80) {
            ++at;
            return kNone;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++at;
        return kNone;
    }
    at += static_cast<std::size_t>(length);
    return cp;
}

// C0, DEL and C1: tabs, newlines and escapes have no place in a one-line field.
bool isControl(char32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F); }

int countCharacters(const std::string& s) {
    int n = 0;
    for (std::size_t at = 0; at < s.size();)
        if (next(s, at) != kNone) ++n;
    return n;
}

}  // namespace

int TextField::characterCount() const { return countCharacters(text_); }

bool TextField::insert(const std::string& utf8) {
    int count = characterCount();
    const std::size_t before = text_.size();
    for (std::size_t at = 0; at < utf8.size();) {
        const std::size_t from = at;
        const char32_t cp = next(utf8, at);
        if (cp == kNone || isControl(cp)) continue;
        // What already fitted stays and the rest is dropped: with a limit of 5 and "abc" in the
        // field, inserting "defg" gives "abcde".
        if (characterLimit > 0 && count >= characterLimit) break;
        text_.append(utf8, from, at - from);  // the character's own bytes, whole
        ++count;
    }
    return text_.size() != before;
}

bool TextField::backspace() {
    if (text_.empty()) return false;
    // Removes one code point, not one byte: for C3 A9 it steps back from A9 to C3 and erases both.
    // A letter followed by a combining mark loses the mark first.
    std::size_t end = text_.size() - 1;
    // Back over continuation bytes to the start of the last character.
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    text_.erase(end);
    return true;
}

void TextField::setTextWithoutNotify(const std::string& text) {
    text_.clear();
    insert(text);
    refresh();
}

void TextField::setText(const std::string& text) {
    const std::string old = text_;
    text_.clear();
    insert(text);
    // The comparison comes after filtering, so input that filters down to the present text fires
    // no event.
    changed(text_ != old);
}

void TextField::changed(bool notify) {
    // Restarts the blink cycle, so the caret is visible right after an edit.
    caretSince_ = time().realTime;
    refresh();
    if (notify) onValueChanged.invoke(text_);
}

void TextField::focus() {
    if (focused_ || !isInteractable()) return;
    // The other fields let go first, because blur switches text input off; run after the
    // activation below, it would undo this field's request.
    for (TextField* other : runtime().findComponents<TextField>())
        if (other != this) other->blur();
    focused_ = true;
    caretSince_ = time().realTime;
    if (auto* input = runtime().service<Input>()) input->setTextInputActive(true);
    refresh();
}

void TextField::blur() {
    if (!focused_) return;
    focused_ = false;
    if (auto* input = runtime().service<Input>()) input->setTextInputActive(false);
    refresh();
}

void TextField::onStart() {
    Selectable::onStart();
    refresh();
}

void TextField::onFrame() {
    Selectable::onFrame();
    if (focused_ && !isInteractable()) blur();
    auto* input = runtime().service<Input>();
    if (focused_ && input) {
        // A touch that starts anywhere else puts the keyboard away, as on a phone.
        const auto* rect = getComponent<RectTransform>();
        for (const Touch& t : input->touches())
            if (t.phase == TouchPhase::Began && rect && !rect->containsScreenPoint(t.position)) blur();
    }
    if (focused_ && input) {
        for (const Typed& typed : input->typed()) {
            if (!focused_) break;  // Return ends the typing; what follows is not for this field
            if (!typed.text.empty()) {
                if (insert(typed.text)) changed(true);
            } else if (typed.key == Key::Backspace) {
                if (backspace()) changed(true);
            } else if (typed.key == Key::Enter) {
                // Focus goes before the event, so a submit handler that focuses a field does not
                // have that undone by this blur.
                blur();
                onSubmit.invoke(text_);
            }
        }
    }
    refresh();
}

void TextField::onDisable() {
    blur();
    Selectable::onDisable();
}

void TextField::onDestroy() { blur(); }

void TextField::refresh() {
    const bool empty = text_.empty();
    if (Text* p = placeholderComponent.get()) {
        p->text = placeholder;
        p->setEnabled(empty && !focused_);
    }
    Text* t = textComponent.get();
    if (!t) return;
    std::string shown = text_;
    if (empty && !focused_ && !placeholderComponent) shown = placeholder;
    if (focused_) {
        const double since = std::max(0.0, time().realTime - caretSince_);
        // One cycle lasts 1.06 s: the caret shows for the first 0.53 s and is hidden for the rest.
        if (std::fmod(since, 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds) shown += "|";
    }
    t->text = std::move(shown);
}

}  // namespace engine
