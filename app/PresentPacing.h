#pragma once
// When the window presents its next frame, and how evenly it did. With vsync the present
// itself waits for the display; where nothing waits (no vsync, a virtual display) the pacer
// says how long to sleep so frames still come at the display's rate.
#include <optional>
#include <string>

namespace nebula {

// The rate asked for in NEBULA_PRESENT_HZ: a number of presents a second, 30 to 1000.
// Nothing (and the reason in error) for anything else; an empty or unset text asks nothing.
std::optional<double> parsePresentRate(const char* text, std::string* error = nullptr);

class PresentPacer {
public:
    // forced: every present waits for the rate's own beat, as a vsync present waits for
    // the display (a display without vsync, for measuring); otherwise only a frame that
    // ended early waits after its present, so a vsync that holds the present is never fought.
    PresentPacer(double hz, bool forced);

    // Seconds to wait before presenting a frame drawn by `now` (forced only).
    double waitBeforePresent(double now);
    // Seconds to sleep after a present that ended at `now`; the frame began at `frameStart`
    // (unforced only).
    double waitAfterPresent(double frameStart, double now) const;
    // After a pause or a resume the beat starts again from the next present.
    void restart() { started_ = false; }
    double interval() const { return interval_; }
    bool forced() const { return forced_; }

private:
    double interval_;
    bool forced_;
    bool started_ = false;
    double deadline_ = 0;
};

// The spacing of presents: the mean and spread of the intervals between them.
class PresentStats {
public:
    void presented(double seconds);
    // Forgets the last present, so time away is not counted as one interval.
    void gap() { havePrevious_ = false; }
    long long intervals() const { return count_; }
    double mean() const { return mean_; }
    double standardDeviation() const;
    double shortest() const { return shortest_; }
    double longest() const { return longest_; }
    // "presents every 8.333 ms (sd 0.050 ms, 8.201 to 8.490 ms, 599 intervals)".
    std::string summary() const;

private:
    bool havePrevious_ = false;
    double previous_ = 0;
    long long count_ = 0;
    double mean_ = 0, squares_ = 0;  // Welford's running mean and squared deviations
    double shortest_ = 0, longest_ = 0;
};

}  // namespace nebula
