#include "platform/physics/BroadPhaseGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

void BroadPhaseGrid::buildSweep() {
    sweep_ = true;
    const std::size_t n = small_.size();
    // Start from the last order when it is of the same bounds: a moving scene keeps it nearly
    // sorted, and an insertion sort of a nearly sorted list is one pass. The axis is the one
    // along which the order changed little the last time (shots fly up: their order across
    // hardly changes); when it changed a lot the next build tries the other axis.
    const bool reuse = sweepOrder_.size() == n && !sweepFlip_;
    if (sweepFlip_) sweepAlongY_ = !sweepAlongY_;
    sweepFlip_ = false;
    const bool alongY = sweepAlongY_;
    swept_.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        const std::uint32_t pos = reuse ? sweepOrder_[r] : static_cast<std::uint32_t>(r);
        const Item& it = items_[small_[pos]];
        const Bounds2D& b = it.bounds;
        swept_[r] = alongY ? Swept{b.min.y, b.max.y, b.min.x, b.max.x, pos, small_[pos], it.group}
                           : Swept{b.min.x, b.max.x, b.min.y, b.max.y, pos, small_[pos], it.group};
    }
    const auto before = [](const Swept& a, const Swept& b) { return a.lo < b.lo; };
    if (reuse) {
        std::size_t moves = 0;
        for (std::size_t i = 1; i < n; ++i) {
            if (!(swept_[i].lo < swept_[i - 1].lo)) continue;
            const Swept v = swept_[i];
            std::size_t j = i;
            for (; j > 0 && v.lo < swept_[j - 1].lo; --j) swept_[j] = swept_[j - 1];
            moves += i - j;
            swept_[j] = v;
        }
        // After a flip the new axis is kept for a while, so two busy axes do not take turns.
        if (sweepHold_ > 0) --sweepHold_;
        else if (moves > n / 2) {
            sweepFlip_ = true;
            sweepHold_ = 120;
        }
    } else {
        std::sort(swept_.begin(), swept_.end(), before);
    }
    sweepOrder_.resize(n);
    sweptLo_.resize(n + 1);
    sweptAcross_.resize(n);
    for (std::size_t r = 0; r < n; ++r) {
        sweepOrder_[r] = swept_[r].pos;
        sweptLo_[r] = swept_[r].lo;
        sweptAcross_[r] = {swept_[r].lo2, swept_[r].hi2};
    }
    // No small bounds ends at infinity (it would be large), so this stops every inner loop.
    sweptLo_[n] = std::numeric_limits<float>::infinity();
    nx_ = ny_ = 0;  // no cells
    start_.assign(1, 0);
}

void BroadPhaseGrid::sweepPairs(std::size_t& found) const {
    const bool oneGroup = groups_.size() <= 1;
    const bool all = oneGroup && (groups_.empty() || accepts(0, 0));
    if (oneGroup && !all) return;
    const std::size_t first = found;
    if (all) sweepRun<true>(found);
    else sweepRun<false>(found);
    // The loop noted places in the sorted list: turn them into items, the one added first first.
    for (std::size_t k = first; k < found; ++k) {
        const std::uint32_t ia = swept_[found_[k].a].item, ib = swept_[found_[k].b].item;
        found_[k] = {ia < ib ? ia : ib, ia < ib ? ib : ia, 0};
    }
}

template <bool All>
void BroadPhaseGrid::sweepRun(std::size_t& found) const {
    const std::size_t n = swept_.size();
    const float* lo = sweptLo_.data();
    const Across* across = sweptAcross_.data();
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const float hi = swept_[i].hi;
        const Across a = across[i];
        const std::uint32_t group = swept_[i].group;
        if (found + (n - i) > found_.size()) found_.resize((found + (n - i)) * 2);
        Found* out = found_.data();
        // Sorted by start: the ones after i that start before i ends overlap it along the axis.
        // Whether one overlaps it across is noted without a branch (a coin toss to predict).
        for (std::size_t j = i + 1; lo[j] <= hi; ++j) {
            out[found] = {static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(j), 0};
            found += (across[j].lo <= a.hi) & (a.lo <= across[j].hi) & (All || accepts(group, swept_[j].group));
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
        for (std::uint32_t s : small_) ++groupStart_[items_[s].group + 1];
        for (std::size_t g = 0; g < groupCount; ++g) groupStart_[g + 1] += groupStart_[g];
        byGroup_.resize(small_.size());
        for (std::uint32_t s : small_) byGroup_[groupStart_[items_[s].group]++] = s;
        small_.swap(byGroup_);
    }
    if (small_.size() <= kSweepMax) {
        buildSweep();
        return;
    }
    sweep_ = false;
    // Size the grid to the shapes; far-flung shapes make the cells coarser, never the grid huge.
    const double maxCells = std::max<double>(64, 4.0 * static_cast<double>(small_.size()));
    double size = cellSize_;
    double cx = std::floor((maxX - minX) / size) + 1, cy = std::floor((maxY - minY) / size) + 1;
    if (cx * cy > maxCells) {
        size *= std::sqrt(cx * cy / maxCells);
        cx = std::floor((maxX - minX) / size) + 1;
        cy = std::floor((maxY - minY) / size) + 1;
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
    for (std::size_t c = 0; c < cellCount; ++c) start_[c + 1] += start_[c];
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
    start_[cellCount] = static_cast<std::uint32_t>(cells_.size());
}

}  // namespace engine
