// The first start of the real program, driven only by --tap: consent, the caller ID set-up
// and the splash to scene 1; then a later start on the same data folder; and the links the
// command line gives, tapped on the dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/PrefsKeys.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/ConsentScript.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using programtest::Program;

// Two tests share this fixture. One runs the program twice on a single data folder, so the second
// run finds what the first one saved; the other checks that a refused link leaves no saved file
// behind.
class ConsentFlow : public Program {};

// The dumps at 7.5 s and 8.5 s bracket the change of scene. The splash counts from the Accept tap
// at 1 s, so it ends at 1 + 7 = 8 s; counted from the Finish tap at 2 s it would end at 9 s and
// the menu dump would still show scene 0.
TEST_F(ConsentFlow, AFirstStartTappedThroughConsentAndSplashReachesSceneOneAndALaterStartAsksNothing) {
    const std::string data = (dir / "data").string();
    // The first dump is taken at 0.5 s, before the Accept tap at 1 s, so it still sees the dialog
    // open.
    const Result first = run({"--headless", "--data-dir", data, "--caller-id", "unmet", "--verbose", "--dump-ui",
                              "consent.json@0.5", "--tap", "Consent/Panel/Accept@1", "--tap", "Setup/Finish@2",
                              "--dump-ui", "splash.json@7.5", "--dump-ui", "menu.json@8.5"});
    ASSERT_EQ(first.status, 0) << first.err;
    // The run ends a second after the last scheduled item: the dump at 8.5 s gives 9.5 s. The tap
    // count shows that both taps were made.
    EXPECT_EQ(lastLine(first.out), "scene=1 name=\"MainMenu\" time=9.5 taps=2 types=0");
    EXPECT_EQ(element(json("consent.json"), "Consent/Panel/Accept")["tappable"], true);
    EXPECT_EQ(json("splash.json")["scene"]["index"], 0) << "the splash stays its 7 s";
    EXPECT_EQ(element(json("splash.json"), "Consent/Panel/Accept")["tappable"], false) << "covered by the splash";
    EXPECT_EQ(json("menu.json")["scene"]["index"], 1);
    EXPECT_EQ(lines(first.err, "Caller ID set-up launched (app open)"), 1) << first.err;

    {
        // As acceptance wrote them, but "FirstTime": the menu, once started, marks the story as shown.
        engine::PreferenceStore saved(dir / "data");
        // Walks the script's own key table, so a key added there is checked here without touching
        // this test.
        for (const auto& k : nebula::ConsentScript::kAcceptanceKeys) {
            SCOPED_TRACE(k.key.name);
            const int expected = std::string(k.key.name) == nebula::keys::kFirstTime.name ? 1 : k.value;
            // The fallback of -1 keeps a key that was never written from passing as a stored 0.
            EXPECT_EQ(saved.getInt(k.key.name, -1), expected);
        }
    }

    // The same data folder and the same --caller-id as before, so only the saved answers can make
    // this run differ. With no tap to wait for, the splash counts from the start, and 7.1 s is
    // just past its end.
    const Result later = run({"--headless", "--data-dir", data, "--caller-id", "unmet", "--verbose", "--dump-ui",
                              "later.json@1", "--dump-ui", "later-menu.json@7.1"},
                             "later");
    ASSERT_EQ(later.status, 0) << later.err;
    const nlohmann::json shown = json("later.json");
    // Null means that the dialog is absent from the dump, a stronger check than in the first run,
    // where the button was still there but could not be tapped.
    EXPECT_TRUE(element(shown, "Consent/Panel/Accept").is_null()) << "no dialog";
    EXPECT_EQ(element(shown, "Splash/Title")["visible"], true);
    EXPECT_EQ(json("later-menu.json")["scene"]["index"], 1) << "7 s after the start";
    EXPECT_EQ(lines(later.err, "Caller ID set-up launched"), 0) << later.err;
}

// One row of the link table: extra command line options, and the addresses that the two dialog
// links must then open.
struct LinkRun {
    const char* name;
    std::vector<std::string> options;
    std::string privacy, terms;  // what the two taps open
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second gtest Test
// base beside the one Program already has.
class ConsentLinksRun : public Program, public ::testing::WithParamInterface<LinkRun> {};

// The default (headless) opener writes the address it would open.
TEST_P(ConsentLinksRun, TheDialogsLinksOpenWhatTheCommandLineSays) {
    std::vector<std::string> args = {"--headless",
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--verbose",
                                     "--tap",
                                     "Consent/Panel/PrivacyPolicy@0.5",
                                     "--tap",
                                     "Consent/Panel/Terms@1"};
    // The row's options go after the common ones; the Defaults row adds none, so the built-in
    // addresses are used.
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const Result r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string privacy = "Would open " + GetParam().privacy;
    const std::string terms = "Would open " + GetParam().terms;
    // The total rules out a third opening, which the two counts by address below would not notice.
    EXPECT_EQ(lines(r.err, "Would open "), 2) << r.err;
    // When both links lead to one address, each search matches both lines, so the expected count
    // is 2. In the Harrowfen row privacy and terms are equal; in the other rows each address
    // appears once.
    EXPECT_EQ(lines(r.err, privacy), privacy == terms ? 2 : 1) << r.err;
    EXPECT_EQ(lines(r.err, terms), privacy == terms ? 2 : 1) << r.err;
    EXPECT_EQ(lastLine(r.out), "scene=0 name=\"Splash\" time=2.0 taps=2 types=0") << "links do not answer";
}

// The Harrowfen row passes its own --terms-url and still expects the publisher's privacy page for
// both links: the publisher wins over a given address.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsentLinksRun,
    ::testing::Values(
        LinkRun{"Defaults", {}, "https://nebula-drones.example/privacy", "https://nebula-drones.example/terms"},
        LinkRun{"Given",
                {"--privacy-url", "http://pages.example/privacy", "--terms-url", "https://pages.example/terms"},
                "http://pages.example/privacy",
                "https://pages.example/terms"},
        LinkRun{"Harrowfen",
                {"--publisher", "harrowfen", "--terms-url", "https://pages.example/terms"},
                "https://harrowfen.example/privacy",
                "https://harrowfen.example/privacy"}),
    [](const ::testing::TestParamInfo<LinkRun>& info) { return std::string(info.param.name); });

TEST_F(ConsentFlow, ALinkTheOpenerWouldRefuseStopsTheRunBeforeItStarts) {
    const Result r = run({"--headless", "--data-dir", (dir / "data").string(), "--privacy-url", "javascript:alert(1)"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(lines(r.err, "--privacy-url"), 1) << r.err;
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json")) << "nothing ran";
}

}  // namespace
