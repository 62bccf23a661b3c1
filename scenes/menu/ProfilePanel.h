#pragma once
// Scene 1's profile panel: the pilot's avatar and name, rank, planet, level, kills and
// waves faced, the avatars to choose from and a slot for the name's text field.
#include <string>
#include <vector>

#include "menus/GenericPlayerProfile.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"

namespace nebula {

// The ranks, in the cycle of five the level runs through, and the ten planets.
inline const std::vector<std::string> kProfileRankNames = {"CADET", "ENSIGN", "LIEUTENANT", "CAPTAIN", "COMMANDER"};
inline const std::vector<std::string> kProfilePlanetNames = {"AURORA", "CINDER", "GLACIA", "VERDANT", "OBSIDIA",
                                                             "HELION", "NIMBUS", "TALOS",  "ZEPHYRA", "OMEGA"};

struct ProfilePanel {
    engine::SceneObject* root = nullptr;  // shown and hidden as a whole; built hidden
    GenericPlayerProfile* profile = nullptr;
    // Empty rectangle where the name's text field goes (see bindNameField).
    engine::SceneObject* nameField = nullptr;
    engine::Button* close = nullptr;             // hides the panel
    std::vector<engine::Button*> avatarButtons;  // one per avatar, in avatar order
};

// Built hidden: the profile reads the saved progress the first time it is shown.
ProfilePanel buildProfilePanel(engine::Runtime& rt, engine::SceneObject& canvas);

// Sends a text field's submitted text to the profile, which applies the name rules. Takes
// any event whose listeners receive the text (a text field's submit).
template <class SubmitEvent>
void bindNameField(SubmitEvent& onSubmit, GenericPlayerProfile& profile) {
    engine::Ref<GenericPlayerProfile> target = &profile;
    onSubmit.addListener(profile, [target](const std::string& name) {
        if (target) target->SetPlayerName(name);
    });
}

}  // namespace nebula
