/*
 * On each enable, puts one sprite from the list on the image, or logs an error and leaves the
 * picture as it was.
 */
#include "menus/RandomCharachterImage.h"

#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"

namespace nebula {

void RandomCharachterImage::onEnable() {
    if (!thisImage) {
        engine::logError("The character picture of " + object().name + " is not assigned.");
        return;
    }
    if (characterImages.empty()) {
        engine::logError(object().name + " has no character pictures to show.");
        return;
    }
    // The empty check must stay ahead of this draw, since an empty list has no valid index.
    const int pick = random().range(0, static_cast<int>(characterImages.size()));
    thisImage->sprite = characterImages[static_cast<std::size_t>(pick)];
}

}  // namespace nebula
