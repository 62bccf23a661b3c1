#pragma once
// Keys and a game controller on the UI. The arrows (a pad's d-pad or left stick) move the
// focus to the nearest element in that direction among the topmost screen's elements, Enter
// (A) presses the focused one, Escape or Back (B) press the topmost screen's BackAction
// button, and a KeyShortcut's key presses its button. A ring is drawn around the focused
// element once a key has been used; a touch hides it. Every key it acts on is consumed, so
// the game after it (the drone, the pause keys) sees only the rest. While a text field has
// the keyboard, every key is the field's.
//
// The topmost screen is what a finger would reach: an element counts when a touch on its
// centre would press it, so an open panel's shade leaves what is under it out. An element
// scrolled out of its scroll view counts while the scroll view itself can be touched; it is
// scrolled into view when it takes the focus. Runs at the start of each frame (what the
// player saw is what the keys act on) as a runtime system; the first canvas installs it.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Rect.h"

namespace engine {

class Input;
class SceneObject;
class Selectable;

class UiNavigator : public System {
public:
    enum class Direction { None, Up, Down, Left, Right };

    explicit UiNavigator(Runtime& runtime) : runtime_(&runtime) {}
    ~UiNavigator() override;

    // The runtime's navigator, made and registered on first use.
    static UiNavigator& ensure(Runtime& runtime);

    void beginFrame(Runtime& runtime) override;
    void step(Runtime& runtime) override;

    Selectable* focused() const { return focus_.get(); }
    // Keys are in use and the focused element is on the topmost screen.
    bool ringShown() const;
    // Where the ring is drawn: the focused element's screen rectangle grown by ringGap.
    Rect ringRect() const { return ringRect_; }
    // Moves the focus there (scrolling it into view); the ring shows once keys are in use.
    void setFocus(Selectable* element);

    // The elements the arrows can reach now, in drawing order.
    std::vector<Selectable*> reachable();
    // A finger on its centre would press it, or it waits scrolled out of a scroll view a
    // finger can reach.
    bool isReachable(const Selectable& element);

    // A held arrow moves again after kRepeatDelay, then every kRepeatInterval (real time).
    static constexpr double kRepeatDelay = 0.4;
    static constexpr double kRepeatInterval = 0.12;
    // The stick's tilt that counts as an arrow.
    static constexpr float kStickPush = 0.5f;
    // An element lies in a direction while its sideways offset is at most this many times
    // its distance along it.
    static constexpr float kCone = 2;
    // Left and right on a focused slider move it by this share of its range.
    static constexpr float kSliderStep = 0.1f;

    Color ringColor{1.0f, 0.86f, 0.32f, 1};
    Color ringEdge{0.02f, 0.02f, 0.08f, 0.75f};  // a dark line outside, so it reads on light buttons
    float ringWidth = 4;
    float ringGap = 5;
    int ringSortingOrder = 30000;  // above every canvas of the game
    static constexpr double kPulseSeconds = 1.2;

private:
    struct Element {
        Selectable* selectable = nullptr;
        Rect rect;             // screen points
        Rect clip;             // the mask above it, when clipped
        bool clipped = false;  // its centre lies outside that mask
        int reachable = -1;    // -1 not asked yet
    };
    std::vector<Element> collect() const;
    bool reachable(Element& element) const;
    Element* find(std::vector<Element>& elements, const Selectable* s) const;
    Direction heldDirection(const Input& input) const;
    // A press of the direction this frame: the first, then the repeats while held.
    bool directionStep(Direction held, double now);

    // The focus to show when the ring appears or the focused element left the screen: the
    // last focus that can be reached again, else the element nearest the screen's centre.
    Selectable* pickFocus(std::vector<Element>& elements);
    Selectable* neighbour(std::vector<Element>& elements, const Element& from, Direction d) const;
    void focusOn(Selectable* s, const Rect& rect);
    bool stepSlider(Selectable& s, Direction d) const;
    void activate(Selectable& s) const;
    void remember(Selectable* s);
    void placeRing(bool shown);

    Runtime* runtime_;
    Ref<Selectable> focus_;
    std::vector<Ref<Selectable>> history_;  // earlier focuses, newest last
    bool keysInUse_ = false;                // a key moved or pressed the focus; no touch since
    bool focusOnScreen_ = false;            // the focus was reachable at the last check
    Rect ringRect_;
    Ref<SceneObject> ring_;
    Direction lastDirection_ = Direction::None;
    Direction gameDirection_ = Direction::None;  // held for the game when the UI took none
    double nextRepeat_ = 0;
};

}  // namespace engine
