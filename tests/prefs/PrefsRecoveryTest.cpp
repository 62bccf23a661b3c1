// Damaged files and failing disks: the store must never lose what was last saved.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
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
    // The store closes when this helper returns, leaving both prefs.json and its backup with these
    // four values; the cases below damage one or both. ASSERT_TRUE needs a void function and on
    // failure leaves just this helper, not the calling test.
    PreferenceStore store(folder);
    store.setInt("coins", 250);
    store.setInt("levelCleared", 7);
    store.setFloat("volume", -7.5f);
    store.setString("PlayerName", "Ada");
    ASSERT_TRUE(store.flush());
}

void expectProgress(const PreferenceStore& store) {
    // The size is checked first so that an extra key is noticed too. -7.5 has an exact binary
    // form, so comparing the float with == is sound.
    EXPECT_EQ(store.size(), 4u);
    EXPECT_EQ(store.getInt("coins"), 250);
    EXPECT_EQ(store.getInt("levelCleared"), 7);
    EXPECT_EQ(store.getFloat("volume"), -7.5f);
    EXPECT_EQ(store.getString("PlayerName"), "Ada");
}

bool parsesAsProgress(const fs::path& file) {
    // Reads the bytes directly instead of opening a store, because opening one may repair the file
    // and hide what was really on the disk.
    const auto parsed = engine::PrefsFormat::read(readFile(file));
    return parsed.ok && parsed.values.size() == 4 && std::get<std::int32_t>(parsed.values.at("coins")) == 250;
}

// Returns the line when there is exactly one error. Otherwise it returns a text such as "<2 error
// lines>", so the caller's search fails and prints the count as its explanation.
std::string onlyError(const LogCapture& log) {
    const auto errors = log.lines(LogLevel::Error);
    return errors.size() == 1 ? errors[0] : "<" + std::to_string(errors.size()) + " error lines>";
}

struct DamageCase {
    const char* name;
    std::string bytes;  // "<half>" stands for the real file cut in half
    const char* reason;
};

// The folder fixture is already a test class, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DamagedFile : public prefstest::PrefsFolderTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFile, IsKeptAsideAndPlayGoesOnFromTheLastSave) {
    saveProgress(dir());
    const std::string good = readFile(file());
    // The half is cut from the file just saved, so the case follows the writer's layout instead of
    // a copy kept here.
    const std::string damage = GetParam().bytes == "<half>" ? good.substr(0, good.size() / 2) : GetParam().bytes;

    // The second round damages the file the first round repaired. It passes only if the first
    // recovery left a usable backup, and if the new aside copy takes number 2 instead of replacing
    // number 1.
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        writeFile(file(), damage);
        // The capture has to exist before the store, because loading and its error lines happen in
        // the constructor.
        LogCapture log;
        PreferenceStore store(dir());
        expectProgress(store);

        // A single line must tell the player everything: which file, what is wrong, where the
        // damaged bytes went and that the backup was used.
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
        // Checked while the store is still open, so the repair must have been written during
        // loading, not on closing.
        EXPECT_TRUE(parsesAsProgress(file()));
        EXPECT_TRUE(parsesAsProgress(backup()));
    }
}

// The garbage case passes its length, 13, because its first byte is zero; without it the string
// would end there and merely repeat the empty case. futureVersion holds coins 9, which must not
// leak into play: the expected value is still the backup's 250.
INSTANTIATE_TEST_SUITE_P(
    PrefsRecovery, DamagedFile,
    ::testing::Values(DamageCase{"empty", "", "empty"},
                      DamageCase{"blank", " \n\t", "empty"},
                      DamageCase{"truncated", "<half>", "not valid JSON"},
                      DamageCase{"garbage", std::string("\x00\x13\xff garbage {", 13), "not valid JSON"},
                      DamageCase{"notAnObject", "[1,2,3]", "not a preference file"},
                      DamageCase{"noValues", R"({"format":1})", "no \"values\""},
                      DamageCase{"futureVersion", R"({"format":2,"values":{"coins":{"int":9}}})", "newer version"}),
    [](const auto& info) { return std::string(info.param.name); });

// The saved progress with coins damaged in the way given and levelCleared changed by hand.
std::string fileWithCoins(const std::string& coinsEntry) {
    // The entry is pasted as raw JSON text, so a case can give any type or shape. levelCleared is
    // 9 here and 7 in saveProgress, which shows which copy a value came from.
    return R"({"format":1,"values":{"coins":)" + coinsEntry +
           R"(,"levelCleared":{"int":9},"volume":{"float":-7.5},"PlayerName":{"string":"Ada"}}})";
}

// The types the game expects of its keys. With them the store can refuse an entry that is sound in
// itself: {"float":250.0} reads well as a float and is wrong just because coins is an int.
const PreferenceStore::KeyTypes kGameTypes = {{"coins", PreferenceStore::ValueType::Int},
                                              {"levelCleared", PreferenceStore::ValueType::Int},
                                              {"volume", PreferenceStore::ValueType::Float},
                                              {"PlayerName", PreferenceStore::ValueType::String}};

// Unlike in DamageCase, the reason here is compared as part of a full line, so it must be the
// exact wording to the last bracket.
struct ValueCase {
    const char* name;
    std::string coinsEntry;
    const char* reason;
};

class DamagedValue : public prefstest::PrefsFolderTest, public ::testing::WithParamInterface<ValueCase> {};

// One bad value costs that value only: it comes from the backup, every other value of the
// file stays, and the file is kept aside as it was.
TEST_P(DamagedValue, IsTakenFromTheBackupAndTheRestOfTheFileIsKept) {
    // Saving first gives the backup coins 250 and levelCleared 7; overwriting prefs.json
    // afterwards leaves that backup as it was.
    saveProgress(dir());
    const std::string damaged = fileWithCoins(GetParam().coinsEntry);
    writeFile(file(), damaged);
    LogCapture log;
    {
        PreferenceStore store(dir(), kGameTypes);
        EXPECT_EQ(store.size(), 4u);
        EXPECT_EQ(store.getInt("coins"), 250);     // the backup's
        EXPECT_EQ(store.getInt("levelCleared"), 9);  // the file's own (the backup has 7)
        EXPECT_EQ(store.getFloat("volume"), -7.5f);
        EXPECT_EQ(store.getString("PlayerName"), "Ada");
        EXPECT_FALSE(store.dirty());  // written back at once
    }
    // One line is about the file and one about the value. The file has four entries and one is
    // bad, hence "its other 3 values".
    const auto errors = log.lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Preference file " + file().string() + " has 1 unusable value; kept it as " +
                             aside(1).string() + "; keeping its other 3 values");
    EXPECT_EQ(errors[1], "Preference \"coins\" in " + file().string() + " " + GetParam().reason +
                             "; using the backup's value");

    EXPECT_EQ(readFile(aside(1)), damaged);
    // both copies now hold the mended values; the backup never got the damaged bytes
    for (const fs::path& copy : {file(), backup()}) {
        const auto parsed = engine::PrefsFormat::read(readFile(copy));
        // An empty dropped list proves that the bad entry was not carried into either copy.
        ASSERT_TRUE(parsed.ok && parsed.dropped.empty()) << copy;
        EXPECT_EQ(parsed.values.at("coins"), PreferenceStore::Value(250)) << copy;
        EXPECT_EQ(parsed.values.at("levelCleared"), PreferenceStore::Value(9)) << copy;
    }
}

// The tooLong case is a string where an int is expected and is still reported by its length, so
// the limits of the format are applied before the game's types.
INSTANTIATE_TEST_SUITE_P(
    PrefsRecovery, DamagedValue,
    ::testing::Values(ValueCase{"outOfRange", R"({"int":99999999999})", "is out of range (99999999999)"},
                      ValueCase{"justOutOfRange", R"({"int":2147483648})", "is out of range (2147483648)"},
                      ValueCase{"text", R"({"int":"lots"})", "has the wrong type (a string, not an int)"},
                      ValueCase{"fraction", R"({"int":1.5})", "has the wrong type (a number with a fraction, not an int)"},
                      ValueCase{"untyped", "100", "is malformed (a bare value without its type)"},
                      ValueCase{"floatForTheGamesInt", R"({"float":250.0})", "has the wrong type (a float, not an int)"},
                      ValueCase{"stringForTheGamesInt", R"({"string":"250"})", "has the wrong type (a string, not an int)"},
                      ValueCase{"tooLong", R"({"string":")" + std::string(PreferenceStore::kMaxStringBytes + 1, '9') + R"("})",
                                "is too long (65537 bytes, at most 65536)"}),
    [](const auto& info) { return std::string(info.param.name); });

using PrefsRecovery = prefstest::PrefsFolderTest;

TEST_F(PrefsRecovery, ABadValueWithNoBackupFallsToItsDefaultAndTheRestIsKept) {
    // a file copied in by hand: there is no backup to take the value from
    writeFile(file(), fileWithCoins(R"({"int":99999999999})"));
    // Without a backup the value is simply absent: hasKey is false and the default comes from the
    // caller's argument, so another caller may use another default.
    LogCapture log;
    PreferenceStore store(dir(), kGameTypes);
    EXPECT_FALSE(store.hasKey("coins"));
    EXPECT_EQ(store.getInt("coins", 100), 100);
    EXPECT_EQ(store.getInt("levelCleared"), 9);
    EXPECT_EQ(store.getString("PlayerName"), "Ada");
    const auto errors = log.lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("; keeping its other 3 values"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "Preference \"coins\" in " + file().string() + " is out of range (99999999999); using the default");
    EXPECT_TRUE(fs::exists(aside(1)));
    // The three good values were written to the backup during loading, so the next damage has
    // something to fall back on.
    EXPECT_EQ(engine::PrefsFormat::read(readFile(backup())).values.size(), 3u);
}

TEST_F(PrefsRecovery, ABadValueAlsoBadInTheBackupFallsToItsDefault) {
    saveProgress(dir());
    // Both copies have coins broken, each in its own way, so the second line below shows whose
    // fault is reported: "out of range" is the file's, not the backup's wrong type.
    writeFile(backup(), fileWithCoins(R"({"int":"x"})"));
    writeFile(file(), fileWithCoins(R"({"int":1e400})"));
    LogCapture log;
    PreferenceStore store(dir(), kGameTypes);
    EXPECT_FALSE(store.hasKey("coins"));
    EXPECT_EQ(store.getInt("levelCleared"), 9);
    const auto errors = log.lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("the backup " + backup().string() + " has 1 unusable value too; kept it as " +
                             dir().string() + "/prefs.json.bak.corrupt-1"),
              std::string::npos)
        << errors[0];
    // No number in brackets here, unlike 99999999999 above: 1e400 overflows a double, so there is
    // no value to print.
    EXPECT_EQ(errors[1], "Preference \"coins\" in " + file().string() + " is out of range; using the default");
}

TEST_F(PrefsRecovery, AMissingFileComesBackFromABackupWithABadValue) {
    saveProgress(dir());
    fs::remove(file());
    // -2147483649 is one below the smallest 32-bit int. The values now come from the backup, so
    // the line about coins must name the backup's path and not that of the absent file.
    writeFile(backup(), fileWithCoins(R"({"int":-2147483649})"));
    LogCapture log;
    PreferenceStore store(dir(), kGameTypes);
    EXPECT_FALSE(store.hasKey("coins"));
    EXPECT_EQ(store.getInt("levelCleared"), 9);
    const auto errors = log.lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("is missing"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1],
              "Preference \"coins\" in " + backup().string() + " is out of range (-2147483649); using the default");
    // The file is created again from the three values that could be read, so a later start finds
    // nothing to report.
    const auto written = engine::PrefsFormat::read(readFile(file()));
    EXPECT_TRUE(written.ok && written.dropped.empty());
    EXPECT_EQ(written.values.size(), 3u);
}

TEST_F(PrefsRecovery, VeryManyBadValuesGetAFewLinesAndOneForTheRest) {
    std::string values = R"("keep":{"int":1})";
    // No key types are given to the store in this test, so these entries are bad by the format's
    // own rules.
    for (int i = 0; i < 30; ++i) values += ",\"bad" + std::to_string(i) + "\":{\"int\":\"x\"}";
    writeFile(file(), R"({"format":1,"values":{)" + values + "}}");
    LogCapture log;
    PreferenceStore store(dir());
    EXPECT_EQ(store.size(), 1u);
    const auto errors = log.lines(LogLevel::Error);
    // One line for the file, 20 for single values and one for the remainder: 30 bad entries less
    // 20 leaves the 10 that the last line counts. The cap keeps a badly damaged file from flooding
    // the log.
    ASSERT_EQ(errors.size(), 1u + 20u + 1u);
    EXPECT_EQ(errors.back(), "... and 10 more unusable values in " + file().string() +
                                 ", each left to its default or the backup");
}

// Builds something other than a plain file of prefs.json at the given path.
struct OddFile {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; one
    // with a capture would not convert.
    void (*make)(const fs::path& at);
    const char* reason;
};

class NotAPlainFile : public prefstest::PrefsFolderTest, public ::testing::WithParamInterface<OddFile> {};

// Never read, never waited on: set aside with one line, and play goes on from the backup.
TEST_P(NotAPlainFile, IsSetAsideAndPlayGoesOnFromTheBackup) {
    saveProgress(dir());
    // The path must be free before make runs, since creating a link, a FIFO or a folder fails
    // where a file exists.
    fs::remove(file());
    GetParam().make(file());
    // symlink_status looks at the link itself, where status would follow it. It is taken before
    // the store opens, as the store moves the object away.
    const auto kind = fs::symlink_status(file()).type();
    LogCapture log;
    PreferenceStore store(dir());
    expectProgress(store);
    const std::string line = onlyError(log);
    // The full text is compared, so a change in the wording of the store's message has to be made
    // here too.
    EXPECT_EQ(line, "Preference file " + file().string() + " is unusable: " + GetParam().reason + "; kept it as " +
                        aside(1).string() + "; continuing from the backup " + backup().string());
    EXPECT_EQ(fs::symlink_status(aside(1)).type(), kind);  // moved as it was, a link stays a link
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file())));
    EXPECT_TRUE(parsesAsProgress(file()));
}

// Each case would trap a plain read in its own way: /dev/zero never ends, and opening a FIFO for
// reading waits for a writer. The limit of 67108864 bytes is 64 MiB, and tooLarge is one byte
// more. A dangling link gives "No such file or directory", yet it is not treated as an absent
// file, because the link itself is there and has to be moved aside.
INSTANTIATE_TEST_SUITE_P(
    PrefsRecovery, NotAPlainFile,
    ::testing::Values(
        OddFile{"linkToDevZero", [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
                "it is not a regular file (a character device)"},
        OddFile{"fifo", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
                "it is not a regular file (a FIFO)"},
        OddFile{"folder",
                [](const fs::path& at) {
                    // A file inside makes the folder non-empty, so it has to be moved as a whole
                    // and could not be replaced by a simple rmdir.
                    fs::create_directory(at);
                    writeFile(at / "x", "inside");
                },
                "it is not a regular file (a folder)"},
        OddFile{"tooLarge",
                [](const fs::path& at) {
                    // resize_file extends the file with zero bytes, which spares the test from
                    // writing 64 MiB itself.
                    writeFile(at, "{");
                    fs::resize_file(at, PreferenceStore::kMaxFileBytes + 1);
                },
                "it is larger than the 67108864 bytes a preference file may hold"},
        OddFile{"danglingLink", [](const fs::path& at) { fs::create_symlink(at.string() + ".gone", at); },
                "it cannot be read (No such file or directory)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsRecovery, AFifoInPlaceOfTheBackupDoesNotHoldUpAGoodLoad) {
    saveProgress(dir());
    fs::remove(backup());
    ASSERT_EQ(::mkfifo(backup().c_str(), 0600), 0);
    // A store that opened the backup in the ordinary way would hang here, as nobody writes to the
    // FIFO. No error is expected since the main file is good and nothing was lost.
    LogCapture log;
    PreferenceStore store(dir());
    expectProgress(store);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_TRUE(parsesAsProgress(backup()));  // replaced by a copy of the good file
}

// The limit itself is allowed; a byte more is refused, and nothing of it is kept.
TEST_F(PrefsRecovery, TheSizeLimitIsInclusive) {
    writeFile(file(), "0123456789");
    std::string out, reason;
    // Ten bytes pass a limit of 10 and fail one of 9. The same out string is reused, so the check
    // that it is empty shows that the earlier content is cleared on refusal.
    EXPECT_TRUE(AtomicFile::readAll(file(), out, reason, 10)) << reason;
    EXPECT_EQ(out, "0123456789");
    EXPECT_FALSE(AtomicFile::readAll(file(), out, reason, 9));
    EXPECT_EQ(reason, "it is larger than the 9 bytes a preference file may hold");
    EXPECT_TRUE(out.empty());
    // a file that tells no size up front (as those of /proc) still stops at the limit
    if (fs::exists("/proc/self/status")) {
        // Such a file reports size 0, so a check made before reading would let it through; the
        // bytes have to be counted as they arrive.
        EXPECT_FALSE(AtomicFile::readAll("/proc/self/status", out, reason, 9));
        EXPECT_EQ(reason, "it is larger than the 9 bytes a preference file may hold");
    }
}


TEST_F(PrefsRecovery, ADamagedFileNeverOverwritesTheBackup) {
    saveProgress(dir());
    // Kept as raw bytes, because the check below wants the backup unchanged to the byte and not
    // merely equal in its values.
    const std::string goodBackup = readFile(backup());
    ASSERT_TRUE(parsesAsProgress(backup()));
    writeFile(file(), "{\"format\":1,\"values\":{\"coins\":{\"int\":");
    {
        LogCapture log;
        PreferenceStore store(dir());
        EXPECT_EQ(readFile(backup()), goodBackup);
        // There is no flush here on purpose: the store saves the change when it closes at the end
        // of this block.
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
    // An empty backup counts as damaged, not as absent, so it too is kept aside under its own
    // name.
    writeFile(backup(), "");
    LogCapture log;
    PreferenceStore store(dir());
    EXPECT_EQ(store.size(), 0u);
    EXPECT_EQ(store.getInt("coins", 100), 100);
    // Two damaged files still make a single error line, which must say that play starts from
    // defaults.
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
    // Nothing was lost, so this is a warning. With a bad value in the backup the same situation is
    // an error, as AMissingFileComesBackFromABackupWithABadValue shows.
    EXPECT_EQ(log.lines(LogLevel::Warning).size(), 1u);
    EXPECT_TRUE(parsesAsProgress(file()));
}

TEST_F(PrefsRecovery, ATemporaryFileLeftByACrashIsIgnored) {
    saveProgress(dir());
    // The half-written text imitates a crash before the rename. The real file is still whole at
    // that moment, so the leftover is deleted unread rather than recovered from.
    writeFile(dir() / "prefs.json.tmp", "{\"format\":1,\"values\":{\"coins\":{\"int\":");
    LogCapture log;
    PreferenceStore store(dir());
    expectProgress(store);
    EXPECT_EQ(log.errorCount(), 0);
    EXPECT_FALSE(fs::exists(dir() / "prefs.json.tmp"));
}

// Fails one step of every write to prefs.json with the given error and counts the attempts.
struct FailingDisk {
    // Constructing it changes nothing yet. A test calls install() once its store has loaded, so
    // loading meets a working disk.
    FailingDisk(WriteStep s, int e, fs::path t) : step(s), error(e), target(std::move(t)) {}
    // The hook holds a pointer to this object and must go with it. Order of declaration matters: a
    // disk declared after the store is destroyed first, so the closing store can write again;
    // declared before, it still fails that last write.
    ~FailingDisk() { AtomicFile::setFaultHook({}); }
    // A copy's destructor would clear the hook while the original was still in use.
    FailingDisk(const FailingDisk&) = delete;
    FailingDisk& operator=(const FailingDisk&) = delete;

    WriteStep step;
    int error;
    fs::path target;
    // Counts whole writes, not steps, by counting how often Open is reached.
    int attempts = 0;
    // Switching this to false repairs the disk without removing the hook, so attempts goes on
    // counting.
    bool failing = true;

    void install() {
        // Zero means no fault; anything else is the errno the step should fail with. Other paths
        // get zero, so a fault on prefs.json leaves the backup alone and the reverse. Open is
        // counted before the fault is decided, so an attempt that fails at Open is counted too.
        AtomicFile::setFaultHook([this](WriteStep s, const fs::path& t) {
            if (t != target) return 0;
            if (s == WriteStep::Open) ++attempts;
            return failing && s == step ? error : 0;
        });
    }
};

// Gives the test names alone; the log uses engine::writeStepName. The array is indexed by the
// enum's value, so it must keep the order of WriteStep.
std::string stepLabel(WriteStep step) {
    static const char* const names[] = {"Open", "Write", "SyncFile", "Close", "Rename", "SyncFolder"};
    return names[static_cast<int>(step)];
}

class FailedFlush : public prefstest::PrefsFolderTest, public ::testing::WithParamInterface<WriteStep> {};

TEST_P(FailedFlush, IsReportedOnceDamagesNothingAndIsRetriedInFull) {
    saveProgress(dir());
    const std::string before = readFile(file());
    // Opened before the hook is installed, so the failure below belongs to saving and not to
    // loading.
    PreferenceStore store(dir());
    FailingDisk disk(GetParam(), ENOSPC, file());
    disk.install();

    LogCapture log;
    // Gives the store a starting time of 0, from which the wait before a retry is measured. The
    // argument is the current time in seconds, not the time since the last call.
    store.tick(0.0);
    store.setInt("coins", 999);
    store.setString("PlayerRank", "Ace");
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.dirty());
    // The line must name the file, the step that failed and the system's own error text, enough to
    // tell a full disk from a failed sync.
    const std::string line = onlyError(log);
    EXPECT_NE(line.find(file().string()), std::string::npos) << line;
    EXPECT_NE(line.find(engine::writeStepName(GetParam())), std::string::npos) << line;
    EXPECT_NE(line.find(std::strerror(ENOSPC)), std::string::npos) << line;
    EXPECT_FALSE(fs::exists(dir() / "prefs.json.tmp"));
    // Syncing the folder comes after the rename, so in that case the new content is already in
    // place. With the five earlier steps the old file must be unchanged to the byte.
    if (GetParam() != WriteStep::SyncFolder) {
        EXPECT_EQ(readFile(file()), before);
    }
    EXPECT_EQ(store.getInt("coins"), 999);  // play goes on in memory

    // retries wait a second, then write the whole file again; still one line
    EXPECT_FALSE(store.flush());
    // The count so far is taken as a base, because an explicit flush() tries at once and does not
    // wait. At 0.5 the second has not passed, so the count stays; at 1.0 it has, and it rises by
    // one.
    const int tries = disk.attempts;
    store.tick(0.5);
    EXPECT_EQ(disk.attempts, tries);
    store.tick(1.0);
    EXPECT_EQ(disk.attempts, tries + 1);
    EXPECT_EQ(log.errorCount(), 1);
    if (GetParam() != WriteStep::SyncFolder) {
        EXPECT_EQ(readFile(file()), before);
    }

    // The retry at 1.0 failed as well, so the next is due at 2.0. It succeeds, clears dirty and
    // leaves one Info line, so the log shows that the trouble ended.
    disk.failing = false;
    store.tick(2.0);
    EXPECT_EQ(disk.attempts, tries + 2);
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(log.lines(LogLevel::Info).size(), 1u);  // "saved ... again"

    // A fresh store then reads the file back. Finding volume, which was not changed, shows that
    // the retry wrote the whole set and not just the two new values.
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
    // The folder is empty and the store is new, so the first flush would create the file.
    FailingDisk disk(WriteStep::Write, EIO, file());
    disk.install();
    LogCapture log;
    store.setInt("a", 1);
    EXPECT_FALSE(store.flush());
    disk.failing = false;
    // The success resets the reporting. Of the three failures in this test the first and second
    // are logged, and the third repeats the second and stays silent, which gives 2.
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
    // Declared outside the block so that it outlives the store: the closing store still meets the
    // failing disk.
    FailingDisk disk(WriteStep::Write, ENOSPC, file());
    LogCapture log;
    {
        PreferenceStore store(dir());
        disk.install();
        store.setInt("coins", 1);
        // A waiting change alone is not a failure; writeFailing turns true after a write has
        // really failed.
        EXPECT_FALSE(store.writeFailing());
        EXPECT_FALSE(store.flush());
        EXPECT_TRUE(store.dirty()) << "the change is still unsaved at quit";
        EXPECT_TRUE(store.writeFailing());
    }
    // Checked after the store has closed, so neither the flush nor the closing may have touched
    // the old file, and together they gave one error line.
    EXPECT_EQ(readFile(file()), before);
    const std::string line = onlyError(log);
    EXPECT_NE(line.find(file().string()), std::string::npos) << line;
    EXPECT_NE(line.find(std::strerror(ENOSPC)), std::string::npos) << line;
}

TEST_F(PrefsRecovery, AFailingBackupOnlyWarns) {
    PreferenceStore store(dir());
    // The fault is aimed at the backup, so the main file is written and flush() reports success.
    // Two flushes give one warning, by the same rule of not repeating a lasting fault.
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
    // A folder cannot be made beneath a plain file, whoever runs the test, so this works for root
    // too, unlike a test based on permissions.
    writeFile(dir() / "blocker", "a file, not a folder");
    LogCapture log;
    PreferenceStore store(dir() / "blocker" / "data");
    store.setInt("coins", 5);
    EXPECT_FALSE(store.flush());
    store.tick(0.0);
    // Five seconds is well past the wait of one second, so a retry is due in between. It must fail
    // quietly: creating the folder, the flush and the retry share one error.
    store.tick(5.0);
    EXPECT_EQ(store.getInt("coins"), 5);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST_F(PrefsRecovery, AReadOnlyFolderForAnOrdinaryUser) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes through folder permissions";
    saveProgress(dir());
    const std::string before = readFile(file());
    PreferenceStore store(dir());
    // Reading and entering stay allowed but creating a file does not. This blocks a save even
    // though prefs.json itself is writable, because a save first creates prefs.json.tmp beside it.
    fs::permissions(dir(), fs::perms::owner_read | fs::perms::owner_exec);
    LogCapture log;
    store.setInt("coins", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(readFile(file()), before);
    // With the permission back the same store saves its pending change; it does not have to be
    // opened again.
    fs::permissions(dir(), fs::perms::owner_all);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(PreferenceStore(dir()).getInt("coins"), 1);
}

// A small tmpfs of our own, for real read-only and full-disk errors; skipped without mount rights.
class PrefsOnTmpfs : public prefstest::PrefsFolderTest {
protected:
    void SetUp() override {
        // The base class goes first, since the mount point is created inside the folder it
        // provides.
        PrefsFolderTest::SetUp();
        mnt_ = dir() / "mnt";
        fs::create_directory(mnt_);
        // The size of 64k is small enough to fill in a moment. GTEST_SKIP in SetUp keeps the test
        // body from running, but TearDown still runs, which is why mounted_ is set after the mount
        // has succeeded.
        if (::mount("tmpfs", mnt_.c_str(), "tmpfs", 0, "size=64k") != 0)
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        mounted_ = true;
    }
    void TearDown() override {
        // The mount is taken off before the base class finishes with the folder around it.
        // MNT_DETACH works even if a file on it is still open, where a plain unmount would fail as
        // busy.
        if (mounted_) ::umount2(mnt_.c_str(), MNT_DETACH);
        PrefsFolderTest::TearDown();
    }
    // Changes the flags of the existing mount and keeps its files. Passing MS_RDONLY makes it
    // read-only and passing 0 makes it writable again.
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
    // The store has to open while the disk is writable, so that the change to read-only strikes in
    // the middle of play.
    PreferenceStore store(mnt());
    ASSERT_TRUE(remount(MS_RDONLY));
    LogCapture log;
    store.setInt("coins", 777);
    // The error comes from the kernel here and not from the fault hook. Two failed flushes must
    // still leave one line.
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
        // A short count from fwrite means that the disk is full, which is the intended end of the
        // loop and not a fault of the test.
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {}
        std::fclose(filler);
    }
    LogCapture log;
    // 16000 bytes need several blocks, so the new file cannot squeeze into a leftover corner of
    // the full disk.
    store.setString("PlayerRank", std::string(16000, 'r'));
    EXPECT_FALSE(store.flush());
    const std::string line = onlyError(log);
    EXPECT_NE(line.find(std::strerror(ENOSPC)), std::string::npos) << line;
    EXPECT_EQ(readFile(mnt() / "prefs.json"), before);

    // Freeing the space is enough: the store kept its change in memory, so the next flush writes
    // the new string together with the old values.
    fs::remove(mnt() / "filler");
    EXPECT_TRUE(store.flush());
    PreferenceStore again(mnt());
    EXPECT_EQ(again.getString("PlayerRank").size(), 16000u);
    EXPECT_EQ(again.getInt("coins"), 250);
}

TEST_F(PrefsOnTmpfs, ADamagedFileOnAReadOnlyDiskIsLeftUntouched) {
    writeFile(mnt() / "prefs.json", "garbage");
    // The damaged file cannot be moved aside on a read-only disk. The store must then leave it
    // where it is and not write over it, as no other copy of those bytes exists.
    ASSERT_TRUE(remount(MS_RDONLY));
    LogCapture log;
    {
        PreferenceStore store(mnt());
        store.setInt("coins", 5);
        EXPECT_FALSE(store.flush());
        // Looked at after the flush, so the line from loading must be the only error; the failed
        // save adds none.
        EXPECT_NE(onlyError(log).find("left untouched"), std::string::npos) << onlyError(log);
    }
    // The store is closed before the disk becomes writable again. If it were still open, its
    // closing save could reach the file and the comparison would no longer show what happened on
    // the read-only disk.
    ASSERT_TRUE(remount(0));
    EXPECT_EQ(readFile(mnt() / "prefs.json"), "garbage");
}

}  // namespace
