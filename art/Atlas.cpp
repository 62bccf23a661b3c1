/*
 * Packs pictures in two passes: the first only assigns positions, opening shelves and pages as
 * needed, and the second copies pixels into pages created in between. Pages can't be created
 * earlier, because their height is known only once the last picture has its place. The packing
 * walks a sorted list of indexes, so the regions keep the order of the input.
 */
#include "art/Atlas.h"

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace art {

namespace {

// A horizontal strip of one page. Its height is set by the picture that opens it, and used is the
// width taken so far, padding included.
struct Shelf {
    int page;
    int y;
    int height;
    int used;
};

struct PageSpace {
    int nextShelfY = 0;
    int usedHeight = 0;
};

// Copies the picture and extrudes its border into the padding around it.
void blit(Image& page, const Image& img, int x, int y, int pad) {
    const auto w = static_cast<std::size_t>(img.width);
    for (int py = -pad; py < img.height + pad; ++py) {
        // Rows outside the picture read its nearest edge row: with height 10 and pad 2, py runs
        // from -2 to 11 and rows 0 and 9 are each copied three times. The side loop runs on those
        // rows too, which fills the corners.
        const int sy = std::clamp(py, 0, img.height - 1);
        const std::uint32_t* src = img.pixels.data() + static_cast<std::size_t>(sy) * w;
        std::uint32_t* dst = page.pixels.data() + static_cast<std::size_t>(y + py) * static_cast<std::size_t>(page.width) +
                             static_cast<std::size_t>(x);
        std::copy(src, src + w, dst);
        for (int px = 1; px <= pad; ++px) {
            *(dst - px) = src[0];
            dst[w - 1 + static_cast<std::size_t>(px)] = src[w - 1];
        }
    }
}

} // namespace

// The first region with the name decides: if that one was left out, the result is nullptr even
// when a later duplicate was placed.
const AtlasRegion* Atlas::find(std::string_view name) const {
    for (const AtlasRegion& r : regions)
        if (r.name == name) return r.page >= 0 ? &r : nullptr;
    return nullptr;
}

Atlas packAtlas(const std::vector<Picture>& pictures, int maxSize, int padding) {
    Atlas atlas;
    atlas.regions.resize(pictures.size());
    const int pad = std::max(0, padding);
    const int size = std::max(1, maxSize);

    std::vector<std::size_t> order(pictures.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Going from tallest to shortest means no later picture is taller than an open shelf. The
    // stable sort keeps equal heights in input order, so the same input packs the same way.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return pictures[a].image.height > pictures[b].image.height;
    });

    std::vector<Shelf> shelves;
    std::vector<PageSpace> pages;
    for (std::size_t i : order) {
        const Image& img = pictures[i].image;
        AtlasRegion& r = atlas.regions[i];
        r.name = pictures[i].name;
        const int w = img.width + 2 * pad;
        const int h = img.height + 2 * pad;
        // A picture left out keeps page -1, which both find and the copy pass test. The limit
        // includes padding: with size 2048 and pad 2, the widest picture that fits is 2044.
        if (!img.valid() || w > size || h > size) {
            atlas.unplaced.push_back(pictures[i].name);
            continue;
        }
        // First shelf that is tall enough and has room; shelves never grow taller.
        Shelf* spot = nullptr;
        for (Shelf& s : shelves) {
            if (s.height >= h && size - s.used >= w) {
                spot = &s;
                break;
            }
        }
        if (spot == nullptr) {
            int page = -1;
            for (std::size_t p = 0; p < pages.size(); ++p) {
                if (size - pages[p].nextShelfY >= h) {
                    page = static_cast<int>(p);
                    break;
                }
            }
            if (page < 0) {
                pages.push_back({});
                page = static_cast<int>(pages.size()) - 1;
            }
            PageSpace& ps = pages[static_cast<std::size_t>(page)];
            shelves.push_back(Shelf{page, ps.nextShelfY, h, 0});
            ps.nextShelfY += h;
            // Taken after the push, since growing the vector can move the shelves and leave older
            // pointers dangling.
            spot = &shelves.back();
        }
        r.page = spot->page;
        // The region starts inside the padding, so blit can write pad pixels to the left and above
        // without leaving the page.
        r.x = spot->used + pad;
        r.y = spot->y + pad;
        r.w = img.width;
        r.h = img.height;
        spot->used += w;
        PageSpace& ps = pages[static_cast<std::size_t>(spot->page)];
        ps.usedHeight = std::max(ps.usedHeight, spot->y + h);
    }

    // Pages are as tall as their content, rounded up to a multiple of four.
    for (const PageSpace& ps : pages) atlas.pages.emplace_back(size, std::min(size, (ps.usedHeight + 3) / 4 * 4));
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const AtlasRegion& r = atlas.regions[i];
        if (r.page < 0) continue;
        blit(atlas.pages[static_cast<std::size_t>(r.page)], pictures[i].image, r.x, r.y, pad);
    }
    return atlas;
}

} // namespace art
