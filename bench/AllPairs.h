#pragma once
// The naive way to find contacts, the reference our layer is measured against: every pair of
// shapes tested each frame, bounds first, and the touching pairs compared with the last frame's.
#include <cstdint>
#include <vector>

#include "platform/physics/BroadPhaseGrid.h"
#include "platform/physics/Shape2D.h"

namespace benchref {

class AllPairs {
public:
    void step(const std::vector<engine::Shape2D>& shapes) {
        const std::size_t n = shapes.size();
        bounds_.resize(n);
        for (std::size_t i = 0; i < n; ++i) bounds_[i] = shapes[i].bounds();
        touching_.assign(n * (n - 1) / 2, 0);
        std::size_t k = 0;
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = i + 1; j < n; ++j, ++k)
                if (engine::BroadPhaseGrid::overlap(bounds_[i], bounds_[j]) && engine::shapesOverlap(shapes[i], shapes[j]))
                    touching_[k] = 1;
        // Enters and leaves are the pairs that changed.
        if (before_.size() == touching_.size())
            for (std::size_t p = 0; p < touching_.size(); ++p) changes_ += touching_[p] != before_[p];
        std::swap(before_, touching_);
    }
    long long changes() const { return changes_; }
    long long touching() const {
        long long open = 0;
        for (auto t : before_) open += t;
        return open;
    }

private:
    std::vector<engine::Bounds2D> bounds_;
    std::vector<std::uint8_t> touching_, before_;
    long long changes_ = 0;
};

}  // namespace benchref
