#pragma once
// A timeline of finger and key events fed into an Input before each frame, for tests and the
// autoplay bot. Frames are counted by feed(): the events of frame N are fed by the (N+1)th call,
// which then runs Input::beginFrame(). Events of one frame are fed in the order they were added.
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/input/Input.h"

namespace engine {

class Runtime;

class ScriptedInput {
public:
    explicit ScriptedInput(Input& input) : input_(&input) {}

    ScriptedInput& down(long long frame, int fingerId, Vec2 position);
    ScriptedInput& move(long long frame, int fingerId, Vec2 position);
    ScriptedInput& up(long long frame, int fingerId, Vec2 position);
    ScriptedInput& cancel(long long frame);
    ScriptedInput& key(long long frame, Key key);
    // A key held from `frame` until released (or for `frames` frames, then released).
    ScriptedInput& holdKey(long long frame, Key key);
    ScriptedInput& releaseKey(long long frame, Key key);
    ScriptedInput& holdKey(long long frame, Key key, int frames);
    // The controller's left stick from `frame` on (x right, y up, length up to 1).
    ScriptedInput& stick(long long frame, Vec2 value);
    // Text as the keyboard sends it (any bytes: the reader checks them).
    ScriptedInput& text(long long frame, std::string utf8);
    // Down at `frame`, then `frames` evenly spaced moves ending at `to` (one a frame), then up
    // on the frame after the last move. Returns the frame of the release through `endFrame`.
    ScriptedInput& drag(long long frame, int fingerId, Vec2 from, Vec2 to, int frames, long long* endFrame = nullptr);
    // Down and up on consecutive frames without moving.
    ScriptedInput& tap(long long frame, int fingerId, Vec2 position);
    // A pause: a finger held still for `frames` frames after going down.
    ScriptedInput& hold(long long frame, int fingerId, Vec2 position, int frames);

    // Feeds this frame's events into the input, then begins the input's frame.
    void feed();
    // feed() then one runtime step, `frames` times.
    void run(Runtime& runtime, long long frames);

    // Frames fed so far (the next feed() plays this frame's events).
    long long frame() const { return frame_; }
    // True once every event of the timeline has been fed.
    bool finished() const;
    Input& input() const { return *input_; }

private:
    enum class Kind { Down, Move, Up, Cancel, Key, Text, Hold, Release, Stick };
    struct Event {
        long long frame;
        Kind kind;
        int fingerId;
        Vec2 position;
        Key key;
        std::size_t order;
        std::string text;
    };
    ScriptedInput& add(long long frame, Kind kind, int fingerId, Vec2 position, Key key = Key::Count,
                       std::string text = {});

    Input* input_;
    std::vector<Event> events_;  // kept sorted by (frame, order)
    std::size_t next_ = 0;
    long long frame_ = 0;
};

}  // namespace engine
