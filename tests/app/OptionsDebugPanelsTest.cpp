// --debug-panels: the screens' test buttons, off unless asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/ParseOptions.h"

namespace {

using optionstest::parse;

// Parses command lines and looks at the debugPanels flag they leave in the options. Each table row
// pairs a list of arguments with the flag expected from a parse that lets the program go on. The
// other two tests read what the parser prints: an error for a value that is no switch, and the
// help.
struct DebugCase {
    std::vector<std::string> args;
    bool shown;
};

class DebugPanelsOption : public ::testing::TestWithParam<DebugCase> {};

TEST_P(DebugPanelsOption, SetsTheSetting) {
    const auto p = parse(GetParam().args);
    ASSERT_FALSE(p.code) << p.err;
    EXPECT_EQ(p.options.debugPanels, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, DebugPanelsOption,
                         ::testing::Values(DebugCase{{}, false}, DebugCase{{"--debug-panels"}, true},
                                           DebugCase{{"--headless", "--debug-panels", "--now", "2027-01-05T10:00:00"},
                                                     true},
                                           DebugCase{{"--debug-panels=false"}, false}));

TEST(DebugPanelsOption, AValueThatIsNoSwitchIsAUsageError) {
    const auto p = parse({"--debug-panels=maybe"});
    // An assert, since dereferencing an empty optional on the next line would be undefined
    // behaviour.
    ASSERT_TRUE(p.code);
    EXPECT_EQ(*p.code, 2);
    EXPECT_NE(p.err.find("--debug-panels"), std::string::npos) << p.err;
    EXPECT_NE(p.err.find("Run 'nebula --help'"), std::string::npos);
}

TEST(DebugPanelsOption, IsListedInTheHelp) {
    const auto p = parse({"--help"});
    EXPECT_NE(p.out.find("--debug-panels"), std::string::npos);
}

}  // namespace
