/*
 * Finds overlapping bounds by sorting them into grid cells and testing only those that share a
 * cell. The order of calls is clear(), add() for each bounds, build(), then forEachPair(), which
 * reads the arrays that build() filled. build() sets oversized bounds apart in large_, orders the
 * rest by filter group, fits the grid to them and lays their indices out in cells_ with a counting
 * sort. notePairs() collects the candidates of one cell into found_ for forEachPair() to report.
 */
#include "platform/physics/BroadPhaseGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Bounds covering more cells than this are paired by a plain scan instead.
constexpr float kLargeCells = 32;
}  // namespace

void BroadPhaseGrid::clear() {
    items_.clear();
    groups_.clear();
}

void BroadPhaseGrid::add(std::uint32_t id, const Bounds2D& bounds, std::uint16_t category, std::uint16_t mask) {
    // A linear search, so its cost grows with the number of distinct filters, not with the number
    // of bounds.
    std::uint32_t group = 0;
    while (group < groups_.size() && (groups_[group].category != category || groups_[group].mask != mask)) ++group;
    if (group == groups_.size()) groups_.push_back({category, mask});
    // The four zeros are the cell range, which build() fills in for bounds that go into the grid.
    items_.push_back({bounds, id, 0, 0, 0, 0, group});
}

void BroadPhaseGrid::notePairs(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1, std::size_t cell,
                               std::size_t& found) const {
    // The caller passes either one run twice or two separate runs, so comparing the starts is
    // enough.
    const bool same = a0 == b0;
    const std::size_t na = a1 - a0, nb = b1 - b0;
    const std::size_t most = same ? na * (na - 1) / 2 : na * nb;
    // Makes room for every candidate up front, because the loops write without checking: a run of
    // 4 needs 6 entries. The data pointer is taken afterwards, since resizing may move the
    // storage.
    if (found + most > found_.size()) found_.resize((found + most) * 2);
    Found* out = found_.data();
    const auto c = static_cast<std::uint32_t>(cell);
    if (same) {
        // One run keeps the order of adding.
        for (std::uint32_t i = a0; i + 1 < a1; ++i) {
            const Bounds2D& a = items_[cells_[i]].bounds;
            for (std::uint32_t j = i + 1; j < a1; ++j) {
                out[found] = {cells_[i], cells_[j], c};
                // Adds 1 on an overlap and 0 otherwise, so the next candidate overwrites a miss.
                found += overlap(a, items_[cells_[j]].bounds);
            }
        }
        return;
    }
    for (std::uint32_t i = a0; i < a1; ++i) {
        const std::uint32_t ia = cells_[i];
        const Bounds2D& a = items_[ia].bounds;
        for (std::uint32_t j = b0; j < b1; ++j) {
            const std::uint32_t ib = cells_[j];
            // Cells are ordered by group first, so across two runs the lower index, the one added
            // earlier, has to be picked here.
            out[found] = {ia < ib ? ia : ib, ia < ib ? ib : ia, c};
            found += overlap(a, items_[ib].bounds);
        }
    }
}

int BroadPhaseGrid::cellX(float x) const {
    const float f = (x - originX_) * inv_;
    if (!(f > 0)) return 0;  // also catches NaN
    // The limit is tested as a float because converting a value too big for int is undefined. A
    // bound on the far edge lands in the last cell.
    return f >= static_cast<float>(nx_ - 1) ? nx_ - 1 : static_cast<int>(f);
}

int BroadPhaseGrid::cellY(float y) const {
    const float f = (y - originY_) * inv_;
    if (!(f > 0)) return 0;
    return f >= static_cast<float>(ny_ - 1) ? ny_ - 1 : static_cast<int>(f);
}

void BroadPhaseGrid::build() {
    large_.clear();
    small_.clear();
    const float inv = 1.0f / cellSize_;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        const Bounds2D& b = items_[i].bounds;
        // The added 1 allows for bounds that straddle a cell border. With cells of 2, a 14 x 6 box
        // counts as 8 * 4 = 32 and stays in the grid, while 14 x 8 counts as 40 and is large.
        const float w = (b.max.x - b.min.x) * inv + 1, h = (b.max.y - b.min.y) * inv + 1;
        if (!(w * h <= kLargeCells)) {  // large, or not a number
            large_.push_back(i);
            continue;
        }
        if (small_.empty()) {
            minX = b.min.x, minY = b.min.y, maxX = b.max.x, maxY = b.max.y;
        } else {
            minX = std::min(minX, b.min.x), minY = std::min(minY, b.min.y);
            maxX = std::max(maxX, b.max.x), maxY = std::max(maxY, b.max.y);
        }
        small_.push_back(i);
    }
    const std::size_t groupCount = groups_.size();
    accept_.resize(groupCount * groupCount);
    for (std::size_t g = 0; g < groupCount; ++g)
        for (std::size_t h = 0; h < groupCount; ++h)
            accept_[g * groupCount + h] = (groups_[g].category & groups_[h].mask) && (groups_[h].category & groups_[g].mask);
    if (groupCount > 1) {
        // Each cell then holds its items in runs of one group, in the order of adding within each.
        groupStart_.assign(groupCount + 1, 0);
        // Counts go one place ahead so that the running sum yields each group's first slot: groups
        // of 3 and 2 items give 0, 3, 5. Placing an item then advances its group's slot.
        for (std::uint32_t s : small_) ++groupStart_[items_[s].group + 1];
        for (std::size_t g = 0; g < groupCount; ++g) groupStart_[g + 1] += groupStart_[g];
        byGroup_.resize(small_.size());
        for (std::uint32_t s : small_) byGroup_[groupStart_[items_[s].group]++] = s;
        small_.swap(byGroup_);
    }
    // Size the grid to the shapes; far-flung shapes make the cells coarser, never the grid huge.
    const double maxCells = std::max<double>(64, 4.0 * static_cast<double>(small_.size()));
    double size = cellSize_;
    double cx = std::floor((maxX - minX) / size) + 1, cy = std::floor((maxY - minY) / size) + 1;
    if (cx * cy > maxCells) {
        // The cell count falls with the square of the size, hence the root: 100 x 100 cells
        // against a limit of 64 make the cells 12.5 times wider.
        size *= std::sqrt(cx * cy / maxCells);
        cx = std::floor((maxX - minX) / size) + 1;
        cy = std::floor((maxY - minY) / size) + 1;
        // Rounding up to whole cells can still leave the count above the limit, so the size grows
        // by a quarter until it fits.
        while (cx * cy > maxCells) {
            size *= 1.25;
            cx = std::floor((maxX - minX) / size) + 1;
            cy = std::floor((maxY - minY) / size) + 1;
        }
    }
    nx_ = static_cast<int>(cx);
    ny_ = static_cast<int>(cy);
    originX_ = minX;
    originY_ = minY;
    // cellX() and cellY() read the origin, the inverse size and the cell counts, so all of these
    // must be set before the items are binned.
    inv_ = static_cast<float>(1.0 / size);

    const std::size_t cellCount = static_cast<std::size_t>(nx_) * static_cast<std::size_t>(ny_);
    start_.assign(cellCount + 1, 0);
    for (std::uint32_t s : small_) {
        Item& it = items_[s];
        it.x0 = cellX(it.bounds.min.x);
        it.x1 = cellX(it.bounds.max.x);
        it.y0 = cellY(it.bounds.min.y);
        it.y1 = cellY(it.bounds.max.y);
        if (it.x0 == it.x1 && it.y0 == it.y1) {
            ++start_[static_cast<std::size_t>(it.y0) * nx_ + it.x0 + 1];
            continue;
        }
        for (int y = it.y0; y <= it.y1; ++y)
            for (int x = it.x0; x <= it.x1; ++x) ++start_[static_cast<std::size_t>(y) * nx_ + x + 1];
    }
    // After this sum start_[c + 1] is the end of cell c: counts of 2, 0 and 3 give 0, 2, 2, 5.
    for (std::size_t c = 0; c < cellCount; ++c) start_[c + 1] += start_[c];
    // Bounds that span several cells take a slot in each, so this can be longer than small_.
    cells_.resize(start_[cellCount]);
    // Fill from the back so each cell keeps the items in the order they were added.
    for (std::size_t k = small_.size(); k-- > 0;) {
        const Item& it = items_[small_[k]];
        for (int y = it.y0; y <= it.y1; ++y)
            for (int x = it.x0; x <= it.x1; ++x) {
                const std::size_t c = static_cast<std::size_t>(y) * nx_ + x;
                cells_[start_[c + 1] - 1] = small_[k];
                --start_[c + 1];
            }
    }
    // start_[c + 1] now holds the first slot of cell c; shift back to start_[c].
    for (std::size_t c = 0; c < cellCount; ++c) start_[c] = start_[c + 1];
    // The shift leaves the last entry at the start of the last cell; it has to be the total, which
    // ends that cell.
    start_[cellCount] = static_cast<std::uint32_t>(cells_.size());
}

}  // namespace engine
