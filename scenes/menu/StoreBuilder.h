#pragma once
// The hangar's tab 0, the power-up store: the eight items of the price list, each with its
// confirmation (coins and gems) or its video button (the gem packs), and a video refill for
// each of the three boosts.
#include <array>
#include <optional>

#include "core/PrefsKeys.h"
#include "platform/engine/Math.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "services/AdmobRewardedVideo.h"

namespace engine {
class Button;
}

namespace nebula {

class ItemStat;

struct StorePage {
    std::array<ItemStat*, kPowerItemCount> items{};
    std::array<engine::Button*, kBoostCount> refills{};  // each asks for one video
};

// Builds the items and refills on `page`; the confirmations go on `panels` (above the pages).
StorePage buildStorePage(engine::Runtime& rt, engine::SceneObject& page, engine::SceneObject& panels);

// A green button with the video symbol before its caption.
engine::Button& videoButton(engine::Runtime& rt, engine::SceneObject& parent, const char* name, engine::Vec2 at,
                            engine::Vec2 size, const char* caption, int fontSize);

// What every video button of the hangar does: the scene's shared reward component gets the
// row, the target and, for the rows that read it, the item index; then it asks for a video.
// Without the component one line says so and nothing is asked.
void requestRewardedVideo(int row, std::optional<int> powerUpIndex, AdmobRewardedVideo::Target target);

}  // namespace nebula
