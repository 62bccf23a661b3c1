#pragma once
// A moment of the device's clock: the instant and the local zone's offset from UTC at that moment,
// with the ISO 8601 round-trip text ("2027-01-05T10:00:00.0000000+01:00") both ways.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// 100 ns: the precision of the round-trip text's seven fractional digits.
using WallTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

class WallTime {
public:
    // The local date and time as a calendar shows it.
    struct Fields {
        int year = 1, month = 1, day = 1;
        int hour = 0, minute = 0, second = 0;
        std::int64_t fraction = 0;  // ticks within the second, 0 to 9 999 999
    };

    constexpr WallTime() = default;
    // sinceEpoch counts from 1970-01-01T00:00:00Z; offsetMinutes is local time minus UTC.
    constexpr WallTime(WallTicks sinceEpoch, int offsetMinutes) : sinceEpoch_(sinceEpoch), offset_(offsetMinutes) {}

    // 0001-01-01T00:00:00+00:00, the moment before every claim.
    static WallTime earliest();
    // The moment whose local fields are these at the given offset; nothing for a date or
    // time that does not exist (February 30th, 24:00, year 0).
    static std::optional<WallTime> fromLocal(const Fields& local, int offsetMinutes);
    // The same, at the offset the device's zone has at that local time.
    static std::optional<WallTime> fromDeviceLocal(const Fields& local);

    // "YYYY-MM-DDThh:mm:ss", then optionally "." and 1 to 7 digits, then optionally "Z" or
    // "+hh:mm" / "-hh:mm". Text without a zone is the device's local time. Nothing for any
    // other text; regional settings play no part.
    static std::optional<WallTime> parse(std::string_view text);
    // Always seven fractional digits and the offset ("+00:00" rather than "Z").
    std::string toIso8601() const;

    WallTicks sinceEpoch() const { return sinceEpoch_; }
    int offsetMinutes() const { return offset_; }
    Fields local() const;

    // Moving a moment keeps its offset; the difference of two moments is that of their instants.
    WallTime operator+(WallTicks span) const { return WallTime(sinceEpoch_ + span, offset_); }
    WallTime operator-(WallTicks span) const { return WallTime(sinceEpoch_ - span, offset_); }
    WallTicks operator-(const WallTime& other) const { return sinceEpoch_ - other.sinceEpoch_; }
    // The same instant written with the same offset.
    bool operator==(const WallTime&) const = default;

private:
    WallTicks sinceEpoch_{0};
    int offset_ = 0;
};

// The device zone's offset from UTC, in minutes, at an instant.
int deviceOffsetMinutesAt(WallTicks sinceEpoch);

}  // namespace engine
