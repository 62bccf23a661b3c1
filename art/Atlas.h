#pragma once
// Packs generated pictures onto a few large pages so the renderer binds few textures.
#include <string>
#include <string_view>
#include <vector>

#include "art/Image.h"
#include "art/Picture.h"

namespace art {

// Where one picture landed: x, y, w, h are its own pixels, padding excluded.
struct AtlasRegion {
    std::string name;
    int page = -1; // -1: the picture did not fit any page and was left out
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// Pages plus one region per input picture, in input order.
struct Atlas {
    std::vector<Image> pages;
    std::vector<AtlasRegion> regions;
    std::vector<std::string> unplaced; // names of pictures larger than a page

    // The placed region of a picture, or nullptr when it is unknown or was left out.
    const AtlasRegion* find(std::string_view name) const;
};

// Shelf packing, tallest first. Each picture gets `padding` pixels of its own edge
// copied around it, so linear filtering never reads a neighbour.
Atlas packAtlas(const std::vector<Picture>& pictures, int maxSize = 2048, int padding = 2);

} // namespace art
