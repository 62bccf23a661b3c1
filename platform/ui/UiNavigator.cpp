/*
 * Moves a focus over the UI from the keys and the stick, working on a list of pressable elements
 * gathered afresh from the canvases. In a frame, beginFrame reads the direction, consumes the keys
 * it uses, then tries shortcuts, the back button, and Enter or an arrow; step later reacts to
 * touches, repairs a lost focus and places the ring. Whether an element can be reached is found by
 * a raycast on demand and cached in that list, so the list has to be rebuilt after a click. The
 * focus, its history and the keys-in-use flag carry over between frames.
 */
#include "platform/ui/UiNavigator.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/BackAction.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasTree.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyShortcut.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"

namespace engine {

namespace {

struct UiNavigatorSlot {
    std::unique_ptr<UiNavigator> navigator;
};

using Direction = UiNavigator::Direction;

constexpr Key kArrows[4] = {Key::Up, Key::Down, Key::Left, Key::Right};
constexpr Direction kDirections[4] = {Direction::Up, Direction::Down, Direction::Left, Direction::Right};

// None has no arrow and gives Key::Count, so callers rule None out before asking the input about
// the key.
Key keyOf(Direction d) {
    for (int i = 0; i < 4; ++i)
        if (kDirections[i] == d) return kArrows[i];
    return Key::Count;
}

// The y axis points up. None gives a zero vector, along which neighbour finds nothing.
Vec2 unitOf(Direction d) {
    switch (d) {
        case Direction::Up:
            return {0, 1};
        case Direction::Down:
            return {0, -1};
        case Direction::Left:
            return {-1, 0};
        case Direction::Right:
            return {1, 0};
        case Direction::None:
            break;
    }
    return {};
}

// The stick's tilt read as an arrow.
Direction stickDirection(Vec2 s) {
    // The longer axis alone has to reach the threshold: (0.4, 0.6) reads as Up. An exact diagonal
    // counts as vertical, because the sideways test below is strict.
    if (std::max(std::fabs(s.x), std::fabs(s.y)) < UiNavigator::kStickPush) return Direction::None;
    if (std::fabs(s.x) > std::fabs(s.y)) return s.x > 0 ? Direction::Right : Direction::Left;
    return s.y > 0 ? Direction::Up : Direction::Down;
}

bool held(const Input& input, Direction d) { return input.keyHeld(keyOf(d)) || stickDirection(input.stick()) == d; }

// The ancestor counts as inside itself, and a null object is inside nothing.
bool inside(const SceneObject* object, const SceneObject& ancestor) {
    for (const SceneObject* o = object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// The search starts at the parent, so a scroll view is not its own scroller. A disabled one is
// passed over in favour of one further out.
ScrollRect* scrollerOf(const SceneObject& object) {
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        if (auto* s = o->getComponent<ScrollRect>(); s && s->isActiveAndEnabled()) return s;
    return nullptr;
}

Rect grown(const Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

Rect screenRectOf(const SceneObject& object) {
    Affine2 frame;
    Rect rect;
    RectTransform::objectFrame(object, frame, rect);
    return detail::screenBox(frame, rect);
}

Rect unite(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
    return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// The element and the labels it carries: an icon button's caption hangs below its picture,
// and the ring should not cross it.
Rect withLabels(const SceneObject& object, Rect rect) {
    // An inactive child hides its whole branch. A child without a visible label adds nothing
    // itself, but its own children are still looked at.
    for (Transform* t : object.transform().children()) {
        const SceneObject& child = t->object();
        if (!child.activeSelf() || !child.alive()) continue;
        if (const auto* text = child.getComponent<Text>(); text && text->enabled() && !text->text.empty())
            rect = unite(rect, screenRectOf(child));
        rect = withLabels(child, rect);
    }
    return rect;
}

// Root canvases in drawing order, the bottom one first (the reverse of hit testing).
std::vector<Canvas*> drawingOrder(const Runtime& runtime) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : runtime.findComponents<Canvas>())
        if (c->enabled() && c->isRootCanvas() && c->object().activeInHierarchy()) canvases.push_back(c);
    // Overlay canvases come last and so on top, whatever their sorting order; within each kind the
    // order decides, then the sequence number.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        const bool ao = a->renderMode == RenderMode::ScreenSpaceOverlay;
        const bool bo = b->renderMode == RenderMode::ScreenSpaceOverlay;
        if (ao != bo) return bo;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence() < b->sequence();
    });
    return canvases;
}

// Bars just outside a frame's edges, `width` thick, meeting at the corners.
void addBars(Runtime& rt, SceneObject& frame, float width, Color color) {
    struct Bar {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, size;
    };
    // The anchors pin each bar to one edge and the pivot on its inner side pushes it outwards. Top
    // and bottom are longer by twice the width to fill the corners: with width 4, a frame of 100
    // by 40 gets a top bar of 108 by 4 and a left bar of 4 by 40.
    const Bar bars[4] = {
        {"Top", {0, 1}, {1, 1}, {0.5f, 0}, {2 * width, width}},
        {"Bottom", {0, 0}, {1, 0}, {0.5f, 1}, {2 * width, width}},
        {"Left", {0, 0}, {0, 1}, {1, 0.5f}, {width, 0}},
        {"Right", {1, 0}, {1, 1}, {0, 0.5f}, {width, 0}},
    };
    for (const Bar& b : bars) {
        auto& o = rt.createObject(b.name, &frame);
        auto& r = o.addComponent<RectTransform>();
        r.anchorMin = b.anchorMin;
        r.anchorMax = b.anchorMax;
        r.pivot = b.pivot;
        r.anchoredPosition = {};
        r.sizeDelta = b.size;
        auto& image = o.addComponent<Image>();
        image.color = color;
        image.raycastTarget = false;
    }
}

}  // namespace

// The runtime was given a bare pointer in ensure, so it must be taken back before the object goes.
UiNavigator::~UiNavigator() {
    if (runtime_) runtime_->removeSystem(this);
}

// The slot is a service of the runtime and owns the navigator, so later calls find the same one
// and it is registered once.
UiNavigator& UiNavigator::ensure(Runtime& runtime) {
    auto* slot = runtime.service<UiNavigatorSlot>();
    if (!slot) slot = &runtime.setService(std::make_shared<UiNavigatorSlot>());
    if (!slot->navigator) {
        slot->navigator = std::make_unique<UiNavigator>(runtime);
        runtime.addSystem(slot->navigator.get());
    }
    return *slot->navigator;
}

// focusOnScreen_ dates from the last check, so focus_ itself is tested as well.
bool UiNavigator::ringShown() const { return keysInUse_ && focusOnScreen_ && focus_; }

// ------------------------------------------------------------ what is on the screen

std::vector<UiNavigator::Element> UiNavigator::collect() const {
    std::vector<Element> out;
    for (Canvas* canvas : drawingOrder(*runtime_)) {
        walkCanvas(*canvas, [&](const CanvasNode& n) {
            // Nothing below a group that lets touches through can be pressed by a finger.
            if (!n.blocksRaycasts || n.alpha <= 0) return false;
            // An object gives at most one element, its first interactable selectable. The walk
            // then goes on into its children, which can add elements of their own.
            for (const auto& c : n.object->components()) {
                auto* s = detail::componentCast<Selectable>(c.get());
                if (!s || !n.interactable || !s->isInteractable()) continue;
                Element e;
                e.selectable = s;
                e.rect = detail::screenBox(n.frame, n.rect);
                e.clip = n.clip;
                // The centre decides: an element half cut off by its mask still counts as visible
                // while its centre shows.
                e.clipped = n.clipped && !n.clip.contains(e.rect.center());
                out.push_back(e);
                break;
            }
            return true;
        });
    }
    return out;
}

// The answer is kept in the element, so each is raycast at most once per list. It describes the
// screen at that moment and is stale once something opens, closes or moves.
bool UiNavigator::reachable(Element& e) const {
    if (e.reachable >= 0) return e.reachable == 1;
    UiInput& touches = UiInput::ensure(*runtime_);
    bool ok = false;
    if (!e.clipped) {
        // The hit may be a picture or label on the element, so the test compares who would take
        // the press, not which object was hit.
        ok = UiInput::pressHandlerOf(touches.raycast(e.rect.center())) == e.selectable;
    } else if (ScrollRect* scroller = scrollerOf(e.selectable->object())) {
        // Scrolled out of view: it counts while a finger could reach the scroll view.
        const SceneObject* hit = touches.raycast(e.clip.center());
        // The element's own centre is masked, so the middle of the mask is probed instead. Hitting
        // the scroll view or something within it will do; a panel lying over it makes the test
        // fail.
        ok = hit && inside(hit, scroller->object());
    }
    e.reachable = ok ? 1 : 0;
    return ok;
}

// The pointer leads into the vector and dies when the vector is assigned a new list.
UiNavigator::Element* UiNavigator::find(std::vector<Element>& elements, const Selectable* s) const {
    if (!s) return nullptr;
    for (Element& e : elements)
        if (e.selectable == s) return &e;
    return nullptr;
}

std::vector<Selectable*> UiNavigator::reachable() {
    std::vector<Element> elements = collect();
    std::vector<Selectable*> out;
    for (Element& e : elements)
        if (e.selectable->navigable && reachable(e)) out.push_back(e.selectable);
    return out;
}

// Unlike the list above, this does not ask for navigable, so an element the arrows skip can still
// be reported as reachable.
bool UiNavigator::isReachable(const Selectable& element) {
    std::vector<Element> elements = collect();
    Element* e = find(elements, &element);
    return e && reachable(*e);
}

// ------------------------------------------------------------ keys

Direction UiNavigator::heldDirection(const Input& input) const {
    // A new press turns at once; otherwise the direction held so far keeps going.
    for (int i = 0; i < 4; ++i)
        if (input.keyDown(kArrows[i])) return kDirections[i];
    // With Right held, pressing Up turns to Up and stays there; letting go of Up falls through to
    // the loop below, which finds Right again.
    if (lastDirection_ != Direction::None && held(input, lastDirection_)) return lastDirection_;
    for (int i = 0; i < 4; ++i)
        if (input.keyHeld(kArrows[i])) return kDirections[i];
    return stickDirection(input.stick());
}

// True on the frames in which the focus should move. An arrow pressed at 10.0 steps at once, then
// at 10.4, 10.52 and so on while held.
bool UiNavigator::directionStep(Direction d, double now) {
    const Input* input = runtime_->service<Input>();
    const bool pressedNow = input && d != Direction::None && input->keyDown(keyOf(d));
    if (d == Direction::None) {
        lastDirection_ = Direction::None;
        return false;
    }
    // A fresh press of the same arrow also steps at once, even if no frame in between saw it
    // released.
    if (d != lastDirection_ || pressedNow) {
        lastDirection_ = d;
        nextRepeat_ = now + kRepeatDelay;
        return true;
    }
    // The tiny slack keeps rounding from putting a due repeat off by a frame.
    if (now + 1e-9 < nextRepeat_) return false;
    // After a long frame the missed repeats are not all caught up: with a step due at 10.4 but run
    // at 11.0, the next is due at 11.0, not 10.52.
    nextRepeat_ = std::max(nextRepeat_ + kRepeatInterval, now);
    return true;
}

void UiNavigator::beginFrame(Runtime& runtime) {
    Input* input = runtime.service<Input>();
    if (!input) return;
    if (input->textInputActive()) {
        lastDirection_ = Direction::None;  // the field keeps its keys
        return;
    }
    const Direction d = heldDirection(*input);
    // This has to run before the early return below, so that a released arrow resets the repeat.
    const bool stepNow = directionStep(d, runtime.time().realTime);
    if (d == Direction::None) gameDirection_ = Direction::None;
    bool pressedAny = false;
    for (int k = 0; k < static_cast<int>(Key::Count) && !pressedAny; ++k)
        pressedAny = input->keyDown(static_cast<Key>(k));
    const bool stickOff = input->stick().x != 0 || input->stick().y != 0;
    // Idle frames stop here and spare the walk and the raycasts. A tilt too small for an arrow
    // still goes on, because the stick may have to be consumed.
    if (!pressedAny && d == Direction::None && !stickOff) return;

    std::vector<Element> elements = collect();
    bool takesDirections = false;
    for (Element& e : elements)
        if (e.selectable->navigable && reachable(e)) {
            // One reachable element is enough, so the remaining raycasts are left for when they
            // are needed.
            takesDirections = true;
            break;
        }
    // While the UI can take the focus, the arrows and the stick are its own: the drone under
    // an open panel stays where it is.
    if (takesDirections) {
        // The direction and its step were read above, before this hides the arrows from whoever
        // reads the input next.
        for (Key k : kArrows) input->consume(k);
        input->consumeStick();
    }
    // An arrow held to fly the drone does not walk a panel that opens meanwhile (the revive
    // offer, say): the UI waits until it is let go and pressed again.
    if (!takesDirections) {
        // Left held with no UI is noted here. When a panel opens, the direction still equals the
        // noted one and uiStep stays false; turning to Up clears the note and steps, and releasing
        // Left clears it further above.
        gameDirection_ = d;
    } else if (d != gameDirection_) {
        gameDirection_ = Direction::None;
    }
    const bool uiStep = stepNow && d != gameDirection_;

    // A button's own key first: the HUD's bombs.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        if (!input->keyDown(key)) continue;
        // The list runs from bottom to top, so going backwards lets the topmost button with this
        // key win. Reachability is asked last because it may cost a raycast.
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            auto* shortcut = it->selectable->getComponent<KeyShortcut>();
            auto* button = dynamic_cast<Button*>(it->selectable);
            if (!shortcut || !shortcut->enabled() || !button || !shortcut->has(key) || !reachable(*it)) continue;
            input->consume(key);
            button->click();
            // The new list invalidates the iterator, so the loop must be left right after it.
            elements = collect();  // the click may have opened or closed a panel
            break;
        }
    }

    if (input->keyDown(Key::Escape) || input->keyDown(Key::Back)) {
        for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
            auto* button = dynamic_cast<Button*>(it->selectable);
            const auto* back = button ? button->getComponent<BackAction>() : nullptr;
            // Without a reachable back button neither key is consumed, and both stay available to
            // the game.
            if (!back || !back->enabled() || !reachable(*it)) continue;
            // Either key may have started this, so both are consumed. One press clicks one button,
            // so stacked panels close one at a time.
            input->consume(Key::Escape);
            input->consume(Key::Back);
            button->click();
            elements = collect();
            break;
        }
    }

    const bool enter = input->keyDown(Key::Enter);
    // Enter is left to the game when the UI has nothing to focus.
    if (!takesDirections || (!enter && !uiStep)) return;
    if (enter) input->consume(Key::Enter);

    // Looked up after the clicks above, since they may have replaced the list or removed the
    // focused element.
    Element* current = find(elements, focus_.get());
    const bool currentOk = current && current->selectable->navigable && reachable(*current);
    if (!keysInUse_ || !currentOk) {
        // The first key only shows where the focus is.
        keysInUse_ = true;
        if (!currentOk) {
            // The lost focus goes into the history before a new one is picked, so it can return
            // when the panel over it closes.
            remember(focus_.get());
            // The picked element comes from this same list, so find cannot return null here.
            if (Selectable* next = pickFocus(elements)) focusOn(next, find(elements, next)->rect);
        }
        focusOnScreen_ = focus_ != nullptr;
        placeRing(ringShown());
        return;
    }
    if (enter) {
        // The press may change the screen, so nothing from the list is used after it; step looks
        // again later.
        activate(*focus_);
        return;
    }
    // A slider gets the arrow first and keeps it when it points along the slider. Otherwise the
    // focus moves, or stays where it is if nothing lies that way.
    if (stepSlider(*focus_, d)) return;
    if (Selectable* next = neighbour(elements, *current, d)) focusOn(next, find(elements, next)->rect);
    placeRing(ringShown());
}

void UiNavigator::step(Runtime& runtime) {
    Input* input = runtime.service<Input>();
    if (keysInUse_ && input)
        for (const Touch& t : input->touches())
            if (t.phase == TouchPhase::Began) keysInUse_ = false;  // a finger (or the mouse) took over
    // The focus itself is kept, so the next key shows the ring where it was.
    if (!keysInUse_) {
        placeRing(false);
        return;
    }
    // The game may have changed the screen since beginFrame, so its list cannot be reused.
    std::vector<Element> elements = collect();
    Element* current = find(elements, focus_.get());
    bool ok = current && current->selectable->navigable && reachable(*current);
    if (!ok) {
        // A panel opened over it, or it went: the topmost screen takes the focus.
        remember(focus_.get());
        Selectable* next = pickFocus(elements);
        if (next) focusOn(next, find(elements, next)->rect);
        ok = next != nullptr;
    }
    focusOnScreen_ = ok;
    placeRing(ok);
}

// ------------------------------------------------------------ focus

void UiNavigator::remember(Selectable* s) {
    if (!s) return;
    // Dead entries and an older entry of the same element are dropped first, so an element appears
    // once, at its latest place.
    history_.erase(
        std::remove_if(history_.begin(), history_.end(), [s](const Ref<Selectable>& r) { return !r || r.get() == s; }),
        history_.end());
    history_.emplace_back(s);
    constexpr std::size_t kKept = 8;
    // Each call adds one entry, so removing the oldest one is enough to hold the limit.
    if (history_.size() > kKept) history_.erase(history_.begin());
}

Selectable* UiNavigator::pickFocus(std::vector<Element>& elements) {
    // Back where it was before a panel took it.
    for (auto it = history_.rbegin(); it != history_.rend(); ++it) {
        Element* e = find(elements, it->get());
        if (!e || !e->selectable->navigable || !reachable(*e)) continue;
        Selectable* s = e->selectable;
        // A reverse iterator's base is one place further on, hence the step: in A, B, C with the
        // iterator at B, its base is C and the next one's base is B. The entry leaves the history
        // because it becomes the focus again.
        history_.erase(std::next(it).base());
        return s;
    }
    const Screen screen = SceneRenderer::screenOf(*runtime_);
    const Vec2 centre{static_cast<float>(screen.width) / 2, static_cast<float>(screen.height) / 2};
    Selectable* best = nullptr;
    float bestDistance = 0;
    for (Element& e : elements) {
        if (!e.selectable->navigable || !reachable(e)) continue;
        const float distance = (e.rect.center() - centre).lengthSquared();
        // Squared distances compare the same as real ones. On a tie the element drawn earlier
        // stays.
        if (!best || distance < bestDistance) {
            best = e.selectable;
            bestDistance = distance;
        }
    }
    return best;
}

Selectable* UiNavigator::neighbour(std::vector<Element>& elements, const Element& from, Direction d) const {
    const Vec2 unit = unitOf(d);
    const Vec2 c = from.rect.center();
    // A scroll view's list is walked to its end before the focus leaves it.
    const ScrollRect* list = scrollerOf(from.selectable->object());
    struct Best {
        Selectable* selectable = nullptr;
        float score = 0;
    };
    Best inList, anywhere;
    for (Element& e : elements) {
        if (e.selectable == from.selectable || !e.selectable->navigable) continue;
        const Vec2 offset = e.rect.center() - c;
        // Splits the offset into distance along the arrow and distance to its side. For Right, an
        // offset of (50, 80) passes the cone, since 80 is at most 2 * 50, and scores 130; (20, 50)
        // is rejected; (100, 10) scores 110 and wins.
        const float along = offset.x * unit.x + offset.y * unit.y;
        const float across = std::fabs(offset.x * unit.y - offset.y * unit.x);
        // The minimum of one point drops elements behind the focus or level with it.
        if (along < 1 || across > kCone * along) continue;
        const float score = along + across;
        const bool sameList = list && inside(&e.selectable->object(), list->object());
        Best& best = sameList ? inList : anywhere;
        if (best.selectable && score >= best.score) continue;
        // Asked after the score, so that a raycast is spent just on elements that would become the
        // best.
        if (!reachable(e)) continue;
        best = {e.selectable, score};
    }
    return inList.selectable ? inList.selectable : anywhere.selectable;
}

void UiNavigator::focusOn(Selectable* s, const Rect& rect) {
    focus_ = s;
    if (!s) return;
    // The margin leaves room for the ring: 5 + 4 + 2 = 11 points on each side with the default
    // sizes.
    if (ScrollRect* scroller = scrollerOf(s->object())) scroller->scrollIntoView(grown(rect, ringGap + ringWidth + 2));
}

// Measures the element itself, so it works without a list; null clears the focus. Reachability is
// not checked here: while keys are in use, step moves an unreachable focus elsewhere.
void UiNavigator::setFocus(Selectable* element) {
    focus_ = element;
    if (!element) return;
    focusOn(element, screenRectOf(element->object()));
}

// True means the arrow was used up, whether or not the value could still change, so the focus does
// not slip off at the slider's end.
bool UiNavigator::stepSlider(Selectable& s, Direction d) const {
    auto* slider = dynamic_cast<Slider*>(&s);
    if (!slider) return false;
    float sign = 0;
    switch (slider->direction) {
        case SliderDirection::LeftToRight:
            sign = d == Direction::Right ? 1.0f : d == Direction::Left ? -1.0f : 0.0f;
            break;
        case SliderDirection::RightToLeft:
            sign = d == Direction::Left ? 1.0f : d == Direction::Right ? -1.0f : 0.0f;
            break;
        case SliderDirection::BottomToTop:
            sign = d == Direction::Up ? 1.0f : d == Direction::Down ? -1.0f : 0.0f;
            break;
        case SliderDirection::TopToBottom:
            sign = d == Direction::Down ? 1.0f : d == Direction::Up ? -1.0f : 0.0f;
            break;
    }
    if (sign == 0) return false;  // across the slider: the focus moves on
    float step = (slider->maxValue - slider->minValue) * kSliderStep;
    // At least one whole unit, or a short range would never move: 0 to 4 gives 0.4, which rounds
    // to 0 and becomes 1. A range of 0 to 30 moves by 3.
    if (slider->wholeNumbers) step = std::max(1.0f, std::round(step));
    slider->setValue(slider->value() + sign * step);
    return true;
}

void UiNavigator::activate(Selectable& s) const {
    // What a tap on it does: a button clicks, a text field takes the keyboard.
    const Vec2 at = screenRectOf(s.object()).center();
    s.onPointerClick(PointerEvent{0, at, at, {}});
}

// ------------------------------------------------------------ the ring

void UiNavigator::placeRing(bool shown) {
    if (!shown || !focus_) {
        if (ring_ && ring_->activeSelf()) ring_->setActive(false);
        return;
    }
    // Measured anew on each call, so the ring follows an element that scrolls or moves.
    ringRect_ = grown(withLabels(focus_->object(), screenRectOf(focus_->object())), ringGap);
    // Built on first need, and again if the reference has become empty.
    if (!ring_) {
        SceneObject& root = runtime_->createObject("FocusRing");
        root.addComponent<Canvas>().sortingOrder = ringSortingOrder;
        root.addComponent<RectTransform>().stretch();
        auto& group = root.addComponent<CanvasGroup>();
        group.blocksRaycasts = false;  // drawn over everything, touched by nothing
        group.interactable = false;
        auto& frame = runtime_->createObject("Frame", &root);
        frame.addComponent<RectTransform>();
        auto& edge = runtime_->createObject("Edge", &frame);
        edge.addComponent<RectTransform>().stretch(1, 1, 1, 1);
        // The dark bars are made before the bright ones and so lie beneath them; being 2 points
        // thicker, they show past them.
        addBars(*runtime_, edge, ringWidth + 2, ringEdge);
        addBars(*runtime_, frame, ringWidth, ringColor);
        ring_ = &root;
    }
    if (!ring_->activeSelf()) ring_->setActive(true);
    // Looked up by name, so it must match the name given when the ring was built.
    if (SceneObject* frame = ring_->findChild("Frame"))
        frame->getComponent<RectTransform>()->place({0, 0}, ringRect_.min(), ringRect_.size(), {0, 0});
    // A slow pulse in real time, so it lives on a paused screen too.
    const double phase = std::cos(runtime_->time().realTime * 2 * 3.14159265358979 / kPulseSeconds);
    if (auto* group = ring_->getComponent<CanvasGroup>()) group->alpha = 0.85f + 0.15f * static_cast<float>(phase);
}

}  // namespace engine
