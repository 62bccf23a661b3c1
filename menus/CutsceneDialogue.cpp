/*
 * Plays a timed opening and then types dialogue lines into their labels, one per press. onStart
 * launches DialogueRoutine, which switches the opening's shots while IntroRoutine types the intro
 * text beside it, then sets ActionCompleted and types the current line. NextDialogue moves
 * currentLine on and starts DialogueRoutine again, which then goes straight to the typing. Past
 * the last line, or on a skip, EndCutscene hides the object and tells the menu.
 */
#include "menus/CutsceneDialogue.h"

#include <string>

#include "menus/MainMenuManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/render/Animator.h"
#include "platform/ui/Text.h"

namespace nebula {

namespace {

// End of the UTF-8 character that starts at `at`: a typed character is never cut in half.
std::size_t characterEnd(const std::string& text, std::size_t at) {
    // UTF-8 continuation bytes look like 10xxxxxx, which the 0xC0 mask reduces to 0x80. For a
    // two-byte character at 0 the result is 2. The end lies at least one byte further on, so the
    // typing loops finish even on malformed text.
    std::size_t end = at + 1;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end;
}

// An empty entry is logged with its index and the rest are still switched.
void setAll(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool on, const char* list) {
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]) {
            objects[i]->setActive(on);
        } else {
            engine::logError(std::string("The cutscene's ") + list + " " + std::to_string(i) + " is not assigned.");
        }
    }
}

void setAnimator(engine::Text& label, bool on) {
    if (auto* animator = label.getComponent<engine::Animator>()) animator->setEnabled(on);
}

}  // namespace

int CutsceneDialogue::CharacterCount(const std::string& text) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); i = characterEnd(text, i)) ++count;
    return count;
}

// A five-character line takes 5 * 0.1 + 4 = 4.5 seconds.
double CutsceneDialogue::IntroLineSeconds(const std::string& line) {
    return CharacterCount(line) * kIntroCharSeconds + kIntroHoldSeconds;
}

// Twenty characters give 20 * 0.05 + 1 = 2 seconds. This counts the typing, which DialogueRoutine
// leaves out for a line without a label.
double CutsceneDialogue::DialogueLineSeconds(const std::string& line) {
    return CharacterCount(line) * kLineCharSeconds + kContinueDelaySeconds;
}

void CutsceneDialogue::onEnable() { setAll(TO_BE_TURNED_OFF, false, "object to turn off"); }

void CutsceneDialogue::onDisable() {
    // Only when the cutscene is hidden: a scene torn down around it switches nothing on.
    if (object().activeInHierarchy()) return;
    setAll(TO_BE_TURNED_ON, true, "object to turn on");
}

void CutsceneDialogue::onStart() {
    engine::SceneObject* opening = object().childCount() > 0 ? object().child(0) : nullptr;
    if (!opening) {
        engine::logError("The cutscene has no opening shots.");
        return;
    }
    // Too few shots are reported, but the cutscene starts all the same. Nine are needed because
    // the highest shot index used is 8.
    if (opening->childCount() < kOpeningShotsNeeded)
        engine::logError("The cutscene's opening has " + std::to_string(opening->childCount()) + " shots; it needs " +
                         std::to_string(kOpeningShotsNeeded) + ".");
    if (opening->activeInHierarchy()) StartDialogueRoutine();
}

void CutsceneDialogue::onFrame() {
    const engine::Input& input = engine::Input::of(runtime());
    if (input.keyDown(engine::Key::Escape) || input.keyDown(engine::Key::Back)) {
        Skip();
        // Leaving here keeps a space press in the same frame from also acting on the cutscene just
        // ended.
        return;
    }
    if (input.keyDown(engine::Key::Space) && !isTyping) NextDialogue();
}

void CutsceneDialogue::NextDialogue() {
    // The opening runs its own clock: a press there would start a second opening over it.
    if (!ActionCompleted) return;
    // The size is cast to int before subtracting, so an empty list gives -1 and counts as finished
    // instead of wrapping to a huge number. With three lines, index 2 is the last.
    const bool last = currentLine >= static_cast<int>(dialogueLines.size()) - 1;
    if (ContinueBtn) ContinueBtn->setActive(false);
    if (last || isTyping) {
        EndCutscene();
        return;
    }
    // The speaker is hidden before currentLine moves on, while the index still points at that
    // speaker's line.
    if (const DialogueLine* line = Line(currentLine); line && line->Character) line->Character->setActive(false);
    ++currentLine;
    StartDialogueRoutine();
}

void CutsceneDialogue::Skip() {
    engine::logInfo("Cutscene skipped.");
    EndCutscene();
}

void CutsceneDialogue::EndCutscene() {
    engine::logInfo(kEndedLine);
    // Hiding the object is what leads to onDisable and so switches on the TO_BE_TURNED_ON objects.
    object().setActive(false);
    // The menu comes back at once instead of at its fallback.
    if (MainMenuManager* menu = MainMenuManager::instance.get()) menu->SkipCuscene();
}

void CutsceneDialogue::StartDialogueRoutine() {
    // Stopping the earlier run first means two routines never type lines at once. The intro runs
    // as its own routine and is not stopped here.
    stopRoutine(dialogueRoutine_);
    dialogueRoutine_ = startRoutine(DialogueRoutine());
}

// The pointer leads into dialogueLines and is good only until that list changes, so don't hold it
// across a wait. It is null when the index is out of range.
const DialogueLine* CutsceneDialogue::Line(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= dialogueLines.size()) return nullptr;
    return &dialogueLines[static_cast<std::size_t>(index)];
}

// Null both for an index without an entry and for an entry whose label is gone, so callers need
// one test.
engine::Text* CutsceneDialogue::Editor(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= dialogueEditor.size()) return nullptr;
    return dialogueEditor[static_cast<std::size_t>(index)].get();
}

void CutsceneDialogue::SetShot(engine::SceneObject& opening, int index, bool on) {
    if (engine::SceneObject* shot = opening.child(index)) shot->setActive(on);
}

engine::Routine CutsceneDialogue::DialogueRoutine() {
    if (!ActionCompleted) {
        if (engine::SceneObject* opening = object().child(0)) {
            SetShot(*opening, kFirstPartShot, true);
            SetShot(*opening, kSecondPartShotA, false);
            SetShot(*opening, kSecondPartShotB, false);
        }
        // Not awaited: the opening lasts 30 + 27 = 57 seconds however long the intro lines take.
        startRoutine(IntroRoutine());
        co_await engine::wait(kOpeningFirstSeconds);
        // The opening is fetched afresh, since the scene may have changed during the wait.
        if (engine::SceneObject* opening = object().child(0)) {
            SetShot(*opening, kFirstPartShot, false);
            SetShot(*opening, kSecondPartShotA, true);
            SetShot(*opening, kSecondPartShotB, true);
            SetShot(*opening, kHiddenInSecondPart, false);
        }
        co_await engine::wait(kOpeningSecondSeconds);
        // From here on NextDialogue accepts presses, and a later run of this routine skips the
        // opening.
        ActionCompleted = true;
    }

    const DialogueLine* found = Line(currentLine);
    if (!found) {
        // No line to type (a cutscene without dialogue): the first continue ends it.
        if (ContinueBtn) ContinueBtn->setActive(true);
        co_return;
    }
    const DialogueLine line = *found;  // a copy: the scene may change the list while it types
    const int index = currentLine;
    // Stays true through the typing and the delay after it. Meanwhile the space key is ignored,
    // and a call to NextDialogue ends the cutscene.
    isTyping = true;
    if (engine::Text* editor = Editor(index)) {
        editor->text.clear();
    } else {
        engine::logError("The cutscene has no label for dialogue line " + std::to_string(index) + ".");
    }
    if (line.Character) line.Character->setActive(true);
    if (line.voiceClip) {
        if (engine::AudioSource* voice = voiceSource.get()) {
            voice->clip = line.voiceClip;
            voice->play();
        } else {
            engine::logError("The cutscene's voice source is not assigned.");
        }
    }
    // A line without a label skips the typing but still reaches the continue button below, so the
    // dialogue can go on.
    if (Editor(index)) {
        for (std::size_t i = 0; i < line.dialogueText.size();) {
            const std::size_t end = characterEnd(line.dialogueText, i);
            // The label is looked up for every character because it may vanish between two waits.
            if (engine::Text* editor = Editor(index)) editor->text += line.dialogueText.substr(i, end - i);
            i = end;
            co_await engine::wait(kLineCharSeconds);
        }
    }
    co_await engine::wait(kContinueDelaySeconds);
    if (ContinueBtn) {
        ContinueBtn->setActive(true);
    } else {
        engine::logError("The cutscene's continue button is not assigned.");
    }
    isTyping = false;
}

engine::Routine CutsceneDialogue::IntroRoutine() {
    // With no lines to show, a missing label is no error and the loop below simply does not run.
    if (!StartingdialogueEditor && StartingcurrentLine < static_cast<int>(StartingdialogueLines.size())) {
        engine::logError("The cutscene's intro label is not assigned.");
        co_return;
    }
    if (StartingdialogueEditor && !StartingdialogueEditor->getComponent<engine::Animator>())
        engine::logWarning("The cutscene's intro label has no animator.");
    while (StartingcurrentLine < static_cast<int>(StartingdialogueLines.size())) {
        // Copied, because the list could change while the line is being typed.
        const std::string text = StartingdialogueLines[static_cast<std::size_t>(StartingcurrentLine)];
        if (engine::Text* label = StartingdialogueEditor.get()) setAnimator(*label, true);
        for (std::size_t i = 0; i < text.size();) {
            const std::size_t end = characterEnd(text, i);
            if (engine::Text* label = StartingdialogueEditor.get()) label->text += text.substr(i, end - i);
            i = end;
            co_await engine::wait(kIntroCharSeconds);
        }
        co_await engine::wait(kIntroHoldSeconds);
        // Emptied after the hold so that the next line doesn't append to this one.
        if (engine::Text* label = StartingdialogueEditor.get()) {
            label->text.clear();
            setAnimator(*label, false);
        }
        ++StartingcurrentLine;
    }
}

}  // namespace nebula
