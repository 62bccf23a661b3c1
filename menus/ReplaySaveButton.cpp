/*
 * Hands the last run to the ReplayShelf on a press and shows the progress in the status line. The
 * press locks the button, and the shelf's report then either keeps it locked after a success or
 * frees it for another try.
 */
#include "menus/ReplaySaveButton.h"

#include "core/ReplayShelf.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace nebula {

void ReplaySaveButton::onCreate() {
    if (!button) {
        engine::logError("Replay save button is not assigned.");
        return;
    }
    const ReplayShelf* shelf = ReplayShelf::of(runtime());
    if (!shelf || !shelf->available()) {
        object().setActive(false);
        return;
    }
    button->onClick.addListener(*this, [this] { OnClickSave(); });
    SetStatus("");
}

void ReplaySaveButton::SetStatus(const char* text) {
    if (status) status->text = text;
}

void ReplaySaveButton::OnClickSave() {
    if (asked_) return;  // one save of a run is enough; a second press waits for the first
    ReplayShelf* shelf = ReplayShelf::of(runtime());
    // The report sets the final state, so it must come after this call returns; the lines below
    // would otherwise overwrite it with the waiting state.
    if (!shelf || !shelf->saveLastRun(*this, [this](const ReplayShelf::Saved& saved) {
            asked_ = saved.ok;
            saved_ = saved.ok;
            path_ = saved.path;
            SetStatus(saved.ok ? kSaved : kNotSaved);
            if (button) button->interactable = !saved.ok;
        })) {
        engine::logError("No replay shelf: the run cannot be saved.");
        SetStatus(kNotSaved);
        return;
    }
    asked_ = true;
    SetStatus(kSaving);
    if (button) button->interactable = false;
}

}  // namespace nebula
