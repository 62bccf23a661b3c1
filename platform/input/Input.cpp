/*
 * Collects raw finger, key, stick and text events between frames and turns them into the state the
 * game reads during a frame. The feeding methods only fill pending queues and counters and pass
 * the event on to the listener; beginFrame() then applies them, so what the game reads does not
 * change while more events come in. Fingers go through a small state machine in raws_, from which
 * touches_ is rebuilt each frame. held() and restoreHeld() save and replace what is carried
 * between frames.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace engine {

namespace {
constexpr int kDown = 0, kMove = 1, kUp = 2, kCancel = 3;
// In the two "next" states the finger has already gone, but its end is put off by a frame because
// its Began is being shown now.
constexpr int kLive = 0, kEndNext = 1, kCancelNext = 2, kFinished = 3;

// Gives -1 for Key::Count and for values outside the enum, so callers must check before they index
// the key arrays.
int indexOf(Key key) {
    const int k = static_cast<int>(key);
    return k >= 0 && k < static_cast<int>(Key::Count) ? k : -1;
}

// Must stay in the order of enum Key. The assert below checks only the count, so two swapped names
// would still compile.
constexpr const char* kKeyNames[] = {"space", "escape", "back", "pause", "f11", "enter", "backspace",
                                     "up",    "down",   "left", "right", "1",   "2",     "3"};
static_assert(std::size(kKeyNames) == static_cast<std::size_t>(Key::Count));
}  // namespace

const char* keyName(Key key) {
    const int k = indexOf(key);
    return k >= 0 ? kKeyNames[k] : "none";
}

// The match is exact and case sensitive; "none", which keyName gives for an invalid key, does not
// convert back.
std::optional<Key> keyFromName(const std::string& name) {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (name == kKeyNames[k]) return static_cast<Key>(k);
    return std::nullopt;
}

Input& Input::of(Runtime& runtime) {
    if (auto* input = runtime.service<Input>()) return *input;
    return runtime.setService(std::make_shared<Input>());
}

const Touch& Input::getTouch(int index) const {
    // Static because the method returns a reference, which has to outlive the call.
    static const Touch none{};
    if (index < 0 || index >= touchCount()) {
        logError("No touch at index " + std::to_string(index) + " (" + std::to_string(touchCount()) + " on screen).");
        return none;
    }
    return touches_[static_cast<std::size_t>(index)];
}

// The pointer goes into touches_, so it holds only until the next beginFrame() rebuilds that list.
const Touch* Input::findTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool Input::keyDown(Key key) const {
    const int k = indexOf(key);
    return k >= 0 && keys_[k] && !consumed_[k];
}

bool Input::keyHeld(Key key) const {
    const int k = indexOf(key);
    // keys_ covers the short tap: a hold and its release fed before the same frame leave the count
    // at 0, yet the key reads as held for that one frame.
    return k >= 0 && (keys_[k] || held_[k]) && !consumed_[k];
}

void Input::consume(Key key) {
    const int k = indexOf(key);
    if (k < 0) return;
    consumed_[k] = true;
    // Only key entries go; text typed in the same frame stays for a text field.
    typed_.erase(
        std::remove_if(typed_.begin(), typed_.end(), [key](const Typed& t) { return t.text.empty() && t.key == key; }),
        typed_.end());
}

void Input::fingerDown(int fingerId, Vec2 position) {
    pending_.push_back({fingerId, position, kDown});
    heard({InputEvent::Kind::Down, fingerId, position, Key::Count, {}});
}
void Input::fingerMove(int fingerId, Vec2 position) {
    pending_.push_back({fingerId, position, kMove});
    heard({InputEvent::Kind::Move, fingerId, position, Key::Count, {}});
}
void Input::fingerUp(int fingerId, Vec2 position) {
    pending_.push_back({fingerId, position, kUp});
    heard({InputEvent::Kind::Up, fingerId, position, Key::Count, {}});
}
void Input::cancelAll() {
    pending_.push_back({-1, {}, kCancel});
    heard({InputEvent::Kind::Cancel, -1, {}, Key::Count, {}});
}

void Input::pressKey(Key key) {
    const int k = indexOf(key);
    if (k < 0) return;
    pendingKeys_[k] = true;
    // Empty text marks the entry as a key, which is how consume() and held() tell the two apart.
    pendingTyped_.push_back({{}, key});
    heard({InputEvent::Kind::Key, -1, {}, key, {}});
}

void Input::holdKey(Key key) {
    const int k = indexOf(key);
    if (k < 0) return;
    pendingKeys_[k] = true;
    pendingTyped_.push_back({{}, key});
    ++holds_[k];
    heard({InputEvent::Kind::Hold, -1, {}, key, {}});
}

void Input::releaseKey(Key key) {
    const int k = indexOf(key);
    if (k < 0) return;
    // A release whose press was forgotten (releaseAll) must not leave a debt.
    if (holds_[k] > 0) --holds_[k];
    heard({InputEvent::Kind::Release, -1, {}, key, {}});
}

// Presses already waiting in pendingKeys_ are kept, so a key hit just before this still reads as
// down for one frame.
void Input::releaseAll() {
    for (int& h : holds_) h = 0;
    pendingStick_ = {};
    heard({InputEvent::Kind::ReleaseAll, -1, {}, Key::Count, {}});
}

void Input::setStick(Vec2 value) {
    // An unchanged value stops here, so a source may send the stick repeatedly without filling a
    // recording.
    if (value.x == pendingStick_.x && value.y == pendingStick_.y) return;
    pendingStick_ = value;
    heard({InputEvent::Kind::Stick, -1, value, Key::Count, {}});
}

void Input::typeText(const std::string& utf8) {
    // An empty string would be taken for a key entry with Key::Count.
    if (utf8.empty()) return;
    pendingTyped_.push_back({utf8, Key::Count});
    heard({InputEvent::Kind::Text, -1, {}, Key::Count, utf8});
}

// Goes through the public methods, so a replayed event is queued, counted and heard just like a
// fresh one.
void Input::feed(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::Down:
            fingerDown(e.fingerId, e.position);
            break;
        case InputEvent::Kind::Move:
            fingerMove(e.fingerId, e.position);
            break;
        case InputEvent::Kind::Up:
            fingerUp(e.fingerId, e.position);
            break;
        case InputEvent::Kind::Cancel:
            cancelAll();
            break;
        case InputEvent::Kind::Key:
            pressKey(e.key);
            break;
        case InputEvent::Kind::Text:
            typeText(e.text);
            break;
        case InputEvent::Kind::Hold:
            holdKey(e.key);
            break;
        case InputEvent::Kind::Release:
            releaseKey(e.key);
            break;
        case InputEvent::Kind::Stick:
            setStick(e.position);
            break;
        case InputEvent::Kind::ReleaseAll:
            releaseAll();
            break;
    }
}

Input::Held Input::held() const {
    Held h;
    h.fingers = raws_;
    for (const Pending& p : pending_) {
        const auto kind = p.kind == kDown   ? InputEvent::Kind::Down
                          : p.kind == kMove ? InputEvent::Kind::Move
                          : p.kind == kUp   ? InputEvent::Kind::Up
                                            : InputEvent::Kind::Cancel;
        h.waiting.push_back({kind, p.fingerId, p.position, Key::Count, {}});
    }
    for (const Typed& t : pendingTyped_) {
        if (t.text.empty()) {
            // A waiting holdKey is saved as a plain Key, since its hold is already counted in
            // h.keys; saving it as Hold would count it twice on restore.
            h.waiting.push_back({InputEvent::Kind::Key, -1, {}, t.key, {}});
        } else {
            h.waiting.push_back({InputEvent::Kind::Text, -1, {}, Key::Count, t.text});
        }
    }
    for (int k = 0; k < kKeys; ++k)
        for (int n = 0; n < holds_[k]; ++n) h.keys.push_back(static_cast<Key>(k));
    h.stick = stick_;
    h.pendingStick = pendingStick_;
    return h;
}

void Input::restoreHeld(const Held& h) {
    raws_ = h.fingers;
    pending_.clear();
    pendingTyped_.clear();
    for (bool& k : pendingKeys_) k = false;
    for (int& n : holds_) n = 0;
    // A key listed twice gets a count of 2 and so needs two releases.
    for (Key key : h.keys)
        if (const int k = indexOf(key); k >= 0) ++holds_[k];
    stick_ = h.stick;
    pendingStick_ = h.pendingStick;
    auto listener = std::move(listener_);
    // Set explicitly, because a moved-from std::function is left in an unspecified state and
    // feed() below would otherwise risk calling it.
    listener_ = nullptr;
    for (const InputEvent& e : h.waiting) feed(e);
    listener_ = std::move(listener);
}

// Also finds a finger waiting to end or cancel next frame; callers that need one still down must
// check for kLive.
Input::Raw* Input::live(int fingerId) {
    for (Raw& r : raws_)
        if (r.fingerId == fingerId && r.state != kFinished) return &r;
    return nullptr;
}

void Input::beginFrame() {
    // Finished fingers were shown with their last phase in the previous frame, so they go now,
    // before new events are applied.
    raws_.erase(std::remove_if(raws_.begin(), raws_.end(), [](const Raw& r) { return r.state == kFinished; }), raws_.end());
    for (Raw& r : raws_) {
        // Taken before the events are applied, so that deltaPosition covers the whole frame.
        r.last = r.position;
        r.began = false;
        // A finger that went down and up within one frame ends now, one frame after its Began.
        if (r.state == kEndNext || r.state == kCancelNext) {
            r.endPhase = r.state == kEndNext ? TouchPhase::Ended : TouchPhase::Canceled;
            r.position = r.endPosition;
            r.state = kFinished;
        }
    }

    // Events for a finger after its release in this frame wait for the next frame, so every
    // press gets its own Began and Ended.
    std::vector<Pending> later;
    // Down, up, down, up of one finger fed before frame N shows as Began in N and Ended in N+1;
    // the second press waits in later twice, then gives Began in N+2 and Ended in N+3.
    for (const Pending& e : pending_) {
        if (e.kind != kCancel &&
            std::any_of(later.begin(), later.end(), [&](const Pending& l) { return l.fingerId == e.fingerId; })) {
            later.push_back(e);
            continue;
        }
        if (e.kind == kCancel) {
            for (Raw& r : raws_) {
                if (r.state != kLive) continue;
                // A finger that is new this frame still shows its Began and is canceled in the
                // next one; one seen before ends at once.
                if (r.began) {
                    r.state = kCancelNext;
                    r.endPosition = r.position;
                } else {
                    r.state = kFinished;
                    r.endPhase = TouchPhase::Canceled;
                }
            }
            continue;
        }
        Raw* r = live(e.fingerId);
        // A finger that ends in this frame shows once: a new press with its id waits a frame,
        // or the frame would hold two touches of one finger and a drag would lose its start.
        const bool endsNow = !r && std::any_of(raws_.begin(), raws_.end(), [&](const Raw& f) {
            return f.fingerId == e.fingerId && f.state == kFinished;
        });
        if ((r && r->state != kLive) || endsNow) {
            later.push_back(e);
            continue;
        }
        switch (e.kind) {
            case kDown:
                if (r) {
                    r->position = e.position;  // a second down of a finger already down is a move
                } else {
                    Raw fresh;
                    fresh.fingerId = e.fingerId;
                    fresh.position = fresh.last = e.position;
                    fresh.began = true;
                    raws_.push_back(fresh);
                }
                break;
            case kMove:
                // Several moves in a frame merge into one: from (10, 0), moves to (12, 0) and (15,
                // 0) give a single delta of (5, 0). A move of an unknown finger is dropped.
                if (r) r->position = e.position;
                break;
            case kUp:
                if (!r) break;
                if (r->began) {
                    r->state = kEndNext;
                    // Kept aside so that this frame does not yet show the release position.
                    r->endPosition = e.position;
                } else {
                    r->position = e.position;
                    r->state = kFinished;
                    r->endPhase = TouchPhase::Ended;
                }
                break;
            default: break;
        }
    }
    pending_ = std::move(later);

    touches_.clear();
    for (const Raw& r : raws_) {
        Touch t;
        t.fingerId = r.fingerId;
        t.position = r.position;
        t.deltaPosition = r.began ? Vec2{} : r.position - r.last;
        // The order matters: Began hides a pending end, and a finger released at a new place must
        // read Ended, not Moved, though its delta is still reported.
        if (r.began) t.phase = TouchPhase::Began;
        else if (r.state == kFinished) t.phase = r.endPhase;
        else if (r.position != r.last) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        touches_.push_back(t);
    }

    // A press lasts one frame and is cleared here, while the hold counts stay until they are
    // released.
    for (int k = 0; k < kKeys; ++k) {
        keys_[k] = pendingKeys_[k];
        pendingKeys_[k] = false;
        held_[k] = holds_[k] > 0;
        consumed_[k] = false;
    }
    stick_ = pendingStick_;
    stickConsumed_ = false;
    // Swapping hands this frame's entries to the game; the clear then drops those of the last
    // frame.
    typed_.swap(pendingTyped_);
    pendingTyped_.clear();
}

}  // namespace engine
