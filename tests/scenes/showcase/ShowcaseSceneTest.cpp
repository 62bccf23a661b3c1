// The showcase: every catalogue picture becomes a sprite with a name label, once per runtime.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "art/Catalogue.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/showcase/ShowcaseScene.h"

namespace {

// Builds the showcase in a small runtime, holds its sprites, labels and images against the art
// catalogue, then loads the scene a second time to see that the texture store does not grow.
TEST(ShowcaseScene, EveryPictureHasASpriteAndANameAndAReloadAddsNothing) {
    engine::LogCapture log;
    engine::Runtime rt(1);
    rt.setService(std::make_shared<engine::Screen>());
    auto& store = rt.setService(std::make_shared<engine::TextureStore>());
    rt.registerScene(0, "Showcase", nebula::buildShowcaseScene);
    rt.loadScene(0);
    rt.step();

    const auto& names = art::catalogue();
    // Together with the lookup of each name below, an equal count leaves no room for sprites
    // outside the catalogue.
    EXPECT_EQ(store.sprites().size(), names.size());
    std::set<std::string> labels;
    for (auto* t : rt.findComponents<engine::Text>()) labels.insert(t->text);
    std::set<std::string> pictures;
    for (auto* image : rt.findComponents<engine::Image>())
        if (image->sprite) pictures.insert(image->sprite->name);
    for (const auto& name : names) {
        EXPECT_TRUE(store.sprite(name)) << name;
        EXPECT_TRUE(labels.count(name)) << name;
        EXPECT_TRUE(pictures.count(name)) << name;
    }

    // Taken before the second load: a builder that made its textures anew would raise the count.
    const int textures = store.count();
    rt.loadScene(0);
    rt.step();
    EXPECT_EQ(store.count(), textures);
    EXPECT_EQ(store.sprites().size(), names.size());
    EXPECT_EQ(log.errorCount(), 0);
}

}  // namespace
