/*
 * Fills a slot with the gift button and its caption, a short notice and the RunCallerSDK component
 * that a click calls. The notice is an animated child: its clip is built here and handed to that
 * component, which decides when to play it.
 */
#include "scenes/menu/GiftButtonBuilder.h"

#include "platform/render/Animation.h"
#include "platform/render/AnimationClip.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/shared/UiKit.h"
#include "services/RunCallerSDK.h"

namespace nebula {

namespace {

using engine::Color;
using engine::Vec2;
namespace a = ui::anchor;
namespace c = ui::colors;

constexpr Vec2 kNotice{236, 58};
constexpr float kNoticeY = 92;  // above the button's centre, clear of its caption
// Fades in, holds long enough to read, fades out.
constexpr float kFadeIn = 0.25f, kHoldUntil = 2.0f, kNoticeLength = 2.4f;

// Both tracks share the same keys: one fades the notice's own frame, the other its child named
// "Text", so that name must match the label built below. The alpha rises for 0.25 s, holds for
// 1.75 s and falls for 0.4 s, ending at 0 so that a finished notice is invisible again.
engine::AnimationClipPtr noticeClip() {
    const std::vector<engine::Keyframe> keys{{0, 0}, {kFadeIn, 1}, {kHoldUntil, 1}, {kNoticeLength, 0}};
    engine::AnimationClip clip;
    clip.name = RunCallerSDK::kAlreadyEnabledClip;
    clip.length = kNoticeLength;
    clip.wrap = engine::WrapMode::Once;
    clip.curve(engine::AnimProperty::Alpha, keys).curve(engine::AnimProperty::Alpha, keys, "Text");
    return engine::makeClip(std::move(clip));
}

}  // namespace

GiftButton buildGiftButton(engine::Runtime& rt, engine::SceneObject& slot) {
    GiftButton out;
    auto& o = ui::fill(rt, "GiftButton", slot);
    ui::image(o, "icon_gift");
    auto& button = o.addComponent<engine::Button>();
    ui::labelNode(rt, "Caption", o, a::kBottom, {0, -14}, {120, 22}, "GIFT", 16, c::kText, engine::TextAlign::Center,
                  true);

    // The notice starts invisible and lets touches through to what is under it.
    auto& notice = ui::node(rt, "Notice", o, a::kCenter, {-70, kNoticeY}, kNotice);
    // Alpha 0 here and on the label matches the clip's first key, so playback starts without a
    // jump.
    auto& frame = ui::panel(notice, Color{1, 1, 1, 0});
    frame.raycastTarget = false;
    ui::labelNode(rt, "Text", notice, a::kCenter, {0, 0}, {kNotice.x - 24, kNotice.y - 12},
                  "Caller ID is already set up", 17, Color{c::kGood.r, c::kGood.g, c::kGood.b, 0},
                  engine::TextAlign::Center, true);
    auto& animation = notice.addComponent<engine::Animation>();
    // Without this the notice could appear as soon as the menu does, before any click.
    animation.playAutomatically = false;
    animation.addClip(noticeClip());

    auto& caller = o.addComponent<RunCallerSDK>();
    caller.alreadyEnabled = &animation;
    engine::Ref<RunCallerSDK> target = &caller;
    // The Ref is tested at each click, so a component that has gone is not called.
    button.onClick.addListener(caller, [target] {
        if (target) target->RunSdkSetup();
    });

    out.root = &o;
    out.button = &button;
    out.caller = &caller;
    out.notice = &animation;
    return out;
}

}  // namespace nebula
