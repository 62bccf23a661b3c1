/*
 * Builds the pilot profile as a hidden modal and connects its widgets to the GenericPlayerProfile
 * on its root. The labels and pictures are made here, but their pointers go to that component,
 * which supplies the pilot's values. The avatar row has one button per loaded avatar and a single
 * tick that moves to the pressed one. The name slot is returned empty, for the caller to put a
 * text field in.
 */
#include "scenes/menu/ProfilePanel.h"

#include <string>

#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/shared/GameAssets.h"
#include "scenes/shared/UiKit.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
namespace a = ui::anchor;
namespace c = ui::colors;

// Layout, in points.
constexpr Vec2 kPanelSize{500, 880};
constexpr float kPanelRaise = 30;  // the panel's bottom stays clear of the banner strip
constexpr float kAvatarSize = 168;
constexpr float kAvatarTop = -160;
constexpr float kNameTop = -276;
constexpr float kNameFieldTop = -356;
constexpr Vec2 kNameFieldSize{340, 52};
constexpr float kWideTileTop = -452;
constexpr Vec2 kWideTile{212, 92};
constexpr float kSmallTileTop = -556;
constexpr Vec2 kSmallTile{138, 92};
constexpr float kTileGap = 14;
constexpr float kChooserTop = -646;
constexpr float kChoiceSize = 66;
constexpr float kChoiceStep = 74;
constexpr Vec2 kCloseButton{200, 62};

// A stat tile: a caption over a value; returns the value's label.
engine::Text& tile(engine::Runtime& rt, engine::SceneObject& box, const std::string& name, const std::string& caption,
                   Vec2 at, Vec2 size, engine::Color value, int fontSize) {
    // The returned label starts empty and waits for the profile to fill it. Both texts are 16
    // narrower than the tile, so a 138 wide tile leaves them 122, with 8 free on each side.
    auto& t = ui::node(rt, name + "Tile", box, a::kTop, at, size);
    ui::panel(t, Color{0.45f, 0.62f, 1.0f, 0.55f});
    ui::labelNode(rt, "Caption", t, a::kTop, {0, -22}, {size.x - 16, 20}, caption, 15, c::kDim,
                  engine::TextAlign::Center, true);
    return ui::labelNode(rt, name, t, a::kBottom, {0, 32}, {size.x - 16, 36}, "", fontSize, value,
                         engine::TextAlign::Center, true);
}

}  // namespace

ProfilePanel buildProfilePanel(engine::Runtime& rt, engine::SceneObject& canvas) {
    ProfilePanel out;
    auto& box = ui::modal(rt, "ProfilePanel", canvas, kPanelSize, "PILOT PROFILE", c::kGold);
    ui::rectOf(box).anchoredPosition.y = kPanelRaise;
    auto& root = *box.parent();
    root.setActive(false);  // hidden before its parts are set: nothing runs half-built
    auto& profile = root.addComponent<GenericPlayerProfile>();
    out.root = &root;
    out.profile = &profile;
    // The names and avatars are set while the root is inactive, so the profile has them when it
    // first runs.
    profile.PlayerRanksName = kProfileRankNames;
    profile.PlanetsName = kProfilePlanetNames;
    profile.avatars = GameAssets::of(rt).spriteSeries("avatar_");

    // The pilot: portrait, name, and the slot where the name is changed.
    auto& portrait = ui::node(rt, "Avatar", box, a::kTop, {0, kAvatarTop}, {kAvatarSize, kAvatarSize});
    auto& picture = ui::image(ui::fill(rt, "Picture", portrait), "avatar_0");
    // The profile keeps lists of portraits and name labels, so this panel adds its own to each
    // instead of setting a single pointer.
    profile.PlayerImage.push_back(&picture);
    profile.PlayerName.push_back(&ui::labelNode(rt, "PlayerName", box, a::kTop, {0, kNameTop}, {440, 44},
                                                GenericPlayerProfile::kDefaultName, 34, c::kText,
                                                engine::TextAlign::Center, true));
    ui::labelNode(rt, "NameCaption", box, a::kTop, {0, kNameFieldTop + 42}, {300, 20}, "PILOT NAME", 14, c::kDim,
                  engine::TextAlign::Center, true);
    // The box under the slot reads as the field's frame until the field draws its own.
    ui::panel(ui::node(rt, "NameFieldFrame", box, a::kTop, {0, kNameFieldTop}, kNameFieldSize),
              Color{0.35f, 0.45f, 0.8f, 0.6f})
        .raycastTarget = false;
    // Made after the frame and at the same place and size, so the text field put in here lies over
    // it.
    out.nameField = &ui::node(rt, "NameField", box, a::kTop, {0, kNameFieldTop}, kNameFieldSize);

    // What the pilot has done.
    const float wideX = (kWideTile.x + kTileGap) / 2;
    // Two tiles around the middle: (212 + 14) / 2 = 113 to each side leaves exactly the gap of 14
    // between them.
    profile.PlayerRank = &tile(rt, box, "PlayerRank", "RANK", {-wideX, kWideTileTop}, kWideTile, c::kGold, 24);
    profile.CurrentPlanet = &tile(rt, box, "CurrentPlanet", "PLANET", {wideX, kWideTileTop}, kWideTile, c::kAccent, 24);
    // Three tiles with one in the middle: 138 + 14 = 152 to each side. This row is 442 wide and
    // the one above 438, so their edges nearly line up.
    const float smallX = kSmallTile.x + kTileGap;
    profile.CurrentLevel = &tile(rt, box, "CurrentLevel", "LEVEL", {-smallX, kSmallTileTop}, kSmallTile, c::kText, 30);
    profile.TotalKills = &tile(rt, box, "TotalKills", "KILLS", {0, kSmallTileTop}, kSmallTile, c::kDanger, 30);
    profile.TotalWavesFaced =
        &tile(rt, box, "TotalWavesFaced", "WAVES FACED", {smallX, kSmallTileTop}, kSmallTile, c::kGood, 30);

    // The avatars to choose from; a tick marks the chosen one.
    ui::labelNode(rt, "ChooseCaption", box, a::kTop, {0, kChooserTop}, {300, 22}, "CHOOSE YOUR AVATAR", 16, c::kDim,
                  engine::TextAlign::Center, true);
    // The row is sized from the avatars loaded now. With none, both loops are skipped and the tick
    // stays null.
    const int count = static_cast<int>(profile.avatars.size());
    // Read straight from the preferences, because the profile has not run yet and the tick needs
    // its place now. With 6 avatars, a saved 6 or -1 gives index 0.
    const int saved = PlayerPreference::readInt(keys::kPlayerImage);
    const int chosenIndex = saved >= 0 && saved < count ? saved : 0;  // the profile keeps avatar 0 then
    engine::SceneObject* tick = nullptr;
    engine::Ref<GenericPlayerProfile> target = &profile;
    for (int i = 0; i < count; ++i) {
        // Centres the row for any count: 6 avatars give x from -2.5 * 74 = -185 to 185, with 8
        // free between the 66 wide pictures.
        const float x = (static_cast<float>(i) - static_cast<float>(count - 1) * 0.5f) * kChoiceStep;
        auto& choice =
            ui::node(rt, "Avatar" + std::to_string(i), box, a::kTop, {x, kChooserTop - 58}, {kChoiceSize, kChoiceSize});
        ui::image(choice, "avatar_" + std::to_string(i));
        auto& button = choice.addComponent<engine::Button>();
        out.avatarButtons.push_back(&button);
        if (i == chosenIndex) {
            tick = &ui::node(rt, "Chosen", choice, a::kBottomRight, {-8, 8}, {26, 26});
            // The tick covers a corner of the button, so it must not catch touches meant for it.
            ui::image(*tick, "ui_tick").raycastTarget = false;
        }
    }
    // The listeners need a second loop because they copy this Ref: bound in the first one, the
    // buttons before the chosen avatar would hold an empty tick.
    engine::Ref<engine::SceneObject> chosen = tick;
    for (int i = 0; i < count; ++i) {
        engine::Ref<engine::SceneObject> choice = &out.avatarButtons[static_cast<std::size_t>(i)]->object();
        out.avatarButtons[static_cast<std::size_t>(i)]->onClick.addListener(profile, [target, chosen, choice, i] {
            if (!target) return;
            target->SetPlayerImage(i);
            // The one tick moves to the pressed avatar. Passing false keeps its local offset, so
            // it lands in the same corner there.
            if (chosen && choice) chosen->setParent(choice.get(), false);
        });
    }

    // Closing only hides the root, so the tick and labels are kept for the next time it shows.
    engine::Ref<engine::SceneObject> panel = &root;
    out.close = &ui::backAction(
        ui::button(rt, "Close", box, a::kBottom, {0, 58}, kCloseButton, "CLOSE", ui::ButtonStyle::Red, 26));
    out.close->onClick.addListener(root, [panel] {
        if (panel) panel->setActive(false);
    });

    root.setActive(false);
    return out;
}

}  // namespace nebula
