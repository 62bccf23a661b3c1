/*
 * Plays a replay file through the ordinary app loop and reports whether it matched. The file is
 * loaded first, then the options are rewritten from the recording, and hooks tie a player, a
 * recorder and a watching run into runApp. The three objects are created in the setup hook and
 * destroyed in afterRun, so results reach the code below through captured locals. A run counts as
 * matched when it reaches the recorded end with the same hashes and the same summary line. The
 * verdict goes to the output stream and into the exit code.
 */
#include "app/ReplayRun.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>

#include "app/App.h"
#include "app/AutoplayRun.h"
#include "app/BuildInfo.h"
#include "app/FrameLoop.h"
#include "app/ReplayFile.h"
#include "app/ReplayPlayer.h"
#include "app/ReplayRecorder.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "scenes/GameScenes.h"
#include "scenes/shared/GameAssets.h"

namespace nebula {

namespace {

namespace fs = std::filesystem;

// A folder of our own under the system's temporary folder, gone again at the end.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        if (ec) return;
        // mkdtemp writes the chosen name over the X's, so it needs a string it can change. On
        // failure path_ stays empty, which is how the caller notices.
        std::string name = (base / "nebula-replay-XXXXXX").string();
        if (::mkdtemp(name.data())) path_ = name;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The frames the replay plays: the recording's, or fewer when --frames or --seconds says so.
long long framesToPlay(const Options& options, long long recorded) {
    // The limits only shorten: for 8874 recorded frames, --frames 600 plays 600 and --frames 9000
    // still plays 8874. A tiny --seconds is raised to one frame.
    long long frames = recorded;
    if (options.frames) frames = std::min(frames, *options.frames);
    if (options.seconds) frames = std::min(frames, std::max(1LL, std::llround(*options.seconds / FrameLoop::kFrame)));
    return frames;
}

}  // namespace

int runReplay(const Options& options, std::ostream& out) {
    engine::setLogVerbose(options.verbose);
    std::string error;
    const std::optional<Replay> replay = ReplayFile::load(options.replay, &error);
    if (!replay) {
        engine::logError("Replay not played: " + error);
        return exitcode::kUsage;
    }
    if (replay->build != buildId() || replay->game != gameVersion())
        engine::logWarning("Replay " + options.replay + " was recorded by nebula " + replay->game + " build " +
                           replay->build + "; this is nebula " + gameVersion() + " build " + buildId() +
                           ", so it may play differently. It plays on.");
    // Declared ahead of the app run, so the folder outlives all that writes into it and is removed
    // on every return below.
    const ScratchFolder scratch;
    if (scratch.path().empty()) {
        engine::logError("Replay not played: no scratch data folder could be made in the temporary folder.");
        return exitcode::kOutputFailed;
    }

    // What shaped the recorded run comes from the recording, and the command line's own choices
    // for it are cleared. The data folder is the scratch one, so playing a replay leaves the
    // player's saved progress as it is.
    Options opts = options;
    opts.dataDir = scratch.path().string();
    opts.seed = replay->start.seed;
    opts.ads = replay->start.setup.ads;
    opts.callerId = replay->start.setup.callerId;
    opts.autoplay = false;
    opts.level.reset();
    opts.power.reset();
    opts.now.reset();
    opts.record.clear();
    opts.replay.clear();
    opts.frames = framesToPlay(options, replay->frames);
    opts.seconds.reset();

    std::unique_ptr<ReplayRecorder> recorder;
    std::unique_ptr<AutoplayRun> run;
    std::unique_ptr<ReplayPlayer> player;
    bool startFailed = false;
    RunSummary summary;
    std::uint64_t finalHash = 0;
    long long played = 0;
    std::optional<long long> divergedAt;
    bool reachedEnd = false;

    AppHooks hooks;
    hooks.replaying = true;  // the window's own input and focus changes play no part
    hooks.setup = [&](engine::Runtime& runtime, const Options&) {
        GameAssets::of(runtime);
        registerGameScenes(runtime);
        // As in the recorded run: the recorder watches (and serves the result screen's save,
        // into the scratch folder), and the run with the summary line gives the drone its power.
        ReplayRecorder::Settings rs;
        rs.setup = replay->start.setup;
        rs.autoplay = replay->autoplay;
        // The recorder and the watching run are made before player->start(), because that call
        // loads the level and the recorder has to hear the load to capture its start.
        recorder = std::make_unique<ReplayRecorder>(runtime, rs);
        AutoplayRun::Settings ws;
        ws.autoplay = false;
        ws.power = replay->start.setup.power;
        // The bot's cap counts from the program's start: only a run recorded from there has it.
        ws.capSeconds = replay->autoplay && replay->start.clock.frameCount == 0 ? FrameLoop::kAutoplayCapSeconds : 1e12;
        run = std::make_unique<AutoplayRun>(runtime, ws);
        player = std::make_unique<ReplayPlayer>(runtime, *replay);
        if (!player->start()) {
            // Setup cannot return a failure, so the flag carries it past runApp while the quit
            // request ends the loop.
            startFailed = true;
            runtime.requestQuit();
        }
    };
    hooks.beforeStep = [&](engine::Runtime&) {
        // The player goes first, so this frame's recorded input is fed before the other two do
        // their work for the step.
        player->beforeStep();
        run->beforeStep();
        recorder->beforeStep();
    };
    hooks.afterStep = [&](engine::Runtime&) {
        // The state is checked against the recording before the recorder writes any save asked for
        // in this frame.
        player->afterStep();
        recorder->afterStep();
    };
    hooks.afterRun = [&](engine::Runtime&) {
        // finish() comes first, as it sets the final hash and reachedEnd. The results are then
        // copied out and the objects destroyed here, while the runtime their destructors use is
        // still alive.
        player->finish();
        summary = run->summary();
        finalHash = player->finalHash();
        played = player->frame();
        divergedAt = player->divergedAt();
        reachedEnd = player->reachedEnd();
        player.reset();
        recorder.reset();
        run.reset();
    };
    RunReport report;
    const int code = runApp(opts, hooks, &report);
    // Comes before any output: with no level started there is no run to sum up, whatever code
    // runApp gave.
    if (startFailed) return exitcode::kUsage;

    const std::string line = summaryLine(summary);
    // The line is compared only for a full run without an earlier difference: a shortened run
    // would naturally sum up differently, and an earlier divergence names a more exact second.
    if (reachedEnd && !divergedAt && line != replay->summary) {
        divergedAt = (replay->frames + Replay::kHashEvery - 1) / Replay::kHashEvery;
        engine::logError("Replay diverges: its summary line is \"" + line + "\", the recording's \"" + replay->summary +
                         "\"");
    }
    out << line << "\n";
    // A divergence outranks the rest, even in a run cut short. "stopped" means no difference was
    // found up to the point where play ended.
    out << "replay=" << (divergedAt ? "diverged" : reachedEnd ? "matched" : "stopped");
    if (divergedAt) out << " at=" << *divergedAt;
    out << " hash=" << ReplayFile::hex(finalHash) << " frames=" << played << std::endl;
    // A divergence raises the exit code to at least kReplayDiverged; a higher code from runApp
    // stands.
    return divergedAt ? std::max(code, exitcode::kReplayDiverged) : code;
}

}  // namespace nebula
