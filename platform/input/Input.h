#pragma once
// Touches and keys as the game reads them each frame. A backend (or a scripted source in
// tests and the bot) feeds raw finger and key events; beginFrame() turns them into phases.
// Screen positions are logical pixels with the origin at the bottom left, y up.
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Space, Escape, Back, Pause, F11, Enter, Count };

class Runtime;

class Input {
public:
    // The runtime's input, made and registered as a service on first use.
    static Input& of(Runtime& runtime);

    // --- read by the game ---
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& getTouch(int index) const;
    const std::vector<Touch>& touches() const { return touches_; }
    // Pressed during the last frame's events.
    bool keyDown(Key key) const;
    // The touch of this finger, if it is on the list this frame.
    const Touch* findTouch(int fingerId) const;

    // --- fed by backends and scripted sources ---
    // Called once at the start of each frame, after the raw events of the frame were fed.
    void beginFrame();
    void fingerDown(int fingerId, Vec2 position);
    void fingerMove(int fingerId, Vec2 position);
    void fingerUp(int fingerId, Vec2 position);
    // Every finger on the screen (or going down) ends as Canceled on the next frame.
    void cancelAll();
    void pressKey(Key key);

private:
    // One finger as the frames see it.
    struct Raw {
        int fingerId = 0;
        Vec2 position;
        Vec2 last;     // position reported last frame
        Vec2 endPosition;
        int state = 0;  // 0 down, 1 ends next frame, 2 cancels next frame, 3 finished this frame
        TouchPhase endPhase = TouchPhase::Ended;
        bool began = false;
    };
    Raw* live(int fingerId);

    std::vector<Raw> raws_;  // in the order the fingers went down
    std::vector<Touch> touches_;
    struct Pending {
        int fingerId;
        Vec2 position;
        int kind;  // 0 down, 1 move, 2 up, 3 cancel
    };
    std::vector<Pending> pending_;
    bool keys_[static_cast<int>(Key::Count)] = {};
    bool pendingKeys_[static_cast<int>(Key::Count)] = {};
};

}  // namespace engine
