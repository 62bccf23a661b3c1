#pragma once
// The desktop's stand-in for the caller-identification SDK (--caller-id unmet|met). Unmet, a
// launch shows a sample set-up panel above the game, kept across scene loads:
//   CallerIdOverlay/Setup/Finish   sets it up: the requirements are met from then on
//   CallerIdOverlay/Setup/Cancel   leaves it as it was
// Met, a launch finds nothing to set up and ends at once with true. Either way the end is
// reported from the service's own thread and raised at the start of the next frame. Make it
// with make_shared.
#include <memory>
#include <optional>

#include "platform/engine/Ref.h"
#include "platform/services/CallerIdService.h"

namespace engine {

class SceneObject;
class ServiceWorker;
class Text;

class DesktopCallerIdService : public CallerIdService, public std::enable_shared_from_this<DesktopCallerIdService> {
public:
    static constexpr const char* kOverlayName = "CallerIdOverlay";
    // Above the game and the ads' overlay: the set-up flow covers banners as a phone's would.
    static constexpr int kOverlaySorting = 30010;

    DesktopCallerIdService(Runtime& runtime, bool requirementsMet);
    ~DesktopCallerIdService() override;

    bool isPresent() const override { return true; }
    bool requirementsMet() const override { return met_; }
    void launchSetup(CallerIdLaunchType type) override;
    bool windowOpen() const override;

    // Launches asked for so far, and the type of the last one.
    int launchCount() const { return launches_; }
    std::optional<CallerIdLaunchType> lastLaunchType() const { return lastType_; }
    // The overlay's canvas object (nothing until the panel was first shown).
    SceneObject* overlay() const { return overlay_.get(); }
    ServiceWorker& worker();

private:
    void ensureOverlay();
    void end(bool setUp);
    // The flow's end, raised at the start of the next frame.
    void report(bool setUp);

    bool met_;
    int launches_ = 0;
    std::optional<CallerIdLaunchType> lastType_;
    Ref<SceneObject> overlay_;
    Ref<SceneObject> panel_;
    Ref<Text> opened_;
    std::unique_ptr<ServiceWorker> worker_;
};

}  // namespace engine
