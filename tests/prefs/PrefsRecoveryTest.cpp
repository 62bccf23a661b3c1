// Damaged files and failing disks: the store must never lose what was last saved.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <unistd.h>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsFormat.h"
#include "tests/prefs/PrefsTestFolder.h"

namespace {

using engine::AtomicFile;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using engine::WriteStep;
using prefstest::readFile;
using prefstest::writeFile;
namespace fs = std::filesystem;

// The progress every case starts from, flushed and closed.
void saveProgress(const fs::path& folder) {
    PreferenceStore store(folder);
    store.setInt("coins", 250);
    store.setInt("levelCleared", 7);
    store.setFloat("volume", -7.5f);
    store.setString("PlayerName", "Ada");
    ASSERT_TRUE(store.flush());
}

void expectProgress(const PreferenceStore& store) {
    EXPECT_EQ(store.size(), 4u);
    EXPECT_EQ(store.getInt("coins"), 250);
    EXPECT_EQ(store.getInt("levelCleared"), 7);
    EXPECT_EQ(store.getFloat("volume"), -7.5f);
    EXPECT_EQ(store.getString("PlayerName"), "Ada");
}

bool parsesAsProgress(const fs::path& file) {
    const auto parsed = engine::PrefsFormat::read(readFile(file));
    return parsed.ok && parsed.values.size() == 4 && std::get<std::int32_t>(parsed.values.at("coins")) == 250;
}

std::string onlyError(const LogCapture& log) {
    const auto errors = log.lines(LogLevel::Error);
    return errors.size() == 1 ? errors[0] : "<" + std::to_string(errors.size()) + " error lines>";
}

struct DamageCase {
    const char* name;
    std::string bytes;  // "<half>" stands for the real file cut in half
    const char* reason;
};

class DamagedFile : public prefstest::PrefsFolderTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsKeptAsideAndPlayGoesOnFromTheLastSave) {
    saveProgress(dir());
    const std::string good = readFile(file());
    const std::string damage = GetParam().bytes == "<half>" ? good.substr(0, good.size() / 2) : GetParam().bytes;

    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeFile(file(), damage);
        LogCapture log;
        PreferenceStore store(dir());
        expectProgress(store);

        const std::string line = onlyError(log);
        EXPECT_NE(line.find(file().string()), std::string::npos) << line;
        EXPECT_NE(line.find(GetParam().reason), std::string::npos) << line;
        EXPECT_NE(line.find(aside(round).string()), std::string::npos) << line;
        EXPECT_NE(line.find("backup"), std::string::npos) << line;

        // the damaged bytes are kept, never over an earlier aside copy
        EXPECT_EQ(readFile(aside(round)), damage);
        if (round == 2) {
            EXPECT_EQ(readFile(aside(1)), damage);
        }
        EXPECT_TRUE(parsesAsProgress(file()));
        EXPECT_TRUE(parsesAsProgress(backup()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    PrefsRecovery, DamagedFile,
    ::testing::Values(DamageCase{"empty", "", "empty"},
                      DamageCase{"blank", " \n\t", "empty"},
                      DamageCase{"truncated", "<half>", "not valid JSON"},
                      DamageCase{"garbage", std::string("\x00\x13\xff garbage {", 13), "not valid JSON"},
                      DamageCase{"wrongType", R"({"format":1,"values":{"coins":{"int":"lots"}}})", "\"coins\" has the wrong type"},
                      DamageCase{"fractionForInt", R"({"format":1,"values":{"coins":{"int":1.5}}})", "wrong type"},
                      DamageCase{"intOutOfRange", R"({"format":1,"values":{"coins":{"int":2147483648}}})", "wrong type"},
                      DamageCase{"untypedValue", R"({"format":1,"values":{"coins":100}})", "wrong type"},
                      DamageCase{"notAnObject", "[1,2,3]", "not a preference file"},
                      DamageCase{"noValues", R"({"format":1})", "no \"values\""},
                      DamageCase{"futureVersion", R"({"format":2,"values":{"coins":{"int":9}}})", "newer version"}),
    [](const auto& info) { return std::string(info.param.name); });

using PrefsRecovery = prefstest::PrefsFolderTest;

TEST_F(PrefsRecovery, ADamagedFileNeverOverwritesTheBackup) {
    saveProgress(dir());
    const std::string goodBackup = readFile(backup());
    ASSERT_TRUE(parsesAsProgress(backup()));
    writeFile(file(), "{\"format\":1,\"values\":{\"coins\":{\"int\":");
    {
        LogCapture log;
        PreferenceStore store(dir());
        EXPECT_EQ(readFile(backup()), goodBackup);
        store.setInt("coins", 300);
    }
    // only a clean file or memory refreshes the backup
    PreferenceStore again(dir());
    EXPECT_EQ(again.getInt("coins"), 300);
    EXPECT_EQ(engine::PrefsFormat::read(readFile(backup())).values.at("coins"), PreferenceStore::Value(300));
}

TEST_F(PrefsRecovery, BothCopiesDamagedStartsFromDefaultsAndKeepsBoth) {
    saveProgress(dir());
    writeFile(file(), "garbage");
    writeFile(backup(), "");
    LogCapture log;
    PreferenceStore store(dir());
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.getInt("coins", 100), 100);
    const std::string line = onlyError(log);
    EXPECT_NE(line.find("defaults"), std::string::npos) << line;
    EXPECT_EQ(readFile(aside(1)), "garbage");
    EXPECT_TRUE(fs::exists(dir() / "prefs.json.bak.corrupt-1"));
}

TEST_F(PrefsRecovery, AMissingFileComesBackFromTheBackup) {
    saveProgress(dir());
    fs::remove(file());
    LogCapture log;
    PreferenceStore store(dir());
    expectProgress(store);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(log.lines(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(parsesAsProgress(file()));
}

TEST_F(PrefsRecovery, ATemporaryFileLeftByACrashIsIgnored) {
    saveProgress(dir());
    writeFile(dir() / "prefs.json.tmp", "{\"format\":1,\"values\":{\"coins\":{\"int\":");
    LogCapture log;
    PreferenceStore store(dir());
    expectProgress(store);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_FALSE(fs::exists(dir() / "prefs.json.tmp"));
}

// Fails one step of every write to prefs.json with the given error and counts the attempts.
struct FailingDisk {
    FailingDisk(WriteStep s, int e, fs::path t) : step(s), error(e), target(std::move(t)) {}
    ~FailingDisk() { AtomicFile::setFaultHook({}); }
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    WriteStep step;
    int error;
    fs::path target;
    int attempts = 0;
    bool failing = true;

    void install() {
        AtomicFile::setFaultHook([this](WriteStep s, const fs::path& t) {
            if (t != target) return 0;
            if (s == WriteStep::Open) ++attempts;
            return failing && s == step ? error : 0;
        });
    }
};

std::string stepLabel(WriteStep step) {
    static const char* const names[] = {"Open", "Write", "SyncFile", "Close", "Rename", "SyncFolder"};
    return names[static_cast<int>(step)];
}

class FailedFlush : public prefstest::PrefsFolderTest, public ::testing::WithParamInterface<WriteStep> {};

TEST_P(FailedFlush, IsReportedOnceDamagesNothingAndIsRetriedInFull) {
    saveProgress(dir());
    const std::string before = readFile(file());
    PreferenceStore store(dir());
    FailingDisk disk(GetParam(), ENOSPC, file());
    disk.install();

    LogCapture log;
    store.tick(0.0);
    store.setInt("coins", 999);
    store.setString("PlayerRank", "Ace");
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.dirty());
    const std::string line = onlyError(log);
    EXPECT_NE(line.find(file().string()), std::string::npos) << line;
    EXPECT_NE(line.find(engine::writeStepName(GetParam())), std::string::npos) << line;
    EXPECT_NE(line.find(std::strerror(ENOSPC)), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(dir() / "prefs.json.tmp"));
    if (GetParam() != WriteStep::SyncFolder) {
        EXPECT_EQ(readFile(file()), before);
    }
    EXPECT_EQ(store.getInt("coins"), 999);  // play goes on in memory

    // retries wait a second, then write the whole file again; still one line
    EXPECT_FALSE(store.flush());
    const int tries = disk.attempts;
    store.tick(0.5);
    EXPECT_EQ(disk.attempts, tries);
    store.tick(1.0);
    EXPECT_EQ(disk.attempts, tries + 1);
    EXPECT_EQ(log.errorCount(), 1);
    if (GetParam() != WriteStep::SyncFolder) {
        EXPECT_EQ(readFile(file()), before);
    }

    disk.failing = false;
    store.tick(2.0);
    EXPECT_EQ(disk.attempts, tries + 2);
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(log.lines(LogLevel::Info).size(), 1u);  // "saved ... again"

    AtomicFile::setFaultHook({});
    PreferenceStore again(dir());
    EXPECT_EQ(again.getInt("coins"), 999);
    EXPECT_EQ(again.getString("PlayerRank"), "Ace");
    EXPECT_EQ(again.getFloat("volume"), -7.5f);
}

INSTANTIATE_TEST_SUITE_P(PrefsRecovery, FailedFlush,
                         ::testing::Values(WriteStep::Open, WriteStep::Write, WriteStep::SyncFile, WriteStep::Close,
                                           WriteStep::Rename, WriteStep::SyncFolder),
                         [](const auto& info) { return stepLabel(info.param); });

TEST_F(PrefsRecovery, AFailedFlushIsReportedAgainOnlyAfterASuccess) {
    PreferenceStore store(dir());
    FailingDisk disk(WriteStep::Write, EIO, file());
    disk.install();
    LogCapture log;
    store.setInt("a", 1);
    EXPECT_FALSE(store.flush());
    disk.failing = false;
    EXPECT_TRUE(store.flush());
    disk.failing = true;
    store.setInt("a", 2);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.errorCount(), 2);
}

// The last flush at quit fails: the old file stays whole, and the loss is said, not swallowed
// (the app then ends with its own status; see the command-line tests).
TEST_F(PrefsRecovery, QuittingWithAFailingDiskKeepsTheOldFileAndSaysSo) {
    saveProgress(dir());
    const std::string before = readFile(file());
    FailingDisk disk(WriteStep::Write, ENOSPC, file());
    LogCapture log;
    {
        PreferenceStore store(dir());
        disk.install();
        store.setInt("coins", 1);
        EXPECT_FALSE(store.writeFailing());
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.dirty()) << "the change is still unsaved at quit";
        EXPECT_TRUE(store.writeFailing());
    }
    EXPECT_EQ(readFile(file()), before);
    const std::string line = onlyError(log);
    EXPECT_NE(line.find(file().string()), std::string::npos) << line;
    EXPECT_NE(line.find(std::strerror(ENOSPC)), std::string::npos) << line;
}

TEST_F(PrefsRecovery, AFailingBackupOnlyWarns) {
    PreferenceStore store(dir());
    FailingDisk disk(WriteStep::Write, ENOSPC, backup());
    disk.install();
    LogCapture log;
    store.setInt("coins", 3);
    EXPECT_TRUE(store.flush());
    store.setInt("coins", 4);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_EQ(log.lines(LogLevel::Warning).size(), 1u);
    AtomicFile::setFaultHook({});
    EXPECT_EQ(PreferenceStore(dir()).getInt("coins"), 4);
}

TEST_F(PrefsRecovery, AFolderThatCannotBeCreatedLeavesPlayInMemory) {
    writeFile(dir() / "blocker", "a file, not a folder");
    LogCapture log;
    PreferenceStore store(dir() / "blocker" / "data");
    store.setInt("coins", 5);
    EXPECT_FALSE(store.flush());
    store.tick(0.0);
    store.tick(5.0);
    EXPECT_EQ(store.getInt("coins"), 5);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(PrefsRecovery, AReadOnlyFolderForAnOrdinaryUser) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through folder permissions";
    saveProgress(dir());
    const std::string before = readFile(file());
    PreferenceStore store(dir());
    fs::permissions(dir(), fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    store.setInt("coins", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(readFile(file()), before);
    fs::permissions(dir(), fs::perms::owner_all);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(PreferenceStore(dir()).getInt("coins"), 1);
}

// A small tmpfs of our own, for real read-only and full-disk errors; skipped without mount rights.
class PrefsOnTmpfs : public prefstest::PrefsFolderTest {
protected:
    void SetUp() override {
        PrefsFolderTest::SetUp();
        mnt_ = dir() / "mnt";
        fs::create_directory(mnt_);
        if (::mount("tmpfs", mnt_.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted_ = true;
    }
    void TearDown() override {
        if (mounted_) ::umount2(mnt_.c_str(), MNT_DETACH);
        PrefsFolderTest::TearDown();
    }
    bool remount(unsigned long flags) {
        return ::mount("tmpfs", mnt_.c_str(), "tmpfs", MS_REMOUNT | flags, "size=64k") == 0;
    }
    const fs::path& mnt() const { return mnt_; }

private:
    fs::path mnt_;
    bool mounted_ = false;
};

TEST_F(PrefsOnTmpfs, AReadOnlyDiskKeepsPlayInMemoryAndTheFileWhole) {
    saveProgress(mnt());
    const std::string before = readFile(mnt() / "prefs.json");
    PreferenceStore store(mnt());
    ASSERT_TRUE(remount(MS_RDONLY));
    LogCapture log;
    store.setInt("coins", 777);
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    const std::string line = onlyError(log);
    EXPECT_NE(line.find(std::strerror(EROFS)), std::string::npos) << line;
    EXPECT_EQ(readFile(mnt() / "prefs.json"), before);
    EXPECT_EQ(store.getInt("coins"), 777);

    ASSERT_TRUE(remount(0));
    EXPECT_TRUE(store.flush());
    PreferenceStore again(mnt());
    EXPECT_EQ(again.getInt("coins"), 777);
    EXPECT_EQ(again.getString("PlayerName"), "Ada");
}

TEST_F(PrefsOnTmpfs, AFullDiskDamagesNothingAndTheRetryWritesEverything) {
    saveProgress(mnt());
    const std::string before = readFile(mnt() / "prefs.json");
    PreferenceStore store(mnt());
    {
        // fill every free block
        std::FILE* filler = std::fopen((mnt() / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::vector<char> block(4096, 'x');
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {}
        std::fclose(filler);
    }
    LogCapture log;
    store.setString("PlayerRank", std::string(16000, 'r'));
    EXPECT_FALSE(store.flush());
    const std::string line = onlyError(log);
    EXPECT_NE(line.find(std::strerror(ENOSPC)), std::string::npos) << line;
    EXPECT_EQ(readFile(mnt() / "prefs.json"), before);

    fs::remove(mnt() / "filler");
    EXPECT_TRUE(store.flush());
    PreferenceStore again(mnt());
    EXPECT_EQ(again.getString("PlayerRank").size(), 16000u);
    EXPECT_EQ(again.getInt("coins"), 250);
}

TEST_F(PrefsOnTmpfs, ADamagedFileOnAReadOnlyDiskIsLeftUntouched) {
    writeFile(mnt() / "prefs.json", "garbage");
    ASSERT_TRUE(remount(MS_RDONLY));
    LogCapture log;
    {
        PreferenceStore store(mnt());
        store.setInt("coins", 5);
        EXPECT_FALSE(store.flush());
        EXPECT_NE(onlyError(log).find("left untouched"), std::string::npos) << onlyError(log);
    }
    ASSERT_TRUE(remount(0));
    EXPECT_EQ(readFile(mnt() / "prefs.json"), "garbage");
}

}  // namespace
