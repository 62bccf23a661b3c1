/*
 * Converts between an instant with its offset, calendar fields and ISO 8601 text. parse() reads
 * digits into Fields and hands them to fromLocal(), or to fromDeviceLocal() when the text names no
 * zone; the latter asks the device's zone for the offset. local() goes the other way, and
 * toIso8601() prints what it returns. The instant is held in UTC ticks, so the offset is taken off
 * on the way in and added on the way out.
 */
#include "platform/services/WallTime.h"

#include <cstdio>
#include <ctime>

namespace engine {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// Real zones lie between -12:00 and +14:00.
constexpr int kMaxOffsetMinutes = 14 * 60;

// Reads exactly `count` decimal digits at `pos`; nothing when any is missing.
std::optional<int> digits(std::string_view text, std::size_t& pos, std::size_t count) {
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Moved only once every digit was read, so a failed read leaves pos where it was.
    pos += count;
    return value;
}

bool expect(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

// Default Fields are midnight on 0001-01-01 and pass every check, so the optional holds a value
// here.
WallTime WallTime::earliest() { return *fromLocal(Fields{}, 0); }

std::optional<WallTime> WallTime::fromLocal(const Fields& f, int offsetMinutes) {
    // Ranges are checked before the calendar types are built, because those do not keep values far
    // out of range reliably.
    if (f.year < 1 || f.year > 9999 || f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour < 0 ||
        f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59 || f.fraction < 0 ||
        f.fraction >= WallTicks::period::den || offsetMinutes < -kMaxOffsetMinutes || offsetMinutes > kMaxOffsetMinutes)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{f.year},
                                           std::chrono::month{static_cast<unsigned>(f.month)},
                                           std::chrono::day{static_cast<unsigned>(f.day)}};
    // A day up to 31 can still be missing from its month: 2027-02-29 passes the ranges and stops
    // here.
    if (!date.ok()) return std::nullopt;
    const WallTicks local = std::chrono::sys_days(date).time_since_epoch() + hours(f.hour) + minutes(f.minute) +
                            seconds(f.second) + WallTicks(f.fraction);
    // Local 12:00 at an offset of 60 is stored as 11:00 UTC.
    return WallTime(local - minutes(offsetMinutes), offsetMinutes);
}

std::optional<WallTime> WallTime::fromDeviceLocal(const Fields& f) {
    // Offset 0 checks the fields and yields the local time as plain ticks, with no zone applied
    // yet.
    const auto asUtc = fromLocal(f, 0);
    if (!asUtc) return std::nullopt;
    const WallTicks local = asUtc->sinceEpoch();
    // The zone's offset depends on the instant, which depends on the offset: guess from the
    // local time read as UTC, then settle (twice is enough around a daylight-saving change).
    int offset = deviceOffsetMinutesAt(local);
    // Take a zone going from +60 to +120 at 01:00 UTC. Local 01:30 guesses 120, settles at 60, and
    // 00:30 UTC confirms 60. Local 02:30, which the clocks skip, also guesses 120 and settles at
    // 60, but 01:30 UTC gives 120 again, so the first guess stays.
    const int settled = deviceOffsetMinutesAt(local - minutes(offset));
    if (settled != offset && deviceOffsetMinutesAt(local - minutes(settled)) == settled) offset = settled;
    return WallTime(local - minutes(offset), offset);
}

WallTime::Fields WallTime::local() const {
    const WallTicks t = sinceEpoch_ + minutes(offset_);
    // Rounds down rather than towards zero: one hour before 1970 is day -1 with 23 hours left, so
    // the rest is not negative.
    const days day = std::chrono::floor<days>(t);
    const std::chrono::year_month_day date{std::chrono::sys_days(day)};
    WallTicks rest = t - day;
    Fields f;
    f.year = static_cast<int>(date.year());
    f.month = static_cast<int>(static_cast<unsigned>(date.month()));
    f.day = static_cast<int>(static_cast<unsigned>(date.day()));
    f.hour = static_cast<int>(std::chrono::floor<hours>(rest).count());
    rest -= hours(f.hour);
    f.minute = static_cast<int>(std::chrono::floor<minutes>(rest).count());
    rest -= minutes(f.minute);
    f.second = static_cast<int>(std::chrono::floor<seconds>(rest).count());
    rest -= seconds(f.second);
    f.fraction = rest.count();
    return f;
}

std::string WallTime::toIso8601() const {
    const Fields f = local();
    // The sign is printed separately, so the digits need the magnitude: -210 becomes "-03:30".
    const int offset = offset_ < 0 ? -offset_ : offset_;
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02d:%02d", f.year, f.month, f.day, f.hour,
                  f.minute, f.second, static_cast<long long>(f.fraction), offset_ < 0 ? '-' : '+', offset / 60,
                  offset % 60);
    return text;
}

std::optional<WallTime> WallTime::parse(std::string_view text) {
    std::size_t pos = 0;
    Fields f;
    const auto year = digits(text, pos, 4);
    if (!year || !expect(text, pos, '-')) return std::nullopt;
    const auto month = digits(text, pos, 2);
    if (!month || !expect(text, pos, '-')) return std::nullopt;
    const auto day = digits(text, pos, 2);
    if (!day || !expect(text, pos, 'T')) return std::nullopt;
    const auto hour = digits(text, pos, 2);
    if (!hour || !expect(text, pos, ':')) return std::nullopt;
    const auto minute = digits(text, pos, 2);
    if (!minute || !expect(text, pos, ':')) return std::nullopt;
    const auto second = digits(text, pos, 2);
    if (!second) return std::nullopt;
    // Two digits can still spell month 13 or hour 24; fromLocal() turns those down on each path
    // below.
    f.year = *year;
    f.month = *month;
    f.day = *day;
    f.hour = *hour;
    f.minute = *minute;
    f.second = *second;
    if (expect(text, pos, '.')) {
        int count = 0;
        for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos, ++count) {
            if (count == 7) return std::nullopt;  // finer than the text's 100 ns
            f.fraction = f.fraction * 10 + (text[pos] - '0');
        }
        if (count == 0) return std::nullopt;
        // Scales the digits to 100 ns ticks: ".5" leaves 5 with count 1, and six more tens make 5
        // 000 000.
        for (; count < 7; ++count) f.fraction *= 10;
    }
    if (pos == text.size()) return fromDeviceLocal(f);
    if (text[pos] == 'Z') return pos + 1 == text.size() ? fromLocal(f, 0) : std::nullopt;
    if (text[pos] != '+' && text[pos] != '-') return std::nullopt;
    const int sign = text[pos++] == '-' ? -1 : 1;
    const auto offsetHours = digits(text, pos, 2);
    if (!offsetHours || !expect(text, pos, ':')) return std::nullopt;
    const auto offsetMinutes = digits(text, pos, 2);
    // Minutes are bounded here because the sum would hide them: "+01:75" would pass as 135. The
    // total is checked in fromLocal().
    if (!offsetMinutes || *offsetMinutes > 59 || pos != text.size()) return std::nullopt;
    return fromLocal(f, sign * (*offsetHours * 60 + *offsetMinutes));
}

int deviceOffsetMinutesAt(WallTicks sinceEpoch) {
    // Rounded down, so a fraction before 1970 falls in the second that contains it.
    const std::time_t secs = static_cast<std::time_t>(std::chrono::floor<seconds>(sinceEpoch).count());
    std::tm tm{};
    if (!localtime_r(&secs, &tm)) return 0;
    // tm_gmtoff is in seconds east of UTC with daylight saving included, so 3600 gives 60.
    return static_cast<int>(tm.tm_gmtoff / 60);
}

}  // namespace engine
