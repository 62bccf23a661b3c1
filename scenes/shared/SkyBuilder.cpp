/*
 * Sets up one moving parent with two child tiles stacked a picture height apart; the tiles get no
 * sprite here, only the parent's scroller receives the picture series.
 */
#include "scenes/shared/SkyBuilder.h"

#include <vector>

#include "level/DirectMoving.h"
#include "level/RepeatingBackground.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/shared/GameAssets.h"

namespace nebula {

engine::SceneObject& buildSky(engine::Runtime& rt, float speed, int sorting) {
    const GameAssets& assets = GameAssets::of(rt);
    auto& mover = rt.createObject("Background");
    auto& bottom = rt.createObject("BackgroundBottom", &mover);
    auto& top = rt.createObject("BackgroundTop", &mover);
    const std::vector<engine::SpritePtr> pictures = assets.spriteSeries("background_");
    // The first picture's height stands for the whole series; with no pictures it is 0, which
    // avoids front() on an empty vector and leaves both tiles at the same spot.
    const float height = pictures.empty() ? 0 : pictures.front()->worldSize().y;
    for (engine::SceneObject* tile : {&bottom, &top}) {
        auto& picture = tile->addComponent<engine::SpriteRenderer>();
        picture.sortingOrder = sorting;
        picture.backdrop = true;
        tile->addComponent<RepeatingBackground>().verticalSize = height;
    }
    // A height of 12 puts this tile at y = 12 relative to the mover.
    top.transform().setLocalPosition({0, height, 0});
    auto& scroll = mover.addComponent<DirectMoving>();
    scroll.isImage = true;
    scroll.speed = speed;
    scroll.topImage = &top;
    scroll.bottomImage = &bottom;
    scroll.bgSprites = pictures;
    return mover;
}

}  // namespace nebula
