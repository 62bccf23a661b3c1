// The texture store: shared pictures are not copied, and a lazy one is made once, when a
// backend first asks for its pixels.
#include "platform/render/Texture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::shared_ptr<const engine::PixelImage> solid(int w, int h) {
    engine::PixelImage image;
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<std::size_t>(w) * h * 4, 0xff);
    return std::make_shared<const engine::PixelImage>(std::move(image));
}

TEST(TextureStore, SharedPicturesAreNotCopied) {
    const auto page = solid(4, 2);
    engine::TextureStore a, b;
    EXPECT_EQ(a.image(a.add("page", page)), page.get());
    EXPECT_EQ(b.image(b.add("page", page)), page.get());
    EXPECT_NE(a.image(a.add("empty", std::shared_ptr<const engine::PixelImage>())), nullptr);
}

TEST(TextureStore, ALazyPictureIsMadeOnceWhenFirstAskedFor) {
    engine::TextureStore store;
    int made = 0;
    const int id = store.addLazy("lazy", [&] {
        ++made;
        return solid(2, 2);
    });
    EXPECT_EQ(store.name(id), "lazy");
    EXPECT_EQ(store.version(id), 1u);
    EXPECT_EQ(made, 0);
    const engine::PixelImage* first = store.image(id);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 2);
    EXPECT_EQ(store.image(id), first);
    EXPECT_EQ(made, 1);

    const int never = store.addLazy("never", [&] { return std::shared_ptr<const engine::PixelImage>(); });
    EXPECT_EQ(store.image(never), nullptr);  // a loader that gives nothing leaves it missing

    const int replaced = store.addLazy("replaced", [&] {
        ++made;
        return solid(1, 1);
    });
    engine::PixelImage other;
    other.width = other.height = 3;
    other.rgba.assign(36, 0);
    store.replace(replaced, other);
    EXPECT_EQ(store.image(replaced)->width, 3);
    EXPECT_EQ(made, 1);  // the replacement wins; the loader never runs
}

}  // namespace
