#pragma once
// Runs the built program, next to the test program in the build folder, in a folder of its
// own, and keeps its exit status and what it printed.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "core/PrefsKeys.h"
#include "platform/prefs/PreferenceStore.h"

namespace programtest {

namespace fs = std::filesystem;

class Program : public ::testing::Test {
protected:
    void SetUp() override {
        binary = fs::read_symlink("/proc/self/exe").parent_path() / "nebula";
        if (!fs::exists(binary)) GTEST_SKIP() << "no nebula program next to the tests";
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "_" + test->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = fs::temp_directory_path() / ("nebula_program_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }

    struct Result {
        int status = -1;
        std::string out, err;
    };
    // The shell command that runs the program with these arguments (each single-quoted) in
    // the test's folder, its output going to files named after `tag`.
    std::string command(const std::vector<std::string>& args, const std::string& tag = "run") const {
        std::string c = "cd '" + dir.string() + "' && '" + binary.string() + "'";
        for (const auto& a : args) c += " '" + a + "'";
        return c + " >'" + (dir / (tag + ".out")).string() + "' 2>'" + (dir / (tag + ".err")).string() +
               "' </dev/null";
    }
    Result run(const std::vector<std::string>& args, const std::string& tag = "run") const {
        const int raw = std::system(command(args, tag).c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir / (tag + ".out"));
        r.err = slurp(dir / (tag + ".err"));
        return r;
    }
    static std::string slurp(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int lines(const std::string& text, const std::string& part) {
        int n = 0;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
        return n;
    }
    static std::string lastLine(const std::string& text) {
        std::istringstream in(text);
        std::string line, last;
        while (std::getline(in, line))
            if (!line.empty()) last = line;
        return last;
    }
    nlohmann::json json(const std::string& name) const {
        std::ifstream in(dir / name);
        if (!in) return nlohmann::json();
        return nlohmann::json::parse(in, nullptr, false);
    }
    // The dump's element at this path, or null.
    static nlohmann::json element(const nlohmann::json& dump, const std::string& path) {
        if (!dump.is_object() || !dump.contains("elements")) return nullptr;
        for (const auto& e : dump["elements"])
            if (e["path"] == path) return e;
        return nullptr;
    }
    // A data folder whose player has accepted the consent screen, seen the story and done the
    // tutorial, with these balances.
    std::string savedData(const std::string& name, int coins = -1, int gems = -1) const {
        const fs::path d = dir / name;
        engine::PreferenceStore store(d);
        store.setInt(nebula::keys::kIsFirstTimeConscent.name, 1);
        store.setInt(nebula::keys::kFirstTime.name, 1);
        store.setInt(nebula::keys::kTutorialLevel.name, 1);
        if (coins >= 0) store.setInt(nebula::keys::kCoin.name, coins);
        if (gems >= 0) store.setInt(nebula::keys::kGem.name, gems);
        store.flush();
        return d.string();
    }

    fs::path binary;
    fs::path dir;
};

}  // namespace programtest
