#pragma once
// Touches, keys and a game controller's stick as the game reads them each frame. A backend
// (or a scripted source in tests and the bot) feeds raw finger and key events; beginFrame()
// turns them into phases. Screen positions are logical pixels with the origin at the bottom
// left, y up. A controller's buttons arrive as the keys they stand for (A is Enter, B is
// Back, the d-pad the arrows), so every reader of keys serves both.
#include <functional>
#include <optional>
#include <string>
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

// WASD arrive as the arrows, the number row and keypad's 1 to 3 as Digit1 to Digit3.
enum class Key {
    Space,
    Escape,
    Back,
    Pause,
    F11,
    Enter,
    Backspace,
    Up,
    Down,
    Left,
    Right,
    Digit1,
    Digit2,
    Digit3,
    Count
};

// The key's name as the command line and the docs write it ("up", "enter", "1"), and back;
// nothing for a name no key has.
const char* keyName(Key key);
std::optional<Key> keyFromName(const std::string& name);

// One thing the keyboard sent, in the order it came: typed text (UTF-8 as the system sent
// it, unchecked) or, when `text` is empty, a key.
struct Typed {
    std::string text;
    Key key = Key::Count;
};

// One raw event as a backend, the bot or a scripted source fed it; what a replay records
// and feeds back in the same order.
struct InputEvent {
    // Hold and Release: a key held down and let go; Stick: the stick's value (in position);
    // ReleaseAll: every held key and the stick let go.
    enum class Kind { Down, Move, Up, Cancel, Key, Text, Hold, Release, Stick, ReleaseAll };
    Kind kind = Kind::Down;
    int fingerId = 0;  // Down, Move, Up
    Vec2 position;     // Down, Move, Up
    Key key = Key::Count;
    std::string text;
};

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
    // Down now: held when the frame began, or pressed during the last frame's events (a tap
    // shorter than a frame still counts for one frame).
    bool keyHeld(Key key) const;
    // The controller's left stick when the frame began: x right, y up, length 0 to 1, its
    // dead zone already taken out.
    Vec2 stick() const { return stickConsumed_ ? Vec2{} : stick_; }
    // Whoever acts on a key takes it, so nothing later in the frame acts on it again: keyDown
    // and keyHeld read false and the key leaves typed(). Reset when the next frame begins.
    void consume(Key key);
    void consumeStick() { stickConsumed_ = true; }
    // The touch of this finger, if it is on the list this frame.
    const Touch* findTouch(int fingerId) const;
    // Text and keys of the last frame's events, in order (what a text field reads).
    const std::vector<Typed>& typed() const { return typed_; }
    // A focused text field asks for the keyboard (on a phone the on-screen one shows); the
    // backend follows this flag.
    void setTextInputActive(bool on) { textInputActive_ = on; }
    bool textInputActive() const { return textInputActive_; }

    // --- fed by backends and scripted sources ---
    // Called once at the start of each frame, after the raw events of the frame were fed.
    void beginFrame();
    void fingerDown(int fingerId, Vec2 position);
    void fingerMove(int fingerId, Vec2 position);
    void fingerUp(int fingerId, Vec2 position);
    // Every finger on the screen (or going down) ends as Canceled on the next frame.
    void cancelAll();
    // A key pressed for one frame (down and up between two frames).
    void pressKey(Key key);
    // A key goes down and stays held until released. Holds count, so two sources holding one
    // key (an arrow and the d-pad) keep it down until both let go.
    void holdKey(Key key);
    void releaseKey(Key key);
    // Every key and the stick let go (the window lost focus: their releases go elsewhere).
    void releaseAll();
    void setStick(Vec2 value);
    // Text the keyboard typed (one system text event).
    void typeText(const std::string& utf8);
    // Any of the above, as a recorded event says.
    void feed(const InputEvent& event);
    // Hears every event fed from now on, as it is fed (a replay recorder); one at a time.
    void setFeedListener(std::function<void(const InputEvent&)> listener) { listener_ = std::move(listener); }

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
    // What the input carries from one frame to the next: the fingers it follows and the
    // events that wait for the next frame. A replay starts a level with what the recorded
    // run held there (a finger kept down through the load).
    struct Held {
        std::vector<Raw> fingers;
        std::vector<InputEvent> waiting;
        std::vector<Key> keys;  // one entry per hold of a key held down
        Vec2 stick;             // the stick as the frame read it
        Vec2 pendingStick;      // and as the next frame will
    };
    Held held() const;
    // Replaces what is held; the listener hears none of it.
    void restoreHeld(const Held& held);

private:
    void heard(const InputEvent& event) {
        if (listener_) listener_(event);
    }
    Raw* live(int fingerId);

    std::vector<Raw> raws_;  // in the order the fingers went down
    std::vector<Touch> touches_;
    struct Pending {
        int fingerId;
        Vec2 position;
        int kind;  // 0 down, 1 move, 2 up, 3 cancel
    };
    std::vector<Pending> pending_;
    static constexpr int kKeys = static_cast<int>(Key::Count);
    bool keys_[kKeys] = {};
    bool pendingKeys_[kKeys] = {};
    bool held_[kKeys] = {};
    bool consumed_[kKeys] = {};
    int holds_[kKeys] = {};
    Vec2 stick_;
    Vec2 pendingStick_;
    bool stickConsumed_ = false;
    std::vector<Typed> typed_;
    std::vector<Typed> pendingTyped_;
    bool textInputActive_ = false;
    std::function<void(const InputEvent&)> listener_;
};

}  // namespace engine
