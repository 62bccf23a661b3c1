#pragma once
// Plans a software renderer's frame from what each command covers: commands wholly under
// later opaque full-width layers are left out, and translucent full-width fills laid straight
// onto the frame's first opaque backdrop are folded into copies of that backdrop made once, so
// the fill's pixels are not blended again every frame. The result is the same picture.
#include <cstdint>
#include <vector>

namespace engine {

class BackdropPlan {
public:
    // What one command does to the screen's rows [top, bottom). Every role but Nothing draws
    // somewhere inside its rows; Cover, Backdrop and Fill span the whole width.
    enum class Role : std::uint8_t {
        Nothing,   // draws no pixel
        Other,     // draws some pixels in its rows (a conservative box)
        Cover,     // replaces every pixel of its rows (an opaque copy or fill)
        Backdrop,  // a Cover that is an opaque picture copied untinted, which fills may fold into
        Fill,      // blends one colour over every pixel of its rows
    };
    struct Command {
        Role role = Role::Nothing;
        int top = 0, bottom = 0;
        std::uint32_t colour = 0;  // a Fill's, as the renderer is given it
    };
    enum class Action : std::uint8_t {
        Draw,      // as it is
        Hidden,    // every pixel it draws is replaced later: left out
        Folded,    // drawn by the backdrop's copies instead
        Backdrop,  // drawn from copies with the folded fills of its rows applied
    };
    struct FoldedFill {
        int top = 0, bottom = 0;
        std::uint32_t colour = 0;
    };

    void plan(const std::vector<Command>& commands);
    const std::vector<Action>& actions() const { return actions_; }
    // The folded fills in drawing order.
    const std::vector<FoldedFill>& folds() const { return folds_; }

private:
    std::vector<Action> actions_;
    std::vector<FoldedFill> folds_;
};

// Sorted, merged row intervals.
class RowSet {
public:
    void add(int top, int bottom);
    bool covers(int top, int bottom) const;
    bool touches(int top, int bottom) const;
    void clear() { spans_.clear(); }

private:
    std::vector<std::pair<int, int>> spans_;
};

}  // namespace engine
