/*
 * Plays the set-up flow as one reusable panel. A launch either reports success at once, when the
 * requirements are already met, or shows the panel and waits for Finish or Cancel, both of which
 * go through end. Each outcome passes through report, so listeners hear it on the main thread in a
 * later frame and never inside launchSetup or a click. The panel's own visibility is the only
 * record of a flow being under way.
 */
#include "platform/services/DesktopCallerIdService.h"

#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/OverlayKit.h"
#include "platform/services/ServiceWorker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

namespace {

constexpr Color kBackdrop{0.03f, 0.06f, 0.10f, 1};
constexpr Color kCard{0.10f, 0.17f, 0.26f, 1};
constexpr Color kFinish{0.20f, 0.70f, 0.45f, 1};
constexpr Color kCancel{0.40f, 0.44f, 0.50f, 1};
constexpr Color kSoftText{0.75f, 0.82f, 0.90f, 1};

std::string openedText(CallerIdLaunchType type) {
    switch (type) {
        case CallerIdLaunchType::AppOpen:
            return "Opened as the game started";
        case CallerIdLaunchType::GiftIcon:
            return "Opened from the gift button";
    }
    // Reached only by a value outside the named launch types; the line on the card then stays
    // blank.
    return "";
}

}  // namespace

DesktopCallerIdService::DesktopCallerIdService(Runtime& runtime, bool requirementsMet)
    : CallerIdService(runtime), met_(requirementsMet) {}

DesktopCallerIdService::~DesktopCallerIdService() {
    if (overlay_) runtime().destroy(overlay_.get());
    worker_.reset();
}

ServiceWorker& DesktopCallerIdService::worker() {
    if (!worker_) worker_ = std::make_unique<ServiceWorker>(MainThreadQueue::shared(runtime()));
    return *worker_;
}

// An empty panel reference counts as closed, so if the overlay is removed in mid-flow, the next
// launch builds it again.
bool DesktopCallerIdService::windowOpen() const { return panel_ && panel_->activeInHierarchy(); }

void DesktopCallerIdService::launchSetup(CallerIdLaunchType type) {
    if (windowOpen()) {
        logWarning("The caller ID set-up is already open; it is not launched again.");
        return;
    }
    // Counted after the check above, so refused launches change neither the count nor the last
    // type.
    ++launches_;
    lastType_ = type;
    logInfo(std::string("Caller ID set-up launched (") + launchTypeName(type) + ")");
    if (met_) {
        report(true);  // nothing left to set up
        return;
    }
    ensureOverlay();
    // The panel is kept between launches and would otherwise show how it was opened last time.
    if (opened_) opened_->text = openedText(type);
    panel_->setActive(true);
}

void DesktopCallerIdService::end(bool setUp) {
    // The first click hides the panel, so a second one, on either button, ends here and sends no
    // second report.
    if (!windowOpen()) return;
    panel_->setActive(false);
    // Set before the report, so requirementsMet() is already true when listeners hear of it.
    // Cancel leaves the value alone.
    if (setUp) met_ = true;
    report(setUp);
}

void DesktopCallerIdService::report(bool setUp) {
    // If the service is destroyed before that frame, the weak pointer comes up empty and no
    // listener is called.
    worker().report(runtime().time().frameCount + 1, [weak = weak_from_this(), setUp] {
        if (auto service = weak.lock()) service->onSetupFinished.invoke(setUp);
    });
}

void DesktopCallerIdService::ensureOverlay() {
    if (overlay_) return;
    Runtime& rt = runtime();
    rt.beginBuild();
    SceneObject& root = OverlayKit::canvas(rt, kOverlayName, kOverlaySorting);
    overlay_ = &root;
    SceneObject& panel = OverlayKit::fill(root, "Setup", kBackdrop).object();
    SceneObject& card = OverlayKit::block(panel, "Card", kCard, {0, 110}, {480, 340}).object();
    Text& title = OverlayKit::label(card, "Title", "Caller ID set-up", 38, {0, 115}, {440, 60});
    title.bold = true;
    opened_ = &OverlayKit::label(card, "Opened", "", 22, {0, 70}, {440, 36}, kSoftText);
    OverlayKit::label(card, "Body",
                      "A sample of the set-up flow. Finish turns caller identification on; Cancel leaves it off.", 26,
                      {0, -50}, {420, 150});
    // Each button keeps its own copy. A shared pointer would let the buttons hold the service
    // alive.
    auto weak = weak_from_this();
    OverlayKit::button(panel, "Finish", "Finish", {0, -160}, {300, 84}, kFinish).onClick.addListener([weak] {
        if (auto service = weak.lock()) service->end(true);
    });
    OverlayKit::button(panel, "Cancel", "Cancel", {0, -260}, {300, 72}, kCancel).onClick.addListener([weak] {
        if (auto service = weak.lock()) service->end(false);
    });
    panel.setActive(false);
    panel_ = &panel;
    rt.endBuild();
}

}  // namespace engine
