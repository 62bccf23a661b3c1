#pragma once
// Uniform grid broad phase: bins bounds into square cells and reports every pair of bounds
// that overlap, once. Rebuilt each step into reused arrays, so a steady scene allocates nothing.
// A few hundred bounds are not binned: they are kept sorted along the longer side of their area
// (from the last build's order, which a moving scene hardly changes) and swept, which finds the
// same pairs for less than building the cells costs.
// Bounds much larger than a cell (a screen-sized boundary box) skip the grid and are paired
// with everything by a plain bounds test. Each bounds may carry a collision filter (category
// and mask, see Collider2D): pairs the filter refuses are never tested, so a crowd of shapes
// that ignore each other (bullets) costs what its pairs with the rest cost.
#include <cstdint>
#include <vector>

#include "platform/physics/Collider2D.h"

namespace engine {

class BroadPhaseGrid {
public:
    float cellSize() const { return cellSize_; }
    void setCellSize(float size) { cellSize_ = size > 1e-3f ? size : 1e-3f; }

    void clear();
    void add(std::uint32_t id, const Bounds2D& bounds, std::uint16_t category = 1, std::uint16_t mask = 0xffff);
    // Bins everything added since clear().
    void build();
    // Calls f(idA, idB) for each pair of added bounds that overlap (edges touching count),
    // each pair once; idA was added before idB.
    template <class F>
    void forEachPair(F&& f) const {
        forEachPair(f, [](std::uint32_t, std::uint32_t) {});
    }
    // Same, and ahead(idA, idB) is called for a pair a few pairs before f gets it (in a crowded
    // scene f's reads of the pair's own data are cache misses; ahead can start loading them).
    template <class F, class Ahead>
    void forEachPair(F&& f, Ahead&& ahead) const;

    static bool overlap(const Bounds2D& a, const Bounds2D& b) {
        // One branch instead of four: the outcome is hard to predict in a moving scene.
        return (a.min.x <= b.max.x) & (b.min.x <= a.max.x) & (a.min.y <= b.max.y) & (b.min.y <= a.max.y);
    }

private:
    struct Item {
        Bounds2D bounds;
        std::uint32_t id;
        std::int32_t x0, y0, x1, y1;  // cell range, clamped to the grid
        std::uint32_t group;          // index in groups_
    };
    struct Group {
        std::uint16_t category, mask;
    };

    int cellX(float x) const;
    int cellY(float y) const;
    bool accepts(std::uint32_t g, std::uint32_t h) const { return accept_[g * groups_.size() + h] != 0; }
    // Notes the overlapping pairs between items slots [a0, a1) and [b0, b1) of cells_ (the
    // same range: each pair within it once).
    void notePairs(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1, std::size_t cell,
                   std::size_t& found) const;
    // Sort and sweep: notes the overlapping pairs of the small bounds (each once, lower index first).
    void sweepPairs(std::size_t& found) const;
    void buildSweep();

    float cellSize_ = 2.0f;  // measured: 1.75 to 2.5 do best on bullets and 1 x 1 enemies
    float originX_ = 0, originY_ = 0, inv_ = 1;
    int nx_ = 1, ny_ = 1;
    std::vector<Item> items_;
    std::vector<std::uint32_t> large_;   // indices into items_
    std::vector<std::uint32_t> small_;   // indices into items_
    std::vector<std::uint32_t> start_;   // per cell: first slot in cells_ (counting sort)
    std::vector<std::uint32_t> cells_;   // item indices grouped by cell, by filter group within it
    std::vector<Group> groups_;          // the distinct filters added since clear()
    std::vector<std::uint8_t> accept_;   // groups x groups: whether the two filters let a pair be
    std::vector<std::uint32_t> byGroup_; // scratch for ordering small_ by group
    std::vector<std::uint32_t> groupStart_;
    struct Found {
        std::uint32_t a, b, cell;
    };
    mutable std::vector<Found> found_;   // scratch for forEachPair

    // The sweep (used for up to kSweepMax small bounds): each one's extent along the sweep axis
    // and across it, sorted by where it starts along the axis.
    struct Swept {
        float lo, hi;      // along the axis
        float lo2, hi2;    // across it
        std::uint32_t pos;    // index in small_
        std::uint32_t item;   // index in items_
        std::uint32_t group;
    };
    static constexpr std::size_t kSweepMax = 320;
    bool sweep_ = false;  // this build sweeps instead of binning
    bool sweepAlongY_ = false;
    bool sweepFlip_ = false;     // the next build sweeps along the other axis
    int sweepHold_ = 0;          // builds to go before the axis may change again
    std::vector<Swept> swept_;
    struct Across {
        float lo, hi;
    };
    // The same, for the sweep's inner loop: the starts (with an endless one after the last) and
    // the extents across, each array on its own so the loop reads 12 bytes a bounds, not 32.
    std::vector<float> sweptLo_;
    std::vector<Across> sweptAcross_;
    std::vector<std::uint32_t> sweepOrder_;  // the last build's order (indices into small_)
    template <bool All>
    void sweepRun(std::size_t& found) const;
};

template <class F, class Ahead>
void BroadPhaseGrid::forEachPair(F&& f, Ahead&& ahead) const {
    constexpr std::size_t kAhead = 8;
    // First note every overlapping pair of each cell without branching on the test (whether two
    // moving shapes overlap is a coin toss for the branch predictor), then report them.
    std::size_t found = 0;
    std::size_t cell = 0;
    const bool oneGroup = groups_.size() <= 1;
    if (sweep_) sweepPairs(found);
    for (int cy = 0; cy < ny_ && !sweep_; ++cy) {
        for (int cx = 0; cx < nx_; ++cx, ++cell) {
            const std::uint32_t begin = start_[cell], end = start_[cell + 1];
            if (end - begin < 2) continue;
            if (oneGroup) {
                if (accepts(0, 0)) notePairs(begin, end, begin, end, cell, found);
                continue;
            }
            // Items of a cell sit in runs of one filter group; pair up the runs that accept each other.
            for (std::uint32_t r = begin; r < end;) {
                const std::uint32_t g = items_[cells_[r]].group;
                std::uint32_t rEnd = r + 1;
                while (rEnd < end && items_[cells_[rEnd]].group == g) ++rEnd;
                for (std::uint32_t s = r; s < end;) {
                    const std::uint32_t h = items_[cells_[s]].group;
                    std::uint32_t sEnd = s + 1;
                    while (sEnd < end && items_[cells_[sEnd]].group == h) ++sEnd;
                    if (accepts(g, h)) notePairs(r, rEnd, s, sEnd, cell, found);
                    s = sEnd;
                }
                r = rEnd;
            }
        }
    }
    for (std::size_t k = 0; k < found; ++k) {
        if (k + kAhead < found) ahead(items_[found_[k + kAhead].a].id, items_[found_[k + kAhead].b].id);
        const Found& p = found_[k];
        const Item& a = items_[p.a];
        const Item& b = items_[p.b];
        // A pair sharing several cells is reported by the cell that holds the lower left corner
        // of their common area (the sweep finds each pair once).
        if (!sweep_ && (a.x0 != a.x1 || a.y0 != a.y1 || b.x0 != b.x1 || b.y0 != b.y1)) {
            const int ox = a.x0 > b.x0 ? a.x0 : b.x0;
            const int oy = a.y0 > b.y0 ? a.y0 : b.y0;
            if (static_cast<std::size_t>(oy) * static_cast<std::size_t>(nx_) + static_cast<std::size_t>(ox) != p.cell)
                continue;
        }
        f(a.id, b.id);  // cells keep the order of adding
    }
    for (std::size_t k = 0; k < large_.size(); ++k) {
        const Item& a = items_[large_[k]];
        for (std::size_t m = k + 1; m < large_.size(); ++m) {
            const Item& b = items_[large_[m]];
            if (accepts(a.group, b.group) && overlap(a.bounds, b.bounds)) f(a.id, b.id);
        }
        for (std::size_t n = 0; n < small_.size(); ++n) {
            if (n + kAhead < small_.size()) ahead(a.id, items_[small_[n + kAhead]].id);
            const std::uint32_t s = small_[n];
            const Item& b = items_[s];
            if (accepts(a.group, b.group) && overlap(a.bounds, b.bounds)) {
                if (large_[k] < s) f(a.id, b.id);
                else f(b.id, a.id);
            }
        }
    }
}

}  // namespace engine
