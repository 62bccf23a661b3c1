// Where the saved progress lives: the desktop keeps the folder every save so far is in,
// a phone asks SDL, and --data-dir wins everywhere.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/DataFolder.h"
#include "platform/backend/sdl/SdlPrefPath.h"
#include "platform/engine/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using nebula::DataPlatform;

// Sets or unsets one environment variable for the length of a scope, then puts back what was
// there. The environment belongs to the whole process, so without this a test would leak its
// folders into the next one.
class EnvOverride {
public:
    // The old value is copied before set() runs, because setenv may invalidate the pointer that
    // getenv returned.
    EnvOverride(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        set(value);
    }
    // An empty old_ means that the variable did not exist before, so it is unset again and not
    // left as an empty string.
    ~EnvOverride() { set(old_); }
    // A copy would restore the variable a second time, possibly in the middle of another override.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive the object; the callers here pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

struct Choice {
    std::string name;
    std::string option;
    DataPlatform platform;
    std::optional<std::string> prefPath;  // what SDL answers; nothing: it fails
    std::string expected;
    bool asksSdl;
    bool logsError;
};

class DataFolderChoice : public ::testing::TestWithParam<Choice> {};

// A fake SDL source counts its calls and answers from the row, so the test sees both which folder
// was chosen and whether SDL was asked for it.
TEST_P(DataFolderChoice, ComesFromTheOptionTheDesktopsRuleOrSdl) {
    const Choice& c = GetParam();
    // Pins the desktop's folder to /xdg/data/nebula-drones, whatever the machine running the test
    // has set.
    EnvOverride xdg("XDG_DATA_HOME", "/xdg/data");
    int asked = 0;
    const nebula::PrefPathSource sdl = [&](std::string& error) -> std::optional<fs::path> {
        ++asked;
        // A row without a prefPath plays a failing SDL. The text set here must turn up in the
        // logged error checked below.
        if (!c.prefPath) {
            error = "no storage";
            return std::nullopt;
        }
        return fs::path(*c.prefPath);
    };
    engine::LogCapture log;
    EXPECT_EQ(nebula::chooseDataFolder(c.option, c.platform, sdl), fs::path(c.expected));
    EXPECT_EQ(asked, c.asksSdl ? 1 : 0);
    EXPECT_EQ(log.errorCount(), c.logsError ? 1 : 0);
    if (c.logsError) {
        const auto errors = log.lines(engine::LogLevel::Error);
        // Asserted, not expected, because the next lines index errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("no storage"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << "the line names the folder tried instead";
    }
}

// The desktop rows and androidOption give SDL an answer that differs from the expected folder, so
// a wrong turn to SDL shows in the path as well as in the count. When SDL fails on Android, the
// choice falls back to the desktop's folder and logs one error.
INSTANTIATE_TEST_SUITE_P(
    Table, DataFolderChoice,
    ::testing::Values(
        Choice{"desktopKeepsItsFolder", "", DataPlatform::Desktop, "/sdl/Nebula Drones/Nebula Drones",
               "/xdg/data/nebula-drones", false, false},
        Choice{"desktopOption", "/my/saves", DataPlatform::Desktop, "/sdl/pref", "/my/saves", false, false},
        Choice{"androidAsksSdl", "", DataPlatform::Android, "/data/user/0/org.nebuladrones.nebuladrones/files",
               "/data/user/0/org.nebuladrones.nebuladrones/files", true, false},
        Choice{"androidOption", "/sdcard/saves", DataPlatform::Android, "/data/files", "/sdcard/saves", false, false},
        Choice{"androidWithoutSdlFolder", "", DataPlatform::Android, std::nullopt, "/xdg/data/nebula-drones", true,
               true}),
    [](const ::testing::TestParamInfo<Choice>& info) { return info.param.name; });

// The short call takes platform and source from the build. Its result is compared with the store's
// default and with a literal path, so the two cannot drift together unnoticed.
TEST(DataFolderChoiceHere, ThisBuildIsTheDesktopAndUsesTheStoresFolder) {
    EXPECT_EQ(nebula::kThisPlatform, DataPlatform::Desktop);
    EnvOverride xdg("XDG_DATA_HOME", "/xdg/data");
    EXPECT_EQ(nebula::chooseDataFolder(""), engine::PreferenceStore::defaultFolder());
    EXPECT_EQ(nebula::chooseDataFolder(""), fs::path("/xdg/data/nebula-drones"));
}

// SDL's answer as the phone gets it, seen on the desktop: the folder exists, no separator at the end.
TEST(SdlPrefPath, GivesAMadeFolderWithoutTheTrailingSeparator) {
    // The process id keeps test runs going on side by side out of each other's folder.
    const fs::path base = fs::temp_directory_path() / ("nebula_prefpath_" + std::to_string(::getpid()));
    fs::remove_all(base);
    {
        // On Linux SDL builds its folder under XDG_DATA_HOME, so this keeps the test out of the
        // real user's data.
        EnvOverride xdg("XDG_DATA_HOME", base.string());
        std::string error;
        const auto folder = engine::sdlPrefPath(nebula::kPrefPathOrg, nebula::kPrefPathApp, &error);
        ASSERT_TRUE(folder) << error;
        // Paths compare element by element, and a trailing separator adds an empty last element,
        // so this equality fails if one is left on.
        EXPECT_EQ(*folder, base / "Nebula Drones" / "Nebula Drones");
        EXPECT_TRUE(fs::is_directory(*folder));
    }
    fs::remove_all(base);
}

// A player's existing save, where the game has always kept it, is the one the program plays
// on, and nothing makes a second folder beside it.
class ExistingSave : public programtest::Program {};

// Writes a save first, then runs the program without --data-dir, so the folder comes from the
// desktop's rule alone.
TEST_F(ExistingSave, TheProgramPlaysOnFromTheDesktopsDataFolder) {
    const fs::path xdg = dir / "xdg", home = dir / "home";
    // HOME has to exist for the is_empty check at the end, which throws on a missing folder.
    fs::create_directories(home);
    {
        engine::PreferenceStore store(xdg / "nebula-drones");
        store.setInt("coins", 4321);
        // Puts the coins on disk before the program starts and reads them.
        store.flush();
    }
    EnvOverride xdgVar("XDG_DATA_HOME", xdg.string());
    EnvOverride homeVar("HOME", home.string());
    // The generated pictures' cache has a home of its own; it is not a data folder.
    EnvOverride cacheVar("XDG_CACHE_HOME", (dir / "cache").string());
    const Result r = run({"--headless", "--frames", "2", "--dump-ui", "ui.json@0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json("ui.json")["coins"], 4321) << "the save in $XDG_DATA_HOME/nebula-drones was not read";
    EXPECT_EQ(engine::PreferenceStore(xdg / "nebula-drones").getInt("coins"), 4321);
    EXPECT_TRUE(fs::is_empty(home)) << "a folder was made under HOME";
    // Counts the entries directly under xdg: the one allowed is nebula-drones itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(xdg), fs::directory_iterator()), 1) << "a second data folder";
}

}  // namespace
