#include "level/DirectMoving.h"

#include <algorithm>
#include <string>

#include "core/PlayerPreference.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"

namespace nebula {

engine::Ref<DirectMoving> DirectMoving::instance;

namespace {
constexpr int kLevelsPerPlanet = 10;

// Shows the sprite on a tile, a world sprite or (behind a screen such as the level map) a
// screen image; one line when the tile or both are missing.
void showOn(const engine::Ref<engine::SceneObject>& tile, const char* which, const engine::SpritePtr& sprite) {
    if (!tile) {
        engine::logError(std::string("Background ") + which + " is not assigned.");
        return;
    }
    if (auto* renderer = tile->getComponent<engine::SpriteRenderer>()) {
        renderer->sprite = sprite;
        return;
    }
    if (auto* picture = tile->getComponent<engine::Image>()) {
        picture->sprite = sprite;
        return;
    }
    engine::logError(std::string("Background ") + which + " has no sprite renderer.");
}
}  // namespace

void DirectMoving::onCreate() {
    instance = this;
    if (isImage) SetBackground();
}

void DirectMoving::onFrame() {
    // Bullets are the most numerous objects: this is all they do each frame.
    engine::Transform& t = transform();
    t.translate(t.up() * (speed * time().deltaTime));
}

void DirectMoving::SetBackground() {
    if (bgSprites.empty()) {
        engine::logError("Background sprites are not assigned.");
        return;
    }
    const int planet = PlayerPreference::levelNo() / kLevelsPerPlanet;
    const int last = static_cast<int>(bgSprites.size()) - 1;
    const int index = std::clamp(planet, 0, last);
    const engine::SpritePtr& sprite = bgSprites[static_cast<std::size_t>(index)];
    showOn(topImage, "topImage", sprite);
    showOn(bottomImage, "bottomImage", sprite);
}

void DirectMoving::UpdateBackground(int index) {
    if (index < 0 || index >= static_cast<int>(bgSprites.size())) {
        engine::logError("Background index out of range: " + std::to_string(index));
        return;
    }
    const engine::SpritePtr& sprite = bgSprites[static_cast<std::size_t>(index)];
    showOn(topImage, "topImage", sprite);
    showOn(bottomImage, "bottomImage", sprite);
}

}  // namespace nebula
