#pragma once
// The result screen's small save button: keeps the run just played as a replay in the data
// folder (through the runtime's ReplayShelf) and says under it how that went. Where no shelf
// records the runs, there is nothing to save and the button is not shown.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace nebula {

class ReplaySaveButton : public engine::Component {
public:
    static constexpr const char* kSaving = "SAVING...";
    static constexpr const char* kSaved = "REPLAY SAVED";
    static constexpr const char* kNotSaved = "NOT SAVED";

    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> status;  // the line under the button

    void onCreate() override;

    // Saves once; a failed save may be tried again.
    void OnClickSave();
    bool saved() const { return saved_; }
    // The file the run went to, once saved.
    const std::string& savedPath() const { return path_; }

private:
    void SetStatus(const char* text);

    bool asked_ = false;
    bool saved_ = false;
    std::string path_;
};

}  // namespace nebula
