/*
 * Checks how the text of a preference file is read and written, in memory and without touching a
 * disk. A read has two levels of failure: a document that is not a preference file gives ok false,
 * a reason and no values, while one unusable entry lands in dropped with its key and reason and
 * its neighbours still arrive in values. Two tables of cases drive these levels, one line of data
 * per fault. The remaining tests cover the length limits, spellings accepted from hand edits,
 * round trips through write and read, and the form a key takes in a log line.
 */
#include "platform/prefs/PrefsFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

using engine::PreferenceStore;
using engine::PrefsFormat;

// The text is pasted in unchecked, so a case can plant broken UTF-8 or a lone surrogate inside an
// otherwise correct document.
std::string doc(const std::string& values) { return R"({"format":1,"values":{)" + values + "}}"; }

// The name becomes part of the test's name, so it must be unique and hold letters, digits or
// underscores. The reason is searched for as a part of the message, which leaves the wording
// around it free.
struct Refusal {
    const char* name;
    std::string bytes;
    const char* reason;
};

class PrefsFormatRefuses : public ::testing::TestWithParam<Refusal> {};

// A document that is not a preference file at all is refused whole, with a reason.
TEST_P(PrefsFormatRefuses, ADocumentItCannotTrust) {
    // Both lists must be empty after a refusal, so a caller that forgets to look at ok still gets
    // no half-read values.
    const auto parsed = PrefsFormat::read(GetParam().bytes);
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.reason.find(GetParam().reason), std::string::npos) << parsed.reason;
    EXPECT_TRUE(parsed.values.empty());
    EXPECT_TRUE(parsed.dropped.empty());
}

// Byte offsets in the reasons count from 1: in trailingText the closing brace is byte 24, the
// space 25 and the stray x 26. In brokenAfterAHugeNumber the number -1e4000 ends at byte 42, two
// braces and a space follow, and the x is byte 46. The largest unsigned 64-bit format must be
// called newer; held in a signed 64-bit integer it would turn into -1 and be reported as unknown.
// The 100000 brackets would exhaust the stack of a reader that recursed once per level.
INSTANTIATE_TEST_SUITE_P(
    PrefsFormat, PrefsFormatRefuses,
    ::testing::Values(
        Refusal{"empty", "", "the file is empty"},
        Refusal{"blank", " \r\n\t", "the file is empty"},
        Refusal{"notAnObject", "[1,2]", "not a preference file (no format number)"},
        Refusal{"noFormat", R"({"values":{}})", "not a preference file (no format number)"},
        Refusal{"formatZero", R"({"format":0,"values":{}})", "unknown format number (0)"},
        Refusal{"formatNegative", R"({"format":-3,"values":{}})", "unknown format number (-3)"},
        Refusal{"formatHuge", R"({"format":18446744073709551615,"values":{}})", "newer version of the game"},
        Refusal{"formatFraction", R"({"format":1.0,"values":{}})", "no format number"},
        Refusal{"formatText", R"({"format":"1","values":{}})", "no format number"},
        Refusal{"formatOverflowingDouble", R"({"format":1e400,"values":{}})", "no format number"},
        Refusal{"valuesArray", R"({"format":1,"values":[]})", "it has no \"values\" object"},
        Refusal{"noValues", R"({"format":1})", "it has no \"values\" object"},
        Refusal{"badUtf8", doc("\"a\":{\"string\":\"\xff\"}"), "not valid JSON"},
        Refusal{"loneSurrogate", doc(R"("a":{"string":"\ud800"})"), "not valid JSON"},
        Refusal{"trailingText", R"({"format":1,"values":{}} x)", "not valid JSON (broken at byte 26)"},
        // a number too large for a double must not move the offset a later fault is named by
        Refusal{"brokenAfterAHugeNumber", R"({"format":1,"values":{"a":{"float":-1e4000}} x)",
                "not valid JSON (broken at byte 46)"},
        Refusal{"deepNesting", std::string(100000, '[') + std::string(100000, ']'), "not a preference file"}),
    [](const auto& info) { return std::string(info.param.name); });

struct Drop {
    const char* name;
    std::string entry;   // the JSON text of the entry of key "a"
    const char* reason;  // the reason must hold this
};

// A suite of its own, since here the document as a whole must be accepted, the opposite of the
// refusals above.
class PrefsFormatDrops : public ::testing::TestWithParam<Drop> {};

// An entry that cannot be used is left out with why; its neighbours are read as usual.
TEST_P(PrefsFormatDrops, OnlyTheValueItCannotUse) {
    // The bad entry sits between two good ones, so a reader that stopped at the fault would lose
    // "z", and one that threw away what it had would lose "@before".
    const auto parsed =
        PrefsFormat::read(doc(R"("@before":{"int":7},"a":)" + GetParam().entry + R"(,"z":{"string":"kept"})"));
    ASSERT_TRUE(parsed.ok) << parsed.reason;
    // Comparing the whole map also proves that "a" was not stored under some fallback value.
    EXPECT_EQ(parsed.values, (PrefsFormat::Values{{"@before", std::int32_t{7}}, {"z", std::string("kept")}}));
    // This must be an ASSERT, because the lines below index the first element.
    ASSERT_EQ(parsed.dropped.size(), 1u);
    EXPECT_EQ(parsed.dropped[0].key, "a");
    EXPECT_NE(parsed.dropped[0].reason.find(GetParam().reason), std::string::npos) << parsed.dropped[0].reason;
}

// One byte over the limit, the smallest length that must be dropped.
const std::string kLongText(PreferenceStore::kMaxStringBytes + 1, 'r');

// Bits are accepted just for a NaN: 3fc00000 is exactly the pattern of 1.5, yet it is refused
// beside 1.5 because the number already says everything. The length limit counts decoded bytes, so
// bytesTooLong needs 131074 hex digits to make 65537 bytes. 1e39 fits a double but not a float,
// whose largest value is about 3.4e38, so the range check has to be made against the float.
INSTANTIATE_TEST_SUITE_P(
    PrefsFormat, PrefsFormatDrops,
    ::testing::Values(
        // shapes the writer never produces
        Drop{"bareValue", "100", "is malformed (a bare value without its type)"},
        Drop{"noType", "{}", "is malformed (no type)"},
        Drop{"twoTypes", R"({"int":1,"float":1.0})", "is malformed (two types)"},
        Drop{"unknownField", R"({"int":1,"note":"x"})", "is malformed (an unknown field)"},
        Drop{"bitsOnAFiniteFloat", R"({"float":1.5,"bits":"3fc00000"})",
             "is malformed (bits on a float that is not NaN)"},
        Drop{"bitsThatAreNotNan", R"({"float":"nan","bits":"3fc00000"})", "is malformed (its bits are not a NaN)"},
        Drop{"bitsNotHex", R"({"float":"nan","bits":"7fc0000g"})", "is malformed (its bits are not 32-bit hex)"},
        Drop{"bitsTooLong", R"({"float":"nan","bits":"17fc000000"})", "is malformed (its bits are not 32-bit hex)"},
        Drop{"bitsOnAnInt", R"({"int":1,"bits":"7fc00000"})", "is malformed (bits on a value that is not a float)"},
        Drop{"bytesOddLength", R"({"bytes":"abc"})", "is malformed (its bytes are not hex)"},
        Drop{"bytesNotHex", R"({"bytes":"zz"})", "is malformed (its bytes are not hex)"},
        Drop{"keyBytesNotText", R"({"keyBytes":12,"int":1})", "is malformed (its keyBytes are not hex)"},
        // values that do not fit their type
        Drop{"intAsText", R"({"int":"lots"})", "has the wrong type (a string, not an int)"},
        Drop{"intWithAFraction", R"({"int":1.5})", "has the wrong type (a number with a fraction, not an int)"},
        Drop{"intAsBool", R"({"int":true})", "has the wrong type (true or false, not an int)"},
        Drop{"floatWord", R"({"float":"infinity"})", "has the wrong type (a string, not a float)"},
        Drop{"stringAsNumber", R"({"string":5})", "has the wrong type (a whole number, not a string)"},
        // numbers outside their type's range
        Drop{"intAboveRange", R"({"int":99999999999})", "is out of range (99999999999)"},
        Drop{"intJustAboveRange", R"({"int":2147483648})", "is out of range (2147483648)"},
        Drop{"intBelowRange", R"({"int":-2147483649})", "is out of range (-2147483649)"},
        Drop{"intBeyond64Bits", R"({"int":99999999999999999999999})", "is out of range"},
        Drop{"intOverflowingDouble", R"({"int":1e400})", "is out of range"},
        Drop{"floatBeyondRange", R"({"float":1e39})", "is out of range"},
        Drop{"floatOverflowingDouble", R"({"float":1e400})", "is out of range"},
        Drop{"floatOverflowingDoubleNegative", R"({"float":-1e400})", "is out of range"},
        // strings over the limit are dropped whole, never cut
        Drop{"stringTooLong", R"({"string":")" + kLongText + R"("})", "is too long (65537 bytes, at most 65536)"},
        Drop{"bytesTooLong", R"({"bytes":")" + std::string(2 * PreferenceStore::kMaxStringBytes + 2, 'f') + R"("})",
             "is too long (65537 bytes, at most 65536)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The limit holds for names as well as strings. The dropped entry carries the full key, not a
// shortened one, and shortening is left to keyForLog.
TEST(PrefsFormat, AKeyTooLongIsDroppedByItsName) {
    const std::string key(PreferenceStore::kMaxStringBytes + 1, 'k');
    const auto parsed = PrefsFormat::read(doc("\"" + key + R"(":{"int":1},"b":{"int":2})"));
    ASSERT_TRUE(parsed.ok) << parsed.reason;
    EXPECT_EQ(parsed.values, (PrefsFormat::Values{{"b", std::int32_t{2}}}));
    ASSERT_EQ(parsed.dropped.size(), 1u);
    EXPECT_EQ(parsed.dropped[0].key, key);
    EXPECT_EQ(parsed.dropped[0].reason, "has a name too long (65537 bytes, at most 65536)");
}

// Pairs with the stringTooLong case: 65536 bytes pass and 65537 do not, which pins the comparison
// to the exact byte.
TEST(PrefsFormat, AStringAtTheLimitIsKeptWhole) {
    const std::string text(PreferenceStore::kMaxStringBytes, 'x');
    const auto parsed = PrefsFormat::read(doc(R"("a":{"string":")" + text + R"("})"));
    ASSERT_TRUE(parsed.ok) << parsed.reason;
    EXPECT_TRUE(parsed.dropped.empty());
    EXPECT_EQ(std::get<std::string>(parsed.values.at("a")), text);
}

TEST(PrefsFormat, EveryUnusableEntryIsListedAndEveryOtherKept) {
    const auto parsed = PrefsFormat::read(doc(R"("coins":{"int":99999999999},"gems":{"int":12},)"
                                              R"("levelCleared":{"float":"x"},"volume":{"float":-1e400},)"
                                              R"("huge":{"string":"1e400"})"));
    ASSERT_TRUE(parsed.ok) << parsed.reason;
    // The string "1e400" must survive although the number -1e400 beside it is dropped: text that
    // looks like an overflowing number is still plain text.
    EXPECT_EQ(parsed.values, (PrefsFormat::Values{{"gems", std::int32_t{12}}, {"huge", std::string("1e400")}}));
    ASSERT_EQ(parsed.dropped.size(), 3u);
    EXPECT_EQ(parsed.dropped[0].key, "coins");
    EXPECT_EQ(parsed.dropped[1].key, "levelCleared");
    EXPECT_EQ(parsed.dropped[2].key, "volume");
}

TEST(PrefsFormat, AcceptsNumbersAndTypesAPersonMightTypeByHand) {
    // A float may be written as a whole number, so 3 reads as 3.0f, while the reverse is refused:
    // an int of 1.5 is a wrong type. Too large and too small also differ, since 1e400 is dropped
    // but 1e-400 becomes zero.
    const auto parsed = PrefsFormat::read(doc(R"("a":{"float":3},"b":{"float":-2},"c":{"float":2.5e-3},)"
                                              R"("d":{"int":-0},"e":{"float":"-inf"},"f":{"string":"\u00e9"},)"
                                              R"("g":{"float":"inf"},"h":{"float":1e-400})"));
    ASSERT_TRUE(parsed.ok) << parsed.reason;
    EXPECT_TRUE(parsed.dropped.empty());
    EXPECT_EQ(std::get<float>(parsed.values.at("a")), 3.0f);
    EXPECT_EQ(std::get<float>(parsed.values.at("b")), -2.0f);
    EXPECT_EQ(std::get<float>(parsed.values.at("c")), 2.5e-3f);
    EXPECT_EQ(std::get<std::int32_t>(parsed.values.at("d")), 0);
    EXPECT_EQ(std::get<float>(parsed.values.at("e")), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(std::get<std::string>(parsed.values.at("f")), "\xc3\xa9");
    EXPECT_EQ(std::get<float>(parsed.values.at("g")), std::numeric_limits<float>::infinity());
    EXPECT_EQ(std::get<float>(parsed.values.at("h")), 0.0f);  // too small for a float is zero, not an error
}

TEST(PrefsFormat, NanWithoutBitsIsTheQuietNan) {
    const auto parsed = PrefsFormat::read(doc(R"("a":{"float":"nan"})"));
    ASSERT_TRUE(parsed.ok);
    // The bits are compared because a NaN is unequal to itself, so EXPECT_EQ on the floats would
    // fail even for the right value.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(parsed.values.at("a"))), 0x7fc00000u);
}

TEST(PrefsFormat, KeysThatLookLikeTheStandInForRawKeysStayApart) {
    PrefsFormat::Values values;
    // The byte ff is not valid UTF-8, so this key cannot stand in JSON as it is. The other two
    // keys are ordinary text resembling a replacement name; if two of the three shared one name in
    // the file, a value would be lost and the final comparison would fail.
    values["\xff"] = std::int32_t{1};
    values["keyBytes:ff"] = std::int32_t{2};
    values["keyBytes:ff+"] = std::int32_t{3};
    const auto parsed = PrefsFormat::read(PrefsFormat::write(values));
    ASSERT_TRUE(parsed.ok) << parsed.reason;
    EXPECT_TRUE(parsed.dropped.empty());
    EXPECT_EQ(parsed.values, values);
}

TEST(PrefsFormat, RandomFloatBitPatternsRoundTripExactly) {
    // The fixed seed makes a failure repeatable. About one pattern in 256 is a NaN, so some 78 of
    // the 20000 values exercise the separate bits field.
    std::mt19937 rng(12345);
    PrefsFormat::Values values;
    for (int i = 0; i < 20000; ++i) values["f" + std::to_string(i)] = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    const auto parsed = PrefsFormat::read(PrefsFormat::write(values));
    ASSERT_TRUE(parsed.ok) << parsed.reason;
    EXPECT_TRUE(parsed.dropped.empty());
    ASSERT_EQ(parsed.values.size(), values.size());
    // Comparing bits rather than floats lets NaNs match and also tells -0.0 from 0.0, which
    // compare equal as numbers.
    for (const auto& [key, value] : values)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(parsed.values.at(key))),
                  std::bit_cast<std::uint32_t>(std::get<float>(value)))
            << key;
}

TEST(PrefsFormat, AnEmptyStoreIsAValidFile) {
    // The empty map must still be written with its format number and values object, or the reader
    // would refuse it as it refuses an empty file.
    const auto parsed = PrefsFormat::read(PrefsFormat::write({}));
    ASSERT_TRUE(parsed.ok) << parsed.reason;
    EXPECT_TRUE(parsed.values.empty());
    EXPECT_TRUE(parsed.dropped.empty());
}

TEST(PrefsFormat, KeysInLogLinesAreQuotedAndShort) {
    EXPECT_EQ(PrefsFormat::keyForLog("coins"), "\"coins\"");
    // Quotes and newlines are escaped, so a key cannot end its own quoting early or split a log
    // line in two.
    EXPECT_EQ(PrefsFormat::keyForLog("a\"b\n"), "\"a\\\"b\\n\"");
    // 59 bytes of ASCII and a two-byte character across the cut: the character goes whole
    const std::string key = std::string(59, 'k') + "\xc3\xa9" + std::string(100, 'k');
    // The dots stand outside the closing quote, which tells a shortened key from one that really
    // ends in dots.
    EXPECT_EQ(PrefsFormat::keyForLog(key), "\"" + std::string(59, 'k') + "\"...");
}

}  // namespace
