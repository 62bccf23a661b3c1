// --privacy-url, --terms-url and --publisher: the consent screen's links from the command
// line, checked before the run as the link opener would check them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"
#include "services/ConsentSettings.h"
#include "tests/app/ParseOptions.h"

namespace {

using nebula::ConsentSettings;
using nebula::Publisher;
using optionstest::parse;
using optionstest::Parsed;

// An unset code means that parsing did not end the run, so the options can be read. This holds in
// all the tests here.
TEST(OptionsConsent, WithoutThemTheLinksAreOurOwnPages) {
    const Parsed p = parse({});
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_EQ(p.options.consent.privacyPolicyLink, "https://nebula-drones.example/privacy");
    EXPECT_EQ(p.options.consent.termConditionsLink, "https://nebula-drones.example/terms");
    EXPECT_EQ(p.options.consent.account, Publisher::None);
    EXPECT_EQ(p.options.consent.harrowfenPrivacyLink, ConsentSettings::kHarrowfenPrivacyLink);
}

// A query, a port and plain http must all come through unchanged, since the links are compared as
// whole strings.
TEST(OptionsConsent, HttpsAndHttpAddressesAndThePublisherAreTaken) {
    const Parsed p = parse({"--privacy-url", "https://pages.example/privacy?lang=de", "--terms-url",
                            "http://pages.example:8080/terms", "--publisher", "harrowfen"});
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_EQ(p.options.consent.privacyPolicyLink, "https://pages.example/privacy?lang=de");
    EXPECT_EQ(p.options.consent.termConditionsLink, "http://pages.example:8080/terms");
    EXPECT_EQ(p.options.consent.account, Publisher::Harrowfen);
    // Naming "none" gives the same account as leaving the option out.
    EXPECT_EQ(parse({"--publisher", "none"}).options.consent.account, Publisher::None);
}

// One refused address; the name becomes the last part of the test's name.
struct BadLink {
    const char* name;
    std::string url;
};

// Each row is tried with both options, so one bad address makes two parses.
class OptionsConsentRejected : public ::testing::TestWithParam<BadLink> {};

// Anything the link opener would refuse stops the run with a usage error, for either link.
TEST_P(OptionsConsentRejected, AnythingButAWebAddressIsAUsageError) {
    for (const std::string option : {"--privacy-url", "--terms-url"}) {
        // Both passes fail at the same source lines, so the trace tells which option was being
        // tried.
        SCOPED_TRACE(option);
        const Parsed p = parse({option, GetParam().url});
        // Has to hold before *p.code below, as reading an empty optional is undefined.
        ASSERT_TRUE(p.code);
        EXPECT_EQ(*p.code, nebula::exitcode::kUsage);
        // The message must name the option at fault, since both take the same kind of address.
        EXPECT_NE(p.err.find(option), std::string::npos) << p.err;
        EXPECT_NE(p.err.find("expected an https:// or http:// address with a host, got '" + GetParam().url + "'"),
                  std::string::npos)
            << p.err;
        EXPECT_NE(p.err.find("Run 'nebula --help'"), std::string::npos);
    }
}

// The rows break the rule in different ways: another scheme, no scheme at all, a scheme with no
// host after it, and a space inside an otherwise good address.
INSTANTIATE_TEST_SUITE_P(Table, OptionsConsentRejected,
                         ::testing::Values(BadLink{"Ftp", "ftp://pages.example/privacy"},
                                           BadLink{"File", "file:///etc/passwd"},
                                           BadLink{"Script", "javascript:alert(1)"},
                                           BadLink{"NoScheme", "pages.example/privacy"}, BadLink{"NoHost", "https://"},
                                           BadLink{"Space", "https://pages.example/a b"}, BadLink{"Empty", ""}),
                         [](const ::testing::TestParamInfo<BadLink>& info) { return std::string(info.param.name); });

// Matching is by exact case: "harrowfen" is taken in the test above, while a capital H ends in the
// usage code and not in a silent fall back to no publisher.
TEST(OptionsConsent, AnUnknownPublisherIsAUsageError) {
    const Parsed p = parse({"--publisher", "Harrowfen"});  // the names are lower case
    ASSERT_TRUE(p.code);
    EXPECT_EQ(*p.code, nebula::exitcode::kUsage);
    EXPECT_NE(p.err.find("--publisher"), std::string::npos) << p.err;
}

}  // namespace
