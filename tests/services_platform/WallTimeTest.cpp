// The round-trip text of a moment: what it reads, what it writes, and what it refuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/services/WallTime.h"

namespace {

using engine::WallTicks;
using engine::WallTime;
using namespace std::chrono_literals;

struct TextCase {
    const char* text;
    const char* written;  // what toIso8601 writes back
    // Minutes ahead of UTC, with the sign covering hours and minutes alike: -05:30 is -(5 * 60 +
    // 30) = -330.
    int offsetMinutes;
};

class WallTimeReads : public ::testing::TestWithParam<TextCase> {};

TEST_P(WallTimeReads, AndWritesTheSameMomentBack) {
    const auto& c = GetParam();
    const auto moment = WallTime::parse(c.text);
    // Stops here on a refusal, because the lines below read the moment through the optional.
    ASSERT_TRUE(moment) << c.text;
    EXPECT_EQ(moment->offsetMinutes(), c.offsetMinutes);
    EXPECT_EQ(moment->toIso8601(), c.written);
    const auto again = WallTime::parse(moment->toIso8601());
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *moment) << "the written text reads back to the same instant and offset";
}

// Written text has seven decimals and a numeric offset, so ".5" becomes ".5000000" and "Z" becomes
// "+00:00". The rows also cover a leap day, the last tick before 1970, where the count since the
// epoch is negative, the widest offset of +14:00, and the first and last years that four digits
// can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, WallTimeReads,
    ::testing::Values(TextCase{"2027-01-05T10:00:00.0000000+01:00", "2027-01-05T10:00:00.0000000+01:00", 60},
                      TextCase{"2027-01-05T10:00:00+01:00", "2027-01-05T10:00:00.0000000+01:00", 60},
                      TextCase{"2027-01-05T10:00:00.5-05:30", "2027-01-05T10:00:00.5000000-05:30", -330},
                      TextCase{"2027-01-05T10:00:00.1234567+14:00", "2027-01-05T10:00:00.1234567+14:00", 840},
                      TextCase{"2027-01-05T10:00:00.0000001Z", "2027-01-05T10:00:00.0000001+00:00", 0},
                      TextCase{"2028-02-29T23:59:59.9999999+00:00", "2028-02-29T23:59:59.9999999+00:00", 0},
                      TextCase{"1969-12-31T23:59:59.9999999Z", "1969-12-31T23:59:59.9999999+00:00", 0},
                      TextCase{"0001-01-01T00:00:00Z", "0001-01-01T00:00:00.0000000+00:00", 0},
                      TextCase{"9999-12-31T23:59:59.9999999-12:00", "9999-12-31T23:59:59.9999999-12:00", -720}));

class WallTimeRefuses : public ::testing::TestWithParam<const char*> {};

TEST_P(WallTimeRefuses, TextThatIsNotAMoment) { EXPECT_FALSE(WallTime::parse(GetParam())) << GetParam(); }

// Reading is strict: exact digit counts, a capital T and Z, and no blanks around the text. The
// date must exist, so 29 February fails in 2027, which is no leap year, and a second of 60 fails
// too. A fraction has one to seven digits, and an offset needs its colon and ends at 14:00. The
// last literal is split because a hex escape would otherwise swallow the digits after it.
INSTANTIATE_TEST_SUITE_P(Table, WallTimeRefuses,
                         ::testing::Values("", "yesterday", "2027-01-05", "2027-01-05 10:00:00", "2027-01-05t10:00:00",
                                           " 2027-01-05T10:00:00", "2027-01-05T10:00:00 ", "2027-1-05T10:00:00",
                                           "+2027-01-05T10:00:00", "0000-01-01T00:00:00Z", "2027-13-05T10:00:00",
                                           "2027-00-05T10:00:00", "2027-02-29T10:00:00", "2027-04-31T10:00:00",
                                           "2027-01-05T24:00:00", "2027-01-05T10:60:00", "2027-01-05T10:00:60",
                                           "2027-01-05T10:00:00.", "2027-01-05T10:00:00.12345678",
                                           "2027-01-05T10:00:00,5", "2027-01-05T10:00:00+1:00",
                                           "2027-01-05T10:00:00+01", "2027-01-05T10:00:00+0100",
                                           "2027-01-05T10:00:00+01:60", "2027-01-05T10:00:00+14:01",
                                           "2027-01-05T10:00:00Zjunk", "2027-01-05T10:00:00z",
                                           "\xef\xbc\x92"
                                           "027-01-05T10:00:00"));

TEST(WallTime, OffsetsWriteTheLocalTimeOfOneInstant) {
    const auto paris = WallTime::parse("2027-01-05T10:00:00+01:00");
    const auto utc = WallTime::parse("2027-01-05T09:00:00Z");
    ASSERT_TRUE(paris && utc);
    // Subtraction compares instants only: 10:00 at +01:00 is 09:00 UTC, so the difference is zero.
    // Equality also takes the offset into account, which is why the next check differs.
    EXPECT_EQ(*paris - *utc, WallTicks::zero());
    EXPECT_NE(*paris, *utc) << "the same instant, written in another zone";
    // 36 hours after 10:00 on the 5th is 22:00 on the 6th, and 1500 ms more gives 22:00:01.5. The
    // sum keeps the offset of the moment it started from.
    const auto later = *paris + 36h + 1500ms;
    EXPECT_EQ(later.toIso8601(), "2027-01-06T22:00:01.5000000+01:00");
    EXPECT_EQ(later - *paris, 36h + 1500ms);
    EXPECT_EQ(WallTime::earliest().toIso8601(), "0001-01-01T00:00:00.0000000+00:00");
}

// Sets TZ for one test and puts the old value back.
class ZoneFixture : public ::testing::Test {
protected:
    void use(const char* zone) {
        setenv("TZ", zone, 1);
        // The C library may keep using the zone it has already read, so it is told to read the
        // variable again.
        tzset();
    }
    // Runs after a failed assertion as well, so the zone cannot leak into later tests. A variable
    // that was not set is removed, because an empty TZ is not the same as none.
    void TearDown() override {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Read when the fixture is built, before a test can call use. It is copied into a string
    // because a later setenv may invalidate the pointer from getenv.
    std::optional<std::string> old_ = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ")) : std::nullopt;
};

TEST_F(ZoneFixture, TextWithoutAZoneIsTheDevicesLocalTime) {
    // In this notation the sign counts westwards, so CET-1 is one hour ahead of UTC. Summer time
    // runs from the last Sunday of March to the last Sunday of October, so January gets +01:00 and
    // July gets +02:00.
    use("CET-1CEST,M3.5.0,M10.5.0/3");  // a rule, so no zone files are needed
    const auto winter = WallTime::parse("2027-01-05T10:00:00");
    const auto summer = WallTime::parse("2027-07-05T10:00:00.25");
    ASSERT_TRUE(winter && summer);
    EXPECT_EQ(winter->toIso8601(), "2027-01-05T10:00:00.0000000+01:00");
    EXPECT_EQ(summer->toIso8601(), "2027-07-05T10:00:00.2500000+02:00");
    EXPECT_EQ(engine::deviceOffsetMinutesAt(winter->sinceEpoch()), 60);

    use("UTC0");
    // The same text now gets offset 0, so the zone is looked up at each parse and not remembered
    // from the first.
    EXPECT_EQ(WallTime::parse("2027-01-05T10:00:00")->toIso8601(), "2027-01-05T10:00:00.0000000+00:00");
}

}  // namespace
