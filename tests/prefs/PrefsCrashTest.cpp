// Kills a saving process at random moments: every flush it finished must survive, whole.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsFormat.h"
#include "tests/prefs/PrefsTestFolder.h"

namespace {

using engine::PreferenceStore;
using Values = engine::PrefsFormat::Values;
namespace fs = std::filesystem;

constexpr int kMaxKeys = 33;

// Version s of the saved data: every value, and which keys exist, follow from s alone, so a
// file that mixes two versions cannot pass for either.
int keyCount(std::int32_t s) { return 10 + s % 23; }

void applyVersion(PreferenceStore& store, std::int32_t s) {
    store.setInt("seq", s);
    for (int i = 0; i < kMaxKeys; ++i) {
        if (i < keyCount(s)) store.setInt("k" + std::to_string(i), s * 31 + i);
        else store.deleteKey("k" + std::to_string(i));
    }
    store.setFloat("f", static_cast<float>(s) * 0.37f);
    store.setString("s", "v" + std::to_string(s) + std::string(static_cast<std::size_t>(s % 50), 'x'));
}

Values expectedVersion(std::int32_t s) {
    PreferenceStore memory;
    applyVersion(memory, s);
    return memory.values();
}

std::int32_t seqOf(const Values& values) {
    const auto it = values.find("seq");
    return it == values.end() ? 0 : std::get<std::int32_t>(it->second);
}

// Reports are int32 records: +s after flush s completed, -s when flush s waits before its rename.
void report(int fd, std::int32_t record) {
    while (::write(fd, &record, sizeof record) < 0 && errno == EINTR) {}
}

// The child: saves version after version until it is killed.
[[noreturn]] void runChild(const fs::path& dir, int fd, bool stopBeforeRename, int stopAfter) {
    engine::setLogSink([](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Error) std::fprintf(stderr, "child: %s\n", e.text.c_str());
    });
    static std::int32_t current = 0;
    static std::int32_t stopAt = -1;
    const fs::path file = dir / "prefs.json";
    engine::AtomicFile::setFaultHook([fd, file](engine::WriteStep step, const fs::path& target) {
        if (step == engine::WriteStep::Rename && target == file && current == stopAt) {
            report(fd, -current);
            for (;;) ::pause();  // the temporary file is complete; wait here for the kill
        }
        return 0;
    });
    PreferenceStore store(dir);
    std::int32_t s = store.getInt("seq");
    if (stopBeforeRename) stopAt = s + stopAfter + 1;
    for (int n = 0; n < 1000000; ++n) {
        current = ++s;
        applyVersion(store, s);
        if (store.flush()) report(fd, s);
    }
    ::_exit(0);
}

int killCount() {
    const char* text = std::getenv("NEBULA_CRASH_KILLS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 60;
}

// Reads one record, or false after the timeout or at the end of the pipe.
bool readRecord(int fd, std::int32_t& record, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    return ::read(fd, &record, sizeof record) == static_cast<ssize_t>(sizeof record);
}

using PrefsCrash = prefstest::PrefsFolderTest;

TEST_F(PrefsCrash, EveryFinishedFlushSurvivesAKillAndNoFileIsTorn) {
    const int kills = killCount();
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::int32_t known = 0;  // the version on disk after the previous kill
    int inWindow = 0;

    for (int k = 0; k < kills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k));
        const bool stopBeforeRename = k % 5 == 4;
        const int flushesFirst = static_cast<int>(rng() % 6);
        int fds[2];
        ASSERT_EQ(::pipe2(fds, O_CLOEXEC), 0);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            runChild(dir(), fds[1], stopBeforeRename, flushesFirst);
        }
        ::close(fds[1]);

        // Wait for some finished flushes (or the pause before a rename), then kill at a random moment.
        std::int32_t record = 0, lastDone = 0, waiting = 0;
        bool alive = true;
        for (int seen = 0; alive && !waiting && (stopBeforeRename || seen < flushesFirst);) {
            alive = readRecord(fds[0], record, 10000);
            if (!alive) break;
            if (record > 0) {
                lastDone = record;
                ++seen;
            } else {
                waiting = -record;
            }
        }
        if (!stopBeforeRename) ::usleep(static_cast<useconds_t>(rng() % 2000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        while (readRecord(fds[0], record, 1000)) {
            if (record > 0) lastDone = record;
            else waiting = -record;
        }
        ::close(fds[0]);
        ASSERT_TRUE(alive) << "the child stopped reporting";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";

        engine::LogCapture log;
        PreferenceStore store(dir());
        EXPECT_EQ(log.errorCount(), 0) << (log.entries().empty() ? "" : log.entries().front().text);
        const std::int32_t s = store.getInt("seq");
        const std::int32_t floor = lastDone ? lastDone : known;
        if (stopBeforeRename) {
            ASSERT_EQ(waiting, floor + 1);
            EXPECT_EQ(s, floor) << "a write stopped before its rename must not show";
            ++inWindow;
        } else {
            EXPECT_TRUE(s == floor || s == floor + 1) << "on disk " << s << ", last finished flush " << floor;
        }
        ASSERT_EQ(store.values(), s == 0 ? Values{} : expectedVersion(s)) << "the file mixes versions";

        if (fs::exists(backup())) {
            const auto spare = engine::PrefsFormat::read(prefstest::readFile(backup()));
            ASSERT_TRUE(spare.ok) << spare.reason;
            EXPECT_EQ(spare.values, expectedVersion(seqOf(spare.values)));
        }
        known = s;
    }
    EXPECT_GT(known, 0);
    EXPECT_EQ(inWindow, kills / 5);
}

}  // namespace
