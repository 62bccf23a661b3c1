// The icon program the build runs: it writes the icon's PNGs where the hicolor theme wants
// them, with the art code's pixels, and refuses a bad line before writing anything.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art/AppIconArt.h"
#include "platform/backend/headless/PngFile.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder of its own and the path of the built program. run() sends the
// program's output to files in that folder and err() reads the error file back, so err() tells of
// the latest run.
class IconProgram : public ::testing::Test {
protected:
    void SetUp() override {
        // The link resolves to the running test binary, so the program is found beside it whatever
        // the working directory is.
        binary = fs::read_symlink("/proc/self/exe").parent_path() / "nebula_icons";
        // The skip returns from here with dir still empty, which is why TearDown checks for that
        // before removing anything.
        if (!fs::exists(binary)) GTEST_SKIP() << "no nebula_icons program next to the tests";
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "_" + test->name();
        // Names of parameterized tests hold slashes, as in "Table/IconProgramBadLine", and would
        // otherwise turn into nested folders.
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps test processes running side by side apart; the test name does so
        // within one process.
        dir = fs::temp_directory_path() / ("nebula_icons_" + std::to_string(::getpid()) + "_" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // With an error code a failed clean-up is ignored instead of throwing out of TearDown.
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
    // The exit status of the program run with these arguments (each single-quoted).
    int run(const std::vector<std::string>& args) const {
        // Single quotes stop the shell from splitting or expanding a path or argument, so none of
        // them may hold a single quote itself.
        std::string command = "'" + binary.string() + "'";
        for (const auto& a : args) command += " '" + a + "'";
        command += " >'" + (dir / "out.txt").string() + "' 2>'" + (dir / "err.txt").string() + "'";
        const int raw = std::system(command.c_str());
        // std::system returns a wait status that has to be unpacked. A program that died by a
        // signal gives -1, which matches none of the statuses expected below.
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string err() const {
        std::ifstream in(dir / "err.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path binary;
    fs::path dir;
};

TEST_F(IconProgram, WritesEachSizeWhereTheIconThemeLooksWithTheArtsPixels) {
    const fs::path out = dir / "hicolor";
    ASSERT_EQ(run({out.string(), "org.example.Game", "16", "48", "256"}), 0) << err();
    for (int size : {16, 48, 256}) {
        const std::string dim = std::to_string(size) + "x" + std::to_string(size);
        const fs::path file = out / dim / "apps" / "org.example.Game.png";
        const auto png = engine::readPng(file.string());
        ASSERT_TRUE(png) << file;
        EXPECT_EQ(png->width, size);
        EXPECT_EQ(png->height, size);
        const art::Image expected = art::makeAppIcon(size);
        // Four bytes per pixel. This must be an ASSERT, since memcmp then reads that many bytes
        // from both buffers.
        ASSERT_EQ(png->rgba.size(), expected.pixels.size() * 4);
        EXPECT_EQ(std::memcmp(png->rgba.data(), expected.pixels.data(), png->rgba.size()), 0)
            << dim << " differs from the art code's icon";
    }
    // Counts the direct children of the output folder: 16x16, 48x48 and 256x256.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 3) << "only the sizes asked for";
}

// One rejected command line. The name becomes part of the test's name, so it has to be made of
// letters and digits.
struct BadLine {
    std::string name;
    std::vector<std::string> args;  // after OUTDIR
    std::string message;
};

class IconProgramBadLine : public IconProgram, public ::testing::WithParamInterface<BadLine> {};

TEST_P(IconProgramBadLine, StopsWithStatusTwoAndWritesNothing) {
    const fs::path out = dir / "hicolor";
    std::vector<std::string> args{out.string()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    EXPECT_EQ(run(args), 2);
    EXPECT_NE(err().find(GetParam().message), std::string::npos) << err();
    // SetUp makes dir but not this folder below it, so its mere existence would show that the
    // program had begun writing.
    EXPECT_FALSE(fs::exists(out)) << "wrote before checking the whole line";
    EXPECT_FALSE(fs::exists(dir / "escaped.png"));
}

// 15 is one less than the 16 accepted above. In "lastOneBad" two good sizes come before the bad
// one, so a program that checked each size just before writing it would leave files behind.
INSTANTIATE_TEST_SUITE_P(Table, IconProgramBadLine,
                         ::testing::Values(BadLine{"noSizes", {"org.example.Game"}, "usage:"},
                                           BadLine{"nameLeavesTheFolder", {"../../escaped", "16"}, "NAME must be"},
                                           BadLine{"nameWithASlash", {"a/b", "16"}, "NAME must be"},
                                           BadLine{"hiddenName", {".hidden", "16"}, "NAME must be"},
                                           BadLine{"tooSmall", {"org.example.Game", "15"}, "bad size '15'"},
                                           BadLine{"tooBig", {"org.example.Game", "1025"}, "bad size '1025'"},
                                           BadLine{"notANumber", {"org.example.Game", "16px"}, "bad size '16px'"},
                                           BadLine{
                                               "lastOneBad", {"org.example.Game", "16", "32", "-8"}, "bad size '-8'"}),
                         [](const ::testing::TestParamInfo<BadLine>& info) { return info.param.name; });

TEST_F(IconProgram, AFolderThatCannotBeMadeFailsWithStatusOne) {
    // A plain file stands where a parent folder is needed, which fails whatever rights the user
    // has. The temporary stream closes at the end of the statement, so the file is there before
    // the program starts.
    std::ofstream(dir / "file") << "in the way";
    EXPECT_EQ(run({(dir / "file" / "hicolor").string(), "org.example.Game", "16"}), 1);
    EXPECT_NE(err().find("cannot create"), std::string::npos) << err();
}

}  // namespace
