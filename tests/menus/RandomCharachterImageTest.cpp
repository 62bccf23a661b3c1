// A character picture drawn at random, from the run's seeded generator, each time its panel shows.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "menus/RandomCharachterImage.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Image.h"

namespace {

using nebula::RandomCharachterImage;

struct Panel {
    engine::SceneObject* object;
    RandomCharachterImage* faces;
    engine::Image* image;
};

// The object stays inactive until the image and the pictures are in place, so the first showing
// already finds a complete component.
Panel build(engine::Runtime& rt, int pictures) {
    auto& o = rt.createObject("Panel");
    o.setActive(false);
    auto& image = o.addComponent<engine::Image>();
    auto& faces = o.addComponent<RandomCharachterImage>();
    faces.thisImage = &image;
    for (int i = 0; i < pictures; ++i)
        faces.characterImages.push_back(std::make_shared<engine::Sprite>(engine::Sprite{"face " + std::to_string(i)}));
    return {&o, &faces, &image};
}

// The pictures shown over a number of showings.
std::vector<std::string> showings(std::uint64_t seed, int times) {
    // One runtime serves all the showings of a call, so they continue a single random sequence; a
    // second call with the same seed starts that sequence over.
    engine::Runtime rt{seed};
    Panel p = build(rt, 4);
    std::vector<std::string> out;
    for (int i = 0; i < times; ++i) {
        p.object->setActive(true);
        out.push_back(p.image->sprite ? p.image->sprite->name : "none");
        // Hiding the panel makes the next setActive(true) a new showing, and so a new draw.
        p.object->setActive(false);
    }
    return out;
}

TEST(RandomCharachterImageTest, EachShowingDrawsFromTheListAndTheSeedReplaysIt) {
    // Forty draws from four pictures leave ample room for each to turn up, and the fixed seed
    // makes the outcome the same on every run.
    const auto first = showings(11, 40);
    EXPECT_EQ(first, showings(11, 40));
    const std::set<std::string> seen(first.begin(), first.end());
    EXPECT_EQ(seen, (std::set<std::string>{"face 0", "face 1", "face 2", "face 3"}));
}

TEST(RandomCharachterImageTest, AnEmptyListOrNoImageShowsNothing) {
    engine::LogCapture log;
    engine::Runtime rt{2};
    Panel empty = build(rt, 0);
    auto before = std::make_shared<engine::Sprite>(engine::Sprite{"scene default"});
    empty.image->sprite = before;
    empty.object->setActive(true);
    // With nothing to draw from, the sprite already on the image is kept and one error is logged.
    EXPECT_EQ(empty.image->sprite, before);
    EXPECT_EQ(log.errorCount(), 1);

    Panel blind = build(rt, 3);
    blind.faces->thisImage = nullptr;
    blind.object->setActive(true);
    // The log is shared with the empty panel above, so the missing image accounts for the second
    // error.
    EXPECT_EQ(log.errorCount(), 2);
}

}  // namespace
