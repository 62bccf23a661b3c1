/*
 * Builds a timeline of input events and plays it back one frame at a time. The builder calls all
 * go through add(), which inserts into the part of events_ not fed yet, so a script can also grow
 * while it plays. feed() moves next_ over the events that are due, hands them to the input, begins
 * its frame and then advances frame_. run() feeds before each runtime step, so the step sees the
 * input of its own frame.
 */
#include "platform/input/ScriptedInput.h"

#include <algorithm>

#include "platform/engine/Runtime.h"

namespace engine {

ScriptedInput& ScriptedInput::add(long long frame, Kind kind, int fingerId, Vec2 position, Key key, std::string text) {
    // A frame already played is raised to frame_, so the next feed() plays the event: with frame_
    // at 5, an event asked for frame 2 is stored as frame 5.
    Event e{frame < frame_ ? frame_ : frame, kind, fingerId, position, key, events_.size(), std::move(text)};
    // Keep (frame, order) sorted; events already fed stay where they are.
    auto at = std::upper_bound(events_.begin() + static_cast<std::ptrdiff_t>(next_), events_.end(), e,
                               [](const Event& a, const Event& b) { return a.frame < b.frame; });
    // upper_bound gives the place behind events of an equal frame, which keeps the order of calls
    // although the comparison looks at the frame alone.
    events_.insert(at, std::move(e));
    return *this;
}

ScriptedInput& ScriptedInput::down(long long frame, int fingerId, Vec2 position) {
    return add(frame, Kind::Down, fingerId, position);
}
ScriptedInput& ScriptedInput::move(long long frame, int fingerId, Vec2 position) {
    return add(frame, Kind::Move, fingerId, position);
}
ScriptedInput& ScriptedInput::up(long long frame, int fingerId, Vec2 position) {
    return add(frame, Kind::Up, fingerId, position);
}
ScriptedInput& ScriptedInput::cancel(long long frame) { return add(frame, Kind::Cancel, -1, {}); }
ScriptedInput& ScriptedInput::key(long long frame, Key key) { return add(frame, Kind::Key, -1, {}, key); }
ScriptedInput& ScriptedInput::holdKey(long long frame, Key key) { return add(frame, Kind::Hold, -1, {}, key); }
ScriptedInput& ScriptedInput::releaseKey(long long frame, Key key) { return add(frame, Kind::Release, -1, {}, key); }
ScriptedInput& ScriptedInput::holdKey(long long frame, Key key, int frames) {
    holdKey(frame, key);
    // Counts below 1 become 1, so the release falls on a later frame than the press. A hold of 3
    // frames from frame 10 releases at 13.
    return releaseKey(frame + (frames < 1 ? 1 : frames), key);
}
ScriptedInput& ScriptedInput::stick(long long frame, Vec2 value) { return add(frame, Kind::Stick, -1, value); }
ScriptedInput& ScriptedInput::text(long long frame, std::string utf8) {
    return add(frame, Kind::Text, -1, {}, Key::Count, std::move(utf8));
}

ScriptedInput& ScriptedInput::drag(long long frame, int fingerId, Vec2 from, Vec2 to, int frames, long long* endFrame) {
    if (frames < 1) frames = 1;
    down(frame, fingerId, from);
    for (int i = 1; i <= frames; ++i) {
        // Starting i at 1 makes the last t exactly 1. From x 0 to 10 at frame 5 over 4 frames, the
        // moves come at frames 6 to 9 with x 2.5, 5, 7.5 and 10, and the release at frame 10.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        move(frame + i, fingerId, {lerp(from.x, to.x, t), lerp(from.y, to.y, t)});
    }
    up(frame + frames + 1, fingerId, to);
    if (endFrame) *endFrame = frame + frames + 1;
    return *this;
}

ScriptedInput& ScriptedInput::tap(long long frame, int fingerId, Vec2 position) {
    down(frame, fingerId, position);
    return up(frame + 1, fingerId, position);
}

ScriptedInput& ScriptedInput::hold(long long frame, int fingerId, Vec2 position, int frames) {
    down(frame, fingerId, position);
    // The extra 1 stands for the frame of the press: 3 still frames from frame 10 put the release
    // at 14. Zero or a negative count gives the same events as tap().
    return up(frame + (frames < 0 ? 0 : frames) + 1, fingerId, position);
}

void ScriptedInput::feed() {
    while (next_ < events_.size() && events_[next_].frame <= frame_) {
        const Event& e = events_[next_++];
        switch (e.kind) {
            case Kind::Down: input_->fingerDown(e.fingerId, e.position); break;
            case Kind::Move: input_->fingerMove(e.fingerId, e.position); break;
            case Kind::Up: input_->fingerUp(e.fingerId, e.position); break;
            case Kind::Cancel: input_->cancelAll(); break;
            case Kind::Key: input_->pressKey(e.key); break;
            case Kind::Text:
                input_->typeText(e.text);
                break;
            case Kind::Hold:
                input_->holdKey(e.key);
                break;
            case Kind::Release:
                input_->releaseKey(e.key);
                break;
            case Kind::Stick:
                input_->setStick(e.position);
                break;
        }
    }
    // Runs after the frame's events have been delivered, and also on frames without events.
    input_->beginFrame();
    ++frame_;
}

void ScriptedInput::run(Runtime& runtime, long long frames) {
    for (long long i = 0; i < frames; ++i) {
        feed();
        runtime.step();
    }
}

// An empty timeline counts as finished, and adding an event later makes this false again.
bool ScriptedInput::finished() const { return next_ >= events_.size(); }

}  // namespace engine
