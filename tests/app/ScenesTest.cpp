// docs/SCENES.md is kept true: every screen it lists is reached as it says, every element it
// lists is on that screen, of its kind and tappable, and a tap on each one is done. The
// real program runs once per tap, several at a time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/app/ProgramRun.h"

namespace {

namespace fs = std::filesystem;
using programtest::Program;

// One table row of a screen; a path holding a range becomes several of these, one per index, all
// with the same kind.
struct Row {
    std::string path;
    std::string kind;
    bool sometimes = false;  // "*when ...*": on the screen only in some states
};

// One "## " section of the document. The moment stays text because it is pasted unchanged after
// the "@" of --tap and --dump-ui.
struct Screen {
    std::string title;
    std::vector<std::string> args;
    std::string at;  // the moment, as written
    bool freshSave = false;
    std::vector<Row> rows;
};

// "Drone{0..2}" -> Drone0, Drone1, Drone2 (one range per path is all the file uses).
std::vector<std::string> expand(const std::string& path) {
    static const std::regex range(R"(\{(\d+)\.\.(\d+)\})");
    std::smatch m;
    // A path without a range comes back alone. Both ends of a range count, and one written high to
    // low would give no paths at all.
    if (!std::regex_search(path, m, range)) return {path};
    std::vector<std::string> out;
    for (int k = std::stoi(m[1]); k <= std::stoi(m[2]); ++k)
        out.push_back(m.prefix().str() + std::to_string(k) + m.suffix().str());
    return out;
}

std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::vector<Screen> readScreens(const fs::path& file) {
    std::ifstream in(file);
    // "Reach: `--level 3` at 2.5 s, fresh save." gives the args "--level" and "3", the moment
    // "2.5" and freshSave true; without the last clause the third group is unmatched and freshSave
    // is false.
    static const std::regex reach(R"(^Reach: `([^`]*)` at ([0-9.]+) s(, fresh save)?\.$)");
    // The path must stand in backquotes, so a table's heading and its dashed rule do not match and
    // are passed over.
    static const std::regex row(R"(^\| `([^`]+)` \| ([a-z ]+) \| (.*) \|$)");
    std::vector<Screen> screens;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (line.rfind("## ", 0) == 0) {
            // A heading opens a new screen, and the lines after it fill the last one opened. A
            // section whose Reach line does not match keeps an empty moment, which the test
            // reports.
            screens.push_back({line.substr(3), {}, "", false, {}});
        } else if (!screens.empty() && std::regex_match(line, m, reach)) {
            screens.back().args = words(m[1]);
            screens.back().at = m[2];
            screens.back().freshSave = m[3].matched;
        } else if (!screens.empty() && std::regex_match(line, m, row)) {
            for (const std::string& path : expand(m[1]))
                screens.back().rows.push_back({path, m[2], m[3].str().rfind("*when", 0) == 0});
        }
    }
    return screens;
}

class ScenesDoc : public Program {
protected:
    // One run of the program: its own data folder, its own output files.
    struct Job {
        // The stem of the job's script, status and error files, so it must be unique within a
        // batch: the jobs run side by side in one folder.
        std::string name;
        std::vector<std::string> args;
    };

    std::string data(const Screen& screen, const std::string& name) const {
        if (screen.freshSave) return (dir / name).string();
        return savedData(name);
    }

    // Runs every job, as many at a time as there are processors; returns their statuses.
    std::vector<int> runAll(const std::vector<Job>& jobs) const {
        std::ofstream list(dir / "jobs");
        for (const Job& j : jobs) {
            std::ofstream script(dir / (j.name + ".sh"));
            // The script's last command is the echo, so it succeeds even when the program fails.
            // The program's own status survives only in the .status file.
            script << command(j.args, j.name) << "\necho $? >'" << (dir / (j.name + ".status")).string() << "'\n";
            list << (dir / (j.name + ".sh")).string() << "\n";
        }
        // Flushes the list before xargs reads it; the scripts were closed at the end of each turn
        // of the loop.
        list.close();
        // hardware_concurrency may return 0 when the count is unknown, hence the floor of two.
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        // With -n 1 each sh gets one script; further paths would only become arguments of the
        // first.
        const std::string all = "xargs -P " + std::to_string(cores) + " -n 1 sh <'" + (dir / "jobs").string() + "'";
        EXPECT_EQ(std::system(all.c_str()), 0);
        std::vector<int> statuses;
        for (const Job& j : jobs) {
            const std::string s = slurp(dir / (j.name + ".status"));
            // A status file that is absent or empty gives -1, which cannot pass for a clean exit.
            statuses.push_back(s.empty() ? -1 : std::stoi(s));
        }
        return statuses;
    }
};

TEST_F(ScenesDoc, EveryListedElementIsThereAndATapOnItIsDone) {
    const std::vector<Screen> screens = readScreens(fs::path(NEBULA_SOURCE_DIR) / "docs" / "SCENES.md");
    ASSERT_FALSE(screens.empty()) << "no screens read from docs/SCENES.md";

    std::vector<Job> jobs;
    std::vector<std::string> what;  // a caption for each job
    for (std::size_t s = 0; s < screens.size(); ++s) {
        const Screen& screen = screens[s];
        SCOPED_TRACE(screen.title);
        EXPECT_FALSE(screen.at.empty()) << "no Reach line";
        EXPECT_FALSE(screen.rows.empty()) << "no elements";
        // Screen 0 has the jobs s0dump, s0tap0, s0tap1 and so on, and its dump is s0.json, the
        // name the last loop rebuilds from the index.
        const std::string base = "s" + std::to_string(s);
        auto args = [&](const std::string& name, std::vector<std::string> more) {
            std::vector<std::string> a = {"--headless", "--data-dir", data(screen, name + ".data")};
            a.insert(a.end(), screen.args.begin(), screen.args.end());
            a.insert(a.end(), more.begin(), more.end());
            return a;
        };
        jobs.push_back({base + "dump", args(base + "dump", {"--dump-ui", base + ".json@" + screen.at})});
        what.push_back(screen.title + ": the dump");
        std::vector<std::string> sometimes;
        for (std::size_t r = 0; r < screen.rows.size(); ++r) {
            const Row& row = screen.rows[r];
            // These rows share one run with a --tap for each, as any of them may be off the screen
            // at that moment.
            if (row.sometimes) {
                sometimes.insert(sometimes.end(), {"--tap", row.path + "@" + screen.at});
                continue;
            }
            const std::string name = base + "tap" + std::to_string(r);
            jobs.push_back({name, args(name, {"--tap", row.path + "@" + screen.at})});
            what.push_back(screen.title + ": a tap on " + row.path);
        }
        if (!sometimes.empty()) {
            jobs.push_back({base + "sometimes", args(base + "sometimes", sometimes)});
            what.push_back(screen.title + ": the elements shown only sometimes");
        }
    }

    // Statuses, jobs and captions share one index, so each job pushed needs its caption pushed
    // with it.
    const std::vector<int> statuses = runAll(jobs);
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        const std::string err = slurp(dir / (jobs[j].name + ".err"));
        SCOPED_TRACE(what[j] + "\n" + err.substr(0, 2000));
        // Only the messages are checked for such a run, not its exit status. The other names end
        // in "dump" or "tap" and a number, so the search cannot catch them.
        if (jobs[j].name.find("sometimes") != std::string::npos) {
            EXPECT_EQ(lines(err, ": missing: "), 0);
            EXPECT_EQ(lines(err, ": ambiguous: "), 0);
            continue;
        }
        EXPECT_EQ(statuses[j], 0);
        EXPECT_EQ(lines(err, "--tap "), 0);
    }

    for (std::size_t s = 0; s < screens.size(); ++s) {
        const nlohmann::json dump = json("s" + std::to_string(s) + ".json");
        for (const Row& row : screens[s].rows) {
            if (row.sometimes) continue;
            SCOPED_TRACE(screens[s].title + ": " + row.path);
            const nlohmann::json e = element(dump, row.path);
            // Stops the test before the lookups below, which need an object: indexing a null const
            // json by key is undefined.
            ASSERT_FALSE(e.is_null()) << "not on the screen";
            EXPECT_EQ(e["kind"], row.kind);
            EXPECT_EQ(e["tappable"], true);
        }
    }
}

}  // namespace
