#pragma once
// Plays a replay back into a runtime: puts back the state its level started from, then feeds
// each recorded event at its frame (input before the frame, a video report at its start, a
// focus loss between frames) and checks the state hash every second against the recorded
// one. The ad service's own reports are dropped meanwhile: the recording says when videos
// were watched.
#include <cstdint>
#include <optional>
#include <vector>

#include "app/ReplayFile.h"
#include "platform/engine/Runtime.h"

namespace nebula {

class ReplayPlayer : public engine::System {
public:
    ReplayPlayer(engine::Runtime& runtime, Replay replay);
    ~ReplayPlayer() override;
    ReplayPlayer(const ReplayPlayer&) = delete;
    ReplayPlayer& operator=(const ReplayPlayer&) = delete;

    // Restores the start and loads the level; false (logged) when it cannot start. The start's
    // own hash is checked at once.
    bool start();
    // Before each step: the events that go into the coming frame.
    void beforeStep();
    // After each step: the hash of a whole second, and the final one after the last frame.
    void afterStep();
    // The run ended (at the recording's end, or earlier when cut short).
    void finish();

    // The video reports due at this frame's start.
    void beginFrame(engine::Runtime& runtime) override;
    void step(engine::Runtime&) override {}

    // Frames played since the level's start.
    long long frame() const;
    const Replay& replay() const { return replay_; }
    // The first second whose hash differs from the recording's.
    std::optional<long long> divergedAt() const { return divergedAt_; }
    // The hash after the last frame played, once finished.
    std::uint64_t finalHash() const { return finalHash_; }
    bool reachedEnd() const { return reachedEnd_; }

private:
    void check(long long frame, std::uint64_t recorded);

    engine::Runtime& runtime_;
    Replay replay_;
    long long startFrame_ = 0;
    std::vector<const ReplayEvent*> between_;  // input and focus losses, by frame
    std::vector<const ReplayEvent*> videos_;
    std::size_t nextBetween_ = 0;
    std::size_t nextVideo_ = 0;
    std::size_t nextHash_ = 0;
    std::optional<long long> divergedAt_;
    std::uint64_t finalHash_ = 0;
    bool reachedEnd_ = false;
    bool finished_ = false;
};

}  // namespace nebula
