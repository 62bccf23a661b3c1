/*
 * Drives a runtime through a recorded run and notes the first point where its state differs.
 * Construction sorts the events into two queues, start restores the level, and then each frame
 * passes through beforeStep, beginFrame and afterStep, with finish closing the run. Each queue and
 * the hash list has its own cursor that only moves forward, and all of them are compared with the
 * frame count since the start.
 */
#include "app/ReplayPlayer.h"

#include <cstdio>

#include "app/StateHash.h"
#include "menus/PauseKeyHandler.h"
#include "platform/engine/Log.h"
#include "platform/input/Input.h"
#include "platform/services/AdService.h"

namespace nebula {

ReplayPlayer::ReplayPlayer(engine::Runtime& runtime, Replay replay) : runtime_(runtime), replay_(std::move(replay)) {
    // The queues hold pointers into replay_.events, so that vector must not change while the
    // player lives. Videos are split off because they land inside a frame, the rest before it.
    for (const ReplayEvent& e : replay_.events) {
        if (e.kind == ReplayEvent::Kind::Video) {
            videos_.push_back(&e);
        } else {
            between_.push_back(&e);
        }
    }
    runtime_.addSystem(this);
    engine::AdService::of(runtime_).setReplaying(true);
}

ReplayPlayer::~ReplayPlayer() {
    runtime_.removeSystem(this);
    if (auto* ads = runtime_.service<engine::AdService>()) ads->setReplaying(false);
}

long long ReplayPlayer::frame() const { return runtime_.time().frameCount - startFrame_; }

bool ReplayPlayer::start() {
    if (!replay_.start.restore(runtime_)) return false;
    startFrame_ = runtime_.time().frameCount;
    // The hash at 0 is checked here because afterStep first sees a later frame and would pass over
    // it.
    if (!replay_.hashes.empty() && replay_.hashes.front().frame == 0) {
        check(0, replay_.hashes.front().value);
        nextHash_ = 1;
    }
    return true;
}

void ReplayPlayer::beforeStep() {
    const long long now = frame();
    engine::Input& input = engine::Input::of(runtime_);
    for (; nextBetween_ < between_.size() && between_[nextBetween_]->frame <= now; ++nextBetween_) {
        const ReplayEvent& e = *between_[nextBetween_];
        if (e.kind == ReplayEvent::Kind::FocusLost) {
            PauseKeyHandler::OnFocusLost(runtime_);
        } else {
            input.feed(e.input);
        }
    }
}

void ReplayPlayer::beginFrame(engine::Runtime&) {
    // This frame's start: the frames done before it.
    const long long before = frame() - 1;
    // The clock already counts the frame being begun, so a video recorded at 12 is delivered when
    // frame() reads 13.
    engine::AdService& ads = engine::AdService::of(runtime_);
    for (; nextVideo_ < videos_.size() && videos_[nextVideo_]->frame <= before; ++nextVideo_) {
        if (!ads.deliverRecordedReward())
            engine::logWarning("Replay: the video watched at frame " + std::to_string(videos_[nextVideo_]->frame) +
                               " had no one to reward here.");
    }
}

void ReplayPlayer::check(long long at, std::uint64_t recorded) {
    // Once runs part, later hashes would differ as a consequence, so only the first difference is
    // kept and logged.
    if (divergedAt_) return;
    const std::uint64_t now = StateHash::of(runtime_);
    if (now == recorded) return;
    divergedAt_ = at / Replay::kHashEvery;
    engine::logError("Replay diverges at " + std::to_string(*divergedAt_) + " s (frame " + std::to_string(at) +
                     "): the state hash is " + ReplayFile::hex(now) + ", the recording's " + ReplayFile::hex(recorded));
}

void ReplayPlayer::afterStep() {
    const long long now = frame();
    for (; nextHash_ < replay_.hashes.size() && replay_.hashes[nextHash_].frame <= now; ++nextHash_)
        if (replay_.hashes[nextHash_].frame == now) check(now, replay_.hashes[nextHash_].value);
}

void ReplayPlayer::finish() {
    if (finished_) return;
    finished_ = true;
    finalHash_ = StateHash::of(runtime_);
    reachedEnd_ = frame() == replay_.frames;
    // A run cut short has no recorded hash for its last state, so its final hash is kept but not
    // compared.
    if (!reachedEnd_ || divergedAt_) return;
    if (finalHash_ != replay_.finalHash) {
        // The last partial second: named by the second it falls in.
        divergedAt_ = (replay_.frames + Replay::kHashEvery - 1) / Replay::kHashEvery;
        engine::logError("Replay diverges at its end, " + std::to_string(replay_.frames) +
                         " frames: the final state hash is " + ReplayFile::hex(finalHash_) + ", the recording's " +
                         ReplayFile::hex(replay_.finalHash));
    }
}

}  // namespace nebula
