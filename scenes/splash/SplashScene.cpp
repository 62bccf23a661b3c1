/*
 * Builds the consent dialog and the title screen on one canvas and connects both to a
 * ConsentScript. Each screen is built complete and then switched off, so at first just the
 * backdrop and camera are active, and the script is given both roots to work with. The builders
 * record the objects they make in ConsentSceneParts; buildConsentScene reads the two roots from
 * there and returns the rest to its caller. The script has to exist before the dialog, because the
 * dialog's buttons are bound to it.
 */
#include "scenes/splash/SplashScene.h"

#include "menus/fake_loading.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "scenes/shared/UiKit.h"
#include "services/ConsentScript.h"
#include "services/ConsentSettings.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
namespace a = ui::anchor;
namespace c = ui::colors;

// Layout of the 540x960 screen, in points. Every button sits well above the 84-point
// banner strip along the bottom.
constexpr Vec2 kDialogSize{480, 640};
// Moves the panel up from the screen's centre: 640 high and centred at 540, it covers 220 to 860
// of the 960 points.
constexpr float kDialogY = 60;
constexpr Vec2 kLinkButton{300, 50};
constexpr float kPrivacyLinkY = 238;  // from the dialog's bottom
// The link areas are 50 high and their centres 54 apart, which leaves 4 points between the two
// touch areas.
constexpr float kTermsLinkY = 184;
constexpr Vec2 kAcceptButton{300, 84};
constexpr float kAcceptY = 78;  // from the dialog's bottom
// Used as the height of the bar's centre, since node places by centre: a bar 22 high covers 139 to
// 161.
constexpr float kLoadingBarBottom = 150;
constexpr Vec2 kLoadingBar{320, 22};

// Op is a pointer to a ConsentScript method that takes no arguments. The listener holds a Ref and
// tests it on every press, so an empty one makes the press do nothing.
template <class Op>
void bind(engine::Button& button, ConsentScript& consent, Op op) {
    engine::Ref<ConsentScript> target = &consent;
    button.onClick.addListener(consent, [target, op] {
        if (target) (target.get()->*op)();
    });
}

// A text link: an underlined caption (about `textWidth` wide) on a touch area of its own.
engine::Button& link(engine::Runtime& rt, engine::SceneObject& parent, const char* name, float y, const char* caption,
                     float textWidth) {
    // The whole 300 by 50 area is the button; the caption and underline are children that only
    // show where to tap.
    auto& o = ui::node(rt, name, parent, a::kBottom, {0, y}, kLinkButton);
    ui::image(o, "", Color{c::kAccent.r, c::kAccent.g, c::kAccent.b, 0.08f});  // the touch area, faintly lit
    auto& b = o.addComponent<engine::Button>();
    ui::labelNode(rt, "Caption", o, a::kCenter, {0, 3}, {kLinkButton.x, 30}, caption, 21, c::kAccent,
                  engine::TextAlign::Center, true);
    // The line's width comes from the caller and is not measured, so it must be changed along with
    // the caption. At 14 below the centre it lies just under the caption's rectangle, which ends
    // at 12 below.
    ui::image(ui::node(rt, "Underline", o, a::kCenter, {0, -14}, {textWidth, 2}), "", c::kAccent);
    return b;
}

void buildDialog(engine::Runtime& rt, engine::SceneObject& canvas, ConsentScript& consent, ConsentSceneParts& out) {
    auto& box = ui::modal(rt, "Consent", canvas, kDialogSize, "BEFORE YOU FLY");
    // Moves the panel alone; the shade behind it still covers the full canvas.
    ui::rectOf(box).anchoredPosition = {0, kDialogY};
    // modal returns the panel, but the shade above it is the screen's root. Switching that one off
    // hides the shade and panel together.
    auto& root = *box.parent();
    out.dialog = &root;

    auto& badge = ui::node(rt, "Badge", box, a::kTop, {0, -146}, {136, 136});
    // The insets of -30 make the glow 196 points wide around the 136-point badge. It is made
    // before the drone, so it lies behind it.
    ui::image(ui::fill(rt, "Glow", badge, -30, -30, -30, -30), "spark", Color{0.4f, 0.85f, 1, 0.4f});
    ui::image(ui::fill(rt, "Drone", badge), "drone_0");
    ui::labelNode(rt, "Body", box, a::kTop, {0, -300}, {420, 150},
                  "Nebula Drones keeps your progress on this device and shows ads that keep the game free. "
                  "Please read how we handle your data and the terms of play.",
                  21, c::kText, engine::TextAlign::Center, false);
    // Sits directly over the button: ACCEPT ends 120 above the dialog's bottom and this line
    // begins at 122.
    ui::labelNode(rt, "Agree", box, a::kBottom, {0, kAcceptY + 57}, {420, 26}, "Tap ACCEPT to agree and start flying.",
                  18, c::kDim, engine::TextAlign::Center, false);

    out.privacyPolicy = &link(rt, box, "PrivacyPolicy", kPrivacyLinkY, "Privacy Policy", 160);
    bind(*out.privacyPolicy, consent, &ConsentScript::openPrivacyPolicy);
    out.terms = &link(rt, box, "Terms", kTermsLinkY, "Terms & Conditions", 222);
    bind(*out.terms, consent, &ConsentScript::openTermPolicy);
    out.accept =
        &ui::button(rt, "Accept", box, a::kBottom, {0, kAcceptY}, kAcceptButton, "ACCEPT", ui::ButtonStyle::Green, 36);
    bind(*out.accept, consent, &ConsentScript::Yes);
    root.setActive(false);  // the consent script shows it on a first start
}

// The title screen: a drone before its planet, the name, one line, and a bar that fills
// while the menu is on its way.
void buildSplash(engine::Runtime& rt, engine::SceneObject& canvas, ConsentSceneParts& out) {
    auto& root = ui::fill(rt, "Splash", canvas);
    ui::image(root, "background_4");  // also takes every touch meant for the dialog under it
    out.splash = &root;

    // Made from back to front: planet, glow, then drone. Glow and drone share one centre, and the
    // glow reaches 90 points past the drone on each side.
    ui::image(ui::node(rt, "Planet", root, a::kCenter, {140, 60}, {400, 400}), "planet_3", Color{1, 1, 1, 0.95f});
    ui::image(ui::node(rt, "Glow", root, a::kCenter, {0, -80}, {420, 420}), "spark", Color{0.4f, 0.85f, 1, 0.6f});
    ui::image(ui::node(rt, "Hero", root, a::kCenter, {0, -80}, {240, 240}), "drone_3");
    // The name as a logo, one word a line.
    ui::labelNode(rt, "Title", root, a::kTop, {0, -112}, {520, 84}, "NEBULA", 80, c::kAccent, engine::TextAlign::Center,
                  true);
    ui::labelNode(rt, "Title2", root, a::kTop, {0, -190}, {520, 84}, "DRONES", 80, c::kText, engine::TextAlign::Center,
                  true);
    ui::labelNode(rt, "Tagline", root, a::kTop, {0, -256}, {520, 30}, "FREE THE FIVE PLANETS", 24, c::kGold,
                  engine::TextAlign::Center, true);
    ui::labelNode(rt, "Line", root, a::kBottom, {0, kLoadingBarBottom + 86}, {500, 28},
                  "Fifty levels, twelve drones, one squadron.", 20, c::kText, engine::TextAlign::Center, false);
    ui::labelNode(rt, "Caption", root, a::kBottom, {0, kLoadingBarBottom + 34}, {300, 24}, "LAUNCHING...", 18, c::kDim,
                  engine::TextAlign::Center, true);

    auto& back = ui::node(rt, "Bar", root, a::kBottom, {0, kLoadingBarBottom}, kLoadingBar);
    ui::image(back, "ui_slider_bar");
    // The inset of 5 leaves a rim of the bar's picture visible around a fill of 310 by 12.
    auto& fill = ui::fill(rt, "Fill", back, 5, 5, 5, 5);
    auto& bar = ui::image(fill, "ui_white", c::kAccent);
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillOrigin = engine::FillOrigin::Left;
    // Starts empty, so no full bar shows before the loading component first moves it.
    bar.setFillAmount(0);
    auto& loading = root.addComponent<fake_loading>();
    loading.loading_bar = &bar;
    // Spreads 100 parts over the splash time; a splash of 4 seconds would give a speed of 25.
    loading.speed = static_cast<float>(100 / ConsentScript::kSplashSeconds);  // full as the menu loads
    root.setActive(false);
}

}  // namespace

ConsentSceneParts buildConsentScene(engine::Runtime& rt) {
    ConsentSceneParts out;
    rt.createObject("Main Camera").addComponent<engine::Camera>();
    auto& canvas = rt.createObject("Canvas");
    canvas.addComponent<engine::Canvas>();
    canvas.addComponent<engine::RectTransform>().stretch();
    // Made first, so it lies behind both screens and is what shows while neither is active.
    ui::image(ui::fill(rt, "Backdrop", canvas), "background_2", Color{0.7f, 0.7f, 0.8f, 1});

    auto& consent = rt.createObject("ConsentScript").addComponent<ConsentScript>();
    const ConsentSettings& settings = ConsentSettings::of(rt);
    // The account and links are filled in before the buttons that use the script are made.
    consent.account = settings.account;
    consent.PrivacyPolicyLink = settings.privacyPolicyLink;
    consent.TermConditionsLink = settings.termConditionsLink;
    consent.HarrowfenPrivacyLink = settings.harrowfenPrivacyLink;
    out.consent = &consent;

    buildDialog(rt, canvas, consent, out);
    buildSplash(rt, canvas, out);  // a later sibling: drawn over the dialog
    // Possible only now, as the two builders above set these pointers in out.
    consent.dialog = out.dialog;
    consent.SplashDailog = out.splash;
    return out;
}

// The returned parts can be dropped here: the objects were created in the runtime, and the script
// already has its own pointers to both screens.
void buildSplashScene(engine::Runtime& rt) { buildConsentScene(rt); }

}  // namespace nebula
