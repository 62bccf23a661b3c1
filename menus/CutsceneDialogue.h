#pragma once
// The story cutscene of the first start: intro lines typed over the opening shots, then the
// dialogue a line at a time, moved on by the continue button or the space key.
#include <string>
#include <vector>

#include "menus/DialogueLine.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class AudioSource;
class Text;
}  // namespace engine

namespace nebula {

class CutsceneDialogue : public engine::Component {
public:
    std::vector<DialogueLine> dialogueLines;
    std::vector<std::string> StartingdialogueLines;
    std::vector<engine::Ref<engine::Text>> dialogueEditor;  // one label per dialogue line
    engine::Ref<engine::Text> StartingdialogueEditor;       // carries an animator run while a line shows
    engine::Ref<engine::AudioSource> voiceSource;
    engine::Ref<engine::SceneObject> ContinueBtn;
    int currentLine = 0;
    int StartingcurrentLine = 0;
    bool isTyping = false;
    bool ActionCompleted = false;  // the opening shots have finished
    std::vector<engine::Ref<engine::SceneObject>> TO_BE_TURNED_OFF;
    std::vector<engine::Ref<engine::SceneObject>> TO_BE_TURNED_ON;

    // The opening: the first child's shots, switched at its start and after the first part.
    static constexpr double kOpeningFirstSeconds = 30;
    static constexpr double kOpeningSecondSeconds = 27;
    static constexpr int kOpeningShotsNeeded = 9;
    static constexpr int kFirstPartShot = 8;       // shown for the first part only
    static constexpr int kSecondPartShotA = 5;     // shown from the second part on
    static constexpr int kSecondPartShotB = 7;     // shown from the second part on
    static constexpr int kHiddenInSecondPart = 6;  // hidden when the second part begins
    // Typing speeds, seconds per character, and how long lines stay.
    static constexpr double kIntroCharSeconds = 0.1;
    static constexpr double kIntroHoldSeconds = 4;
    static constexpr double kLineCharSeconds = 0.05;
    static constexpr double kContinueDelaySeconds = 1;

    static constexpr const char* kEndedLine = "Cutscene Over! Transitioning to Gameplay...";

    void onEnable() override;
    void onDisable() override;
    void onStart() override;
    void onFrame() override;

    // The continue button: the next line, or the end after the last one or during typing.
    void NextDialogue();
    // Ends the cutscene at once (Escape, Back, a skip button).
    void Skip();

    // Seconds the intro routine gives a line: typing plus the hold.
    static double IntroLineSeconds(const std::string& line);
    // Seconds from the start of a dialogue line until the continue button shows.
    static double DialogueLineSeconds(const std::string& line);
    // Characters as a reader counts them (UTF-8 code points).
    static int CharacterCount(const std::string& text);

private:
    engine::Routine DialogueRoutine();
    engine::Routine IntroRoutine();
    void StartDialogueRoutine();
    void SetShot(engine::SceneObject& opening, int index, bool on);
    void EndCutscene();
    const DialogueLine* Line(int index) const;
    engine::Text* Editor(int index) const;

    engine::RoutineHandle dialogueRoutine_;
};

}  // namespace nebula
