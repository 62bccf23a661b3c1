#include "platform/prefs/PrefsFormat.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <string>

namespace {

using engine::PrefsFormat;

struct Refusal {
    const char* name;
    std::string bytes;
    const char* reason;
};

class PrefsFormatRefuses : public ::testing::TestWithParam<Refusal> {};

// Shapes the writer never produces are refused, with a reason, instead of guessed at.
TEST_P(PrefsFormatRefuses, AnythingButAWrittenShape) {
    const auto parsed = PrefsFormat::read(GetParam().bytes);
    EXPECT_FALSE(parsed.ok);
    EXPECT_NE(parsed.reason.find(GetParam().reason), std::string::npos) << parsed.reason;
    EXPECT_TRUE(parsed.values.empty());
}

std::string doc(const std::string& values) { return R"({"format":1,"values":{)" + values + "}}"; }

INSTANTIATE_TEST_SUITE_P(
    PrefsFormat, PrefsFormatRefuses,
    ::testing::Values(
        Refusal{"formatZero", R"({"format":0,"values":{}})", "unknown format number"},
        Refusal{"formatNegative", R"({"format":-3,"values":{}})", "unknown format number"},
        Refusal{"formatHuge", R"({"format":18446744073709551615,"values":{}})", "newer version"},
        Refusal{"formatFraction", R"({"format":1.0,"values":{}})", "no format number"},
        Refusal{"formatText", R"({"format":"1","values":{}})", "no format number"},
        Refusal{"valuesArray", R"({"format":1,"values":[]})", "no \"values\""},
        Refusal{"twoTypes", doc(R"("a":{"int":1,"float":1.0})"), "wrong type"},
        Refusal{"noType", doc(R"("a":{})"), "wrong type"},
        Refusal{"unknownField", doc(R"("a":{"int":1,"note":"x"})"), "wrong type"},
        Refusal{"intBelowRange", doc(R"("a":{"int":-2147483649})"), "wrong type"},
        Refusal{"intAsBool", doc(R"("a":{"int":true})"), "wrong type"},
        Refusal{"floatBeyondRange", doc(R"("a":{"float":1e39})"), "wrong type"},
        Refusal{"floatOverflowingDouble", doc(R"("a":{"float":1e400})"), ""},
        Refusal{"floatWord", doc(R"("a":{"float":"infinity"})"), "wrong type"},
        Refusal{"bitsOnAFiniteFloat", doc(R"("a":{"float":1.5,"bits":"3fc00000"})"), "wrong type"},
        Refusal{"bitsThatAreNotNan", doc(R"("a":{"float":"nan","bits":"3fc00000"})"), "wrong type"},
        Refusal{"bitsNotHex", doc(R"("a":{"float":"nan","bits":"7fc0000g"})"), "wrong type"},
        Refusal{"bitsTooLong", doc(R"("a":{"float":"nan","bits":"17fc000000"})"), "wrong type"},
        Refusal{"bitsOnAnInt", doc(R"("a":{"int":1,"bits":"7fc00000"})"), "wrong type"},
        Refusal{"stringAsNumber", doc(R"("a":{"string":5})"), "wrong type"},
        Refusal{"bytesOddLength", doc(R"("a":{"bytes":"abc"})"), "wrong type"},
        Refusal{"bytesNotHex", doc(R"("a":{"bytes":"zz"})"), "wrong type"},
        Refusal{"keyBytesNotText", doc(R"("a":{"keyBytes":12,"int":1})"), "wrong type"},
        Refusal{"badUtf8", doc("\"a\":{\"string\":\"\xff\"}"), "not valid JSON"},
        Refusal{"loneSurrogate", doc(R"("a":{"string":"\ud800"})"), "not valid JSON"},
        Refusal{"trailingText", R"({"format":1,"values":{}} x)", "not valid JSON"},
        Refusal{"deepNesting", std::string(100000, '[') + std::string(100000, ']'), "not a preference file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrefsFormat, AcceptsNumbersAndTypesAPersonMightTypeByHand) {
    const auto parsed = PrefsFormat::read(doc(R"("a":{"float":3},"b":{"float":-2},"c":{"float":2.5e-3},)"
                                              R"("d":{"int":-0},"e":{"float":"-inf"},"f":{"string":"\u00e9"})"));
    ASSERT_TRUE(parsed.ok) << parsed.reason;
    EXPECT_EQ(std::get<float>(parsed.values.at("a")), 3.0f);
    EXPECT_EQ(std::get<float>(parsed.values.at("b")), -2.0f);
    EXPECT_EQ(std::get<float>(parsed.values.at("c")), 2.5e-3f);
    EXPECT_EQ(std::get<std::int32_t>(parsed.values.at("d")), 0);
    EXPECT_EQ(std::get<std::string>(parsed.values.at("f")), "\xc3\xa9");
}

TEST(PrefsFormat, NanWithoutBitsIsTheQuietNan) {
    const auto parsed = PrefsFormat::read(doc(R"("a":{"float":"nan"})"));
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(parsed.values.at("a"))), 0x7fc00000u);
}

TEST(PrefsFormat, KeysThatLookLikeTheStandInForRawKeysStayApart) {
    PrefsFormat::Values values;
    values["\xff"] = std::int32_t{1};
    values["keyBytes:ff"] = std::int32_t{2};
    values["keyBytes:ff+"] = std::int32_t{3};
    const auto parsed = PrefsFormat::read(PrefsFormat::write(values));
    ASSERT_TRUE(parsed.ok) << parsed.reason;
    EXPECT_EQ(parsed.values, values);
}

TEST(PrefsFormat, RandomFloatBitPatternsRoundTripExactly) {
    std::mt19937 rng(12345);
    PrefsFormat::Values values;
    for (int i = 0; i < 20000; ++i) values["f" + std::to_string(i)] = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
    const auto parsed = PrefsFormat::read(PrefsFormat::write(values));
    ASSERT_TRUE(parsed.ok) << parsed.reason;
    ASSERT_EQ(parsed.values.size(), values.size());
    for (const auto& [key, value] : values)
        ASSERT_EQ(std::bit_cast<std::uint32_t>(std::get<float>(parsed.values.at(key))),
                  std::bit_cast<std::uint32_t>(std::get<float>(value)))
            << key;
}

TEST(PrefsFormat, AnEmptyStoreIsAValidFile) {
    const auto parsed = PrefsFormat::read(PrefsFormat::write({}));
    ASSERT_TRUE(parsed.ok) << parsed.reason;
    EXPECT_TRUE(parsed.values.empty());
}

}  // namespace
