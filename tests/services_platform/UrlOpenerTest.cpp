// Web links: only http and https addresses with a host reach the browser.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlUrlOpener.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/services/UrlOpener.h"

namespace {

// A browser that notes what it was given.
class RecordingOpener : public engine::UrlOpener {
public:
    std::vector<std::string> opened;

protected:
    // Reached only once open has accepted the address, so an empty list afterwards means that the
    // refusal came first.
    bool launch(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

// One address and its outcome. For an address that opens, the error stays empty and is not
// compared.
struct LinkCase {
    const char* name;
    std::string url;
    bool opens;
    std::string error;  // the one error line of a refusal
    // Makes GoogleTest print the case's name in a failure instead of the struct's bytes.
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class Links : public ::testing::TestWithParam<LinkCase> {};

TEST_P(Links, OnlyWebAddressesWithAHostOpen) {
    const LinkCase c = GetParam();
    engine::LogCapture log;
    engine::Runtime rt;
    // The test keeps its own pointer to the recorder, because the runtime hands it back only as
    // the base type.
    auto recorder = std::make_shared<RecordingOpener>();
    engine::UrlOpener::install(rt, recorder);
    EXPECT_EQ(engine::UrlOpener::of(rt).open(c.url), c.opens);
    if (c.opens) {
        // The address must arrive unchanged; the scheme written in capitals, for one, is accepted
        // but not rewritten.
        EXPECT_EQ(recorder->opened, std::vector<std::string>{c.url});  // as it stands
        EXPECT_EQ(log.errorCount(), 0);
    } else {
        EXPECT_TRUE(recorder->opened.empty());
        // An assertion and not an expectation, because the next line reads the first error and
        // needs it to exist.
        ASSERT_EQ(log.errorCount(), 1);
        EXPECT_EQ(log.lines(engine::LogLevel::Error)[0], c.error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Links,
    ::testing::Values(
        LinkCase{"Https", "https://nebula-drones.example/privacy", true, ""},
        LinkCase{"Http", "http://nebula-drones.example/terms?lang=en#top", true, ""},
        LinkCase{"SchemeInCapitals", "HTTPS://nebula-drones.example", true, ""},
        LinkCase{"PortAndUser", "https://guest@nebula-drones.example:8443/a", true, ""},
        LinkCase{"File", "file:///etc/passwd", false,
                 "Refusing to open a link with the scheme \"file\"; only http and https links open."},
        LinkCase{"Javascript", "javascript:alert(1)", false,
                 "Refusing to open a link with the scheme \"javascript\"; only http and https links open."},
        LinkCase{"JavascriptInCapitals", "JavaScript:alert(1)", false,
                 "Refusing to open a link with the scheme \"javascript\"; only http and https links open."},
        LinkCase{"Empty", "", false, "Refusing to open a link without a scheme; only http and https links open."},
        LinkCase{"NoScheme", "nebula-drones.example/privacy", false,
                 "Refusing to open a link without a scheme; only http and https links open."},
        LinkCase{"NoHost", "https://", false, "Refusing to open a https link without a host."},
        LinkCase{"OnlyAPort", "http://:80/x", false, "Refusing to open a http link without a host."},
        LinkCase{"NoSlashes", "https:nebula-drones.example", false, "Refusing to open a https link without a host."},
        LinkCase{"Space", "https://nebula-drones.example/a b", false,
                 "Refusing to open a https link with a space or control character in it."},
        LinkCase{"LineBreak", "https://nebula-drones.example/\n--flag", false,
                 "Refusing to open a https link with a space or control character in it."}),
    [](const auto& info) { return std::string(info.param.name); });

// With no opener installed, the runtime makes one that only writes the address to the log and
// reports success, so a test or a machine without a browser can still follow a link.
TEST(UrlOpener, TheDefaultLogsTheAddressItWouldOpen) {
    engine::LogCapture log;
    engine::Runtime rt;
    auto& opener = engine::UrlOpener::of(rt);
    EXPECT_EQ(&engine::UrlOpener::of(rt), &opener);
    EXPECT_TRUE(opener.open("https://nebula-drones.example/privacy"));
    EXPECT_TRUE(log.contains("Would open https://nebula-drones.example/privacy"));
    EXPECT_FALSE(opener.open("file:///tmp/x"));
    // The scheme is checked in open, ahead of the part that differs between openers, so the
    // default refuses the same addresses as a real one.
    EXPECT_FALSE(log.contains("Would open file:///tmp/x"));
}

TEST(SdlUrlOpener, RefusesOtherSchemesBeforeTheBrowserIsAsked) {
    engine::LogCapture log;
    // Built directly, without a runtime, since the check needs none.
    engine::SdlUrlOpener opener;
    EXPECT_FALSE(opener.open("javascript:alert(1)"));
    EXPECT_EQ(log.errorCount(), 1);
    // The single error is the refusal itself; no failed attempt to open the address is logged
    // after it.
    EXPECT_FALSE(log.contains("Could not open"));
}

}  // namespace
