/*
 * Builds replays out of a running log of events and hashes stamped with the runtime's own frame
 * count. Listeners on scene loads, input and rewards fill the log, while afterStep adds the
 * hashes. A replay is cut from it on demand: the entries since a chosen start are copied and their
 * frames shifted to count from that start. With keepAll the log runs on across levels; otherwise
 * it is emptied at each scene load. A save is asked for during a frame, written after that frame's
 * step and answered before the next one.
 */
#include "app/ReplayRecorder.h"

#include "app/BuildInfo.h"
#include "app/ReplayLibrary.h"
#include "app/StateHash.h"
#include "core/SceneIndex.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/services/AdService.h"

namespace nebula {

namespace {

AutoplayRun::Settings watching(const ReplayRecorder::Settings& s) {
    AutoplayRun::Settings w;
    w.autoplay = false;  // it only watches: the summary line of the run
    w.capSeconds = s.summaryCapSeconds;
    return w;
}

}  // namespace

ReplayRecorder::ReplayRecorder(engine::Runtime& runtime, Settings settings)
    : runtime_(runtime), settings_(settings), watcher_(runtime, watching(settings)) {
    // The callbacks set from here on capture `this`, so the destructor has to clear them before
    // the recorder goes.
    runtime_.setSceneLoadListener([this](int index, engine::Runtime::LoadPhase phase) {
        if (phase == engine::Runtime::LoadPhase::Before) {
            levelLoading(index);
        } else {
            levelBuilt(index);
        }
    });
    engine::Input::of(runtime_).setFeedListener(
        [this](const engine::InputEvent& e) { add(ReplayEvent::Kind::Input, runtime_.time().frameCount, &e); });
    // A report lands at the start of a frame, inside it: it belongs before that frame.
    engine::AdService::of(runtime_).setRewardObserver(
        [this] { add(ReplayEvent::Kind::Video, runtime_.time().frameCount - (runtime_.inFrame() ? 1 : 0), nullptr); });
    shelf_ = &ReplayShelf::install(runtime_);
    // The saver only queues the request; the file is written in afterStep, once the frame's state
    // is complete.
    shelf_->setSaver([this](ReplayShelf::Done done) {
        saves_.push_back(std::move(done));
        return true;
    });
}

ReplayRecorder::~ReplayRecorder() {
    runtime_.setSceneLoadListener(nullptr);
    if (auto* input = runtime_.service<engine::Input>()) input->setFeedListener(nullptr);
    if (auto* ads = runtime_.service<engine::AdService>()) ads->setRewardObserver(nullptr);
    // The pointers are compared before shelf_ is used, so a shelf that is no longer the runtime's
    // is left alone.
    if (shelf_ == runtime_.service<ReplayShelf>() && shelf_) shelf_->setSaver(nullptr);
}

void ReplayRecorder::levelLoading(int index) {
    if (index != scenes::kGameplay) {
        // Away from the level its result screen is gone, and with it the run it could save.
        last_.reset();
        if (!settings_.keepAll) {
            events_.clear();
            hashes_.clear();
        }
        return;
    }
    // Captured before the scene is built, since a replay has to begin from what the level is about
    // to read. first_ is set once and stays; last_ moves with each level start.
    last_ = Start{RunStart::capture(runtime_, settings_.setup), runtime_.time().frameCount};
    if (!first_) first_ = last_;
    if (!settings_.keepAll) {
        // Only the run now starting can be saved from here on.
        events_.clear();
        hashes_.clear();
        // A new run gets a fresh chance to be recorded. With keepAll the problem stays, because
        // the whole recording already has a hole in it.
        problem_.clear();
    }
    startHashDue_ = true;
}

void ReplayRecorder::levelBuilt(int index) {
    if (index != scenes::kGameplay || !startHashDue_) return;
    startHashDue_ = false;
    // This is the run's hash 0: the state after the level is built and before any further frame is
    // done.
    hashNow();
}

void ReplayRecorder::add(ReplayEvent::Kind kind, long long at, const engine::InputEvent* input) {
    // With keepAll, events between levels count too, so first_ decides; otherwise events outside a
    // level are dropped. After a problem nothing more is added, as a log with a gap could not be
    // played back.
    if (!(settings_.keepAll ? first_ : last_) || !problem_.empty()) return;
    if (events_.size() >= ReplayFile::kMaxEvents) {
        problem_ =
            "the run has more than " + std::to_string(ReplayFile::kMaxEvents) + " events, more than a replay holds";
        engine::logWarning("Recording stopped: " + problem_ + ".");
        return;
    }
    Stamped s;
    s.at = at;
    s.event.kind = kind;
    if (input) s.event.input = *input;
    events_.push_back(std::move(s));
}

void ReplayRecorder::focusLost() { add(ReplayEvent::Kind::FocusLost, runtime_.time().frameCount, nullptr); }

void ReplayRecorder::hashNow() {
    const long long now = runtime_.time().frameCount;
    // One hash per frame: levelBuilt may have hashed this frame already when afterStep finds it
    // due, and two starts can fall due together.
    if (!hashes_.empty() && hashes_.back().frame == now) return;
    hashes_.push_back({now, StateHash::of(runtime_)});
}

void ReplayRecorder::beforeStep() {
    // The list is emptied before the callbacks run, so each answer is given once and the loop
    // walks a list that no callback can reach.
    auto answers = std::move(answers_);
    answers_.clear();
    for (const auto& [done, saved] : answers)
        if (done) done(saved);
    watcher_.beforeStep();
}

void ReplayRecorder::afterStep() {
    const long long now = runtime_.time().frameCount;
    // Each start has its own rhythm of seconds. With starts at 100 and 730, hashes are due at 160,
    // 220 and so on for the first, but at 730, 790 and so on for the second.
    const auto due = [now](const std::optional<Start>& s) { return s && (now - s->frame) % Replay::kHashEvery == 0; };
    if ((settings_.keepAll && due(first_)) || due(last_)) hashNow();
    if (!saves_.empty()) saveAsked();
}

std::string ReplayRecorder::summary() const { return summaryLine(watcher_.summary()); }

Replay ReplayRecorder::build(const Start& from, const std::string& summary) {
    Replay r;
    r.game = gameVersion();
    r.build = buildId();
    r.autoplay = settings_.autoplay;
    r.start = from.start;
    const long long now = runtime_.time().frameCount;
    r.frames = now - from.frame;
    for (const Stamped& s : events_) {
        // An event stamped 715 in a run that started at 700 becomes frame 15; anything stamped
        // before 700 belongs to an earlier run.
        if (s.at < from.frame) continue;
        ReplayEvent e = s.event;
        e.frame = s.at - from.frame;
        r.events.push_back(std::move(e));
    }
    for (const ReplayHash& h : hashes_) {
        // Drops hashes taken on another start's rhythm: from 100, the one at 730 is 630 frames in,
        // which is not a multiple of 60.
        if (h.frame < from.frame || (h.frame - from.frame) % Replay::kHashEvery != 0) continue;
        r.hashes.push_back({h.frame - from.frame, h.value});
    }
    // The length and this hash both describe the moment of the call, so build has to run between
    // frames, with no step in between.
    r.finalHash = StateHash::of(runtime_);
    r.summary = summary;
    return r;
}

std::optional<Replay> ReplayRecorder::wholeRecording(const std::optional<std::string>& summary) {
    if (!settings_.keepAll || !first_ || !problem_.empty()) return std::nullopt;
    return build(*first_, summary ? *summary : this->summary());
}

std::optional<Replay> ReplayRecorder::lastRun() {
    if (!last_ || !problem_.empty()) return std::nullopt;
    return build(*last_, summary());
}

void ReplayRecorder::saveAsked() {
    auto saves = std::move(saves_);
    saves_.clear();
    ReplayShelf::Saved saved;
    // Requests made in the same frame share one file, and each gets its own copy of the result.
    if (const auto run = lastRun()) {
        std::string why;
        if (const auto path = ReplayLibrary::save(runtime_.prefs().folder(), *run, ReplayShelf::kKept, &why)) {
            saved.ok = true;
            saved.path = path->string();
            engine::logInfo("Replay saved to " + saved.path);
        } else {
            saved.problem = why;
            engine::logError("Replay not saved: " + why);
        }
    } else {
        saved.problem = problem_.empty() ? "no level has been played" : problem_;
        engine::logError("Replay not saved: " + saved.problem);
    }
    for (auto& done : saves) answers_.emplace_back(std::move(done), saved);
}

}  // namespace nebula
