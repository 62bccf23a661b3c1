/*
 * Sorts a frame's commands into actions in two passes: a backward one marks what later covers
 * replace, then a forward one folds fills into the first run of backdrops. The second pass skips
 * what the first marked Hidden, so their order matters. Both track rows in RowSet, whose spans
 * stay sorted and disjoint.
 */
#include "platform/backend/BackdropPlan.h"

#include <algorithm>

namespace engine {

void RowSet::add(int top, int bottom) {
    if (bottom <= top) return;
    std::vector<std::pair<int, int>> out;
    out.reserve(spans_.size() + 1);
    bool placed = false;
    for (const auto& s : spans_) {
        if (s.second < top) {
            out.push_back(s);
        } else if (s.first > bottom) {
            if (!placed) out.emplace_back(top, bottom), placed = true;
            out.push_back(s);
        } else {
            // Spans that merely meet are joined too, because covers() needs one span to hold the
            // whole range: [0, 10) plus [10, 20) becomes [0, 20).
            top = std::min(top, s.first);
            bottom = std::max(bottom, s.second);
        }
    }
    if (!placed) out.emplace_back(top, bottom);
    spans_ = std::move(out);
}

bool RowSet::covers(int top, int bottom) const {
    if (bottom <= top) return true;
    for (const auto& s : spans_)
        if (s.first <= top && s.second >= bottom) return true;
    return false;
}

bool RowSet::touches(int top, int bottom) const {
    for (const auto& s : spans_)
        if (s.first < bottom && s.second > top) return true;
    return false;
}

void BackdropPlan::plan(const std::vector<Command>& commands) {
    const std::size_t n = commands.size();
    actions_.assign(n, Action::Draw);
    folds_.clear();
    // From the last command back: what later covers replace is never seen.
    RowSet covered;
    for (std::size_t i = n; i-- > 0;) {
        const Command& c = commands[i];
        if (c.role == Role::Nothing) continue;
        // Tested before the command's own rows are added, or a cover would hide itself; empty rows
        // count as covered.
        if (covered.covers(c.top, c.bottom)) {
            actions_[i] = Action::Hidden;
            continue;
        }
        if (c.role == Role::Cover || c.role == Role::Backdrop) covered.add(c.top, c.bottom);
    }
    // The first run of backdrop pictures drawn one after another, then the fills over their
    // rows that nothing drawn in between reaches.
    RowSet backdrop, touched;
    std::size_t i = 0;
    while (i < n && (actions_[i] == Action::Hidden || commands[i].role != Role::Backdrop)) ++i;
    std::vector<std::size_t> members;
    for (; i < n; ++i) {
        if (actions_[i] == Action::Hidden || commands[i].role == Role::Nothing) continue;
        if (commands[i].role != Role::Backdrop) break;
        members.push_back(i);
        backdrop.add(commands[i].top, commands[i].bottom);
    }
    for (; i < n; ++i) {
        const Command& c = commands[i];
        if (actions_[i] == Action::Hidden || c.role == Role::Nothing) continue;
        // Folding draws the fill earlier, so nothing drawn since may share its rows. With a
        // backdrop on [0, 100) and Other on [20, 40), a Fill on [30, 50) stays Draw and then also
        // blocks one on [45, 60).
        if (c.role == Role::Fill && backdrop.covers(c.top, c.bottom) && !touched.touches(c.top, c.bottom)) {
            actions_[i] = Action::Folded;
            folds_.push_back({c.top, c.bottom, c.colour});
            continue;
        }
        touched.add(c.top, c.bottom);
    }
    if (folds_.empty()) return;
    for (std::size_t m : members) actions_[m] = Action::Backdrop;
}

}  // namespace engine
