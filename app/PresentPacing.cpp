#include "app/PresentPacing.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nebula {

namespace {

constexpr double kMinRate = 30;
constexpr double kMaxRate = 1000;
// An unforced frame that ends this much before its interval is over did not wait for a
// vblank; one that ends closer did, give or take the display's jitter, and sleeps nothing.
// Its sleep stops this much short too, as sleeping ends a little late.
constexpr double kSleepSlackSeconds = 0.001;

}  // namespace

std::optional<double> parsePresentRate(const char* text, std::string* error) {
    if (!text || !*text) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const double hz = std::strtod(text, &end);
    if (end == text || *end != '\0' || errno != 0 || !std::isfinite(hz) || hz < kMinRate || hz > kMaxRate) {
        if (error) *error = std::string("\"") + text + "\" is not a rate of 30 to 1000 presents a second";
        return std::nullopt;
    }
    return hz;
}

PresentPacer::PresentPacer(double hz, bool forced)
    : interval_(1.0 / std::clamp(hz, kMinRate, kMaxRate)), forced_(forced) {}

double PresentPacer::waitBeforePresent(double now) {
    if (!forced_) return 0;
    // Each present's moment is the one before plus the interval, so a sleep that ends late
    // now and then does not drift the beat; a frame drawn past its moment is presented at
    // once and the beat starts again from it.
    deadline_ = started_ ? deadline_ + interval_ : now;
    started_ = true;
    if (now >= deadline_) {
        deadline_ = now;
        return 0;
    }
    return deadline_ - now;
}

double PresentPacer::waitAfterPresent(double frameStart, double now) const {
    if (forced_) return 0;
    const double rest = interval_ - (now - frameStart);
    return rest > kSleepSlackSeconds ? rest - kSleepSlackSeconds : 0;
}

void PresentStats::presented(double seconds) {
    if (havePrevious_) {
        const double d = seconds - previous_;
        ++count_;
        const double delta = d - mean_;
        mean_ += delta / static_cast<double>(count_);
        squares_ += delta * (d - mean_);
        shortest_ = count_ == 1 ? d : std::min(shortest_, d);
        longest_ = count_ == 1 ? d : std::max(longest_, d);
    }
    previous_ = seconds;
    havePrevious_ = true;
}

double PresentStats::standardDeviation() const {
    return count_ > 1 ? std::sqrt(squares_ / static_cast<double>(count_ - 1)) : 0;
}

std::string PresentStats::summary() const {
    char text[128];
    std::snprintf(text, sizeof text, "presents every %.3f ms (sd %.3f ms, %.3f to %.3f ms, %lld intervals)",
                  mean_ * 1e3, standardDeviation() * 1e3, shortest_ * 1e3, longest_ * 1e3, count_);
    return text;
}

}  // namespace nebula
