// A short soak of the real program: the bot plays the first levels once with restarts of the
// program between them and once in one process (--campaign). Both must end cleanly (under the
// sanitizer build a leak or a report fails the exit status) with the same results and the same
// saved progress. scripts/soak.sh runs the long version and watches memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Levels 1 to 5, with a new process before levels 3 and 5.
constexpr int kLevels = 5;
const std::vector<std::pair<int, int>> kProcesses = {{1, 2}, {3, 2}, {5, 1}};  // first level, count

class Soak : public ::testing::Test {
protected:
    void SetUp() override {
        binary = fs::read_symlink("/proc/self/exe").parent_path() / "nebula";
        if (!fs::exists(binary)) GTEST_SKIP() << "no nebula program next to the tests";
        dir = fs::temp_directory_path() / ("nebula_soak_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // One process of run `name`: its output is appended to the run's files.
    std::string play(const std::string& name, int first, int count) const {
        const fs::path base = dir / name;
        return "'" + binary.string() + "' --headless --autoplay --verbose --seed 1 --data-dir '" +
               (base / "data").string() + "' --level " + std::to_string(first) + " --campaign " +
               std::to_string(count) + " >>'" + base.string() + ".out' 2>>'" + base.string() + ".err' </dev/null";
    }

    static std::string slurp(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<std::string> linesWith(const std::string& text, const std::regex& pattern) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            if (std::regex_search(line, pattern)) out.push_back(line);
        return out;
    }

    fs::path binary;
    fs::path dir;
};

TEST_F(Soak, RestartsBetweenLevelsChangeNothing) {
    std::string restarts;
    for (const auto& [first, count] : kProcesses)
        restarts += (restarts.empty() ? "" : " && ") + play("a", first, count);
    // Both runs at once; each writes its exit status.
    const std::string script = "(" + restarts + "; echo $? >'" + (dir / "a.status").string() + "') & (" +
                               play("b", 1, kLevels) + "; echo $? >'" + (dir / "b.status").string() + "') & wait";
    ASSERT_EQ(std::system(script.c_str()), 0);

    const std::regex summary("^level=\\d+ result=");
    std::vector<std::string> results[2];
    for (int run = 0; run < 2; ++run) {
        const std::string name = run == 0 ? "a" : "b";
        const std::string err = slurp(dir / (name + ".err"));
        SCOPED_TRACE("run " + name + "\n" + err.substr(err.size() > 4000 ? err.size() - 4000 : 0));
        EXPECT_EQ(slurp(dir / (name + ".status")), "0\n");
        EXPECT_EQ(err.find("Sanitizer"), std::string::npos);
        EXPECT_EQ(err.find("runtime error:"), std::string::npos);
        results[run] = linesWith(slurp(dir / (name + ".out")), summary);
        ASSERT_EQ(results[run].size(), static_cast<std::size_t>(kLevels));
        for (int k = 0; k < kLevels; ++k) {
            const std::string level = "level=" + std::to_string(k + 1) + " ";
            EXPECT_TRUE(results[run][k].rfind(level + "result=won ", 0) == 0 ||
                        results[run][k].rfind(level + "result=lost ", 0) == 0)
                << results[run][k];
        }
        // The memory figure soak.sh reads, once a level.
        EXPECT_EQ(
            linesWith(err, std::regex("^Level \\d+ done: resident memory [0-9.]+ MB, heap in use [0-9.]+ MB$")).size(),
            static_cast<std::size_t>(kLevels));
    }
    EXPECT_EQ(results[0], results[1]);
    const std::string saved = slurp(dir / "a" / "data" / "prefs.json");
    EXPECT_NE(saved.find("\"levelCleared\""), std::string::npos) << saved;
    EXPECT_EQ(saved, slurp(dir / "b" / "data" / "prefs.json")) << "the progress saved across restarts differs";
}

}  // namespace
