#pragma once
// A fresh folder per test, removed afterwards, plus small file helpers for the store tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/prefs/AtomicFile.h"

namespace prefstest {

namespace fs = std::filesystem;

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Gives each test its own folder and leaves no write fault behind.
class PrefsFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "nebula-prefs-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        engine::AtomicFile::setFaultHook({});
        std::error_code ec;
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir_, ec);
    }

    const fs::path& dir() const { return dir_; }
    fs::path file() const { return dir_ / "prefs.json"; }
    fs::path backup() const { return dir_ / "prefs.json.bak"; }
    fs::path aside(int n) const { return dir_ / ("prefs.json.corrupt-" + std::to_string(n)); }

private:
    fs::path dir_;
};

}  // namespace prefstest
