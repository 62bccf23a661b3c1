/*
 * Turns the live object tree into a flat list of UI elements and works out whether a finger on an
 * element's centre would press it. elements() walks the canvases and takes a fresh snapshot on
 * each call; findTapTarget() resolves a path or a name to one object, looks it up in such a
 * snapshot and leaves the verdict to problemWith(). Writing a path and reading one back are two
 * halves of one rule, so both must count same-named siblings alike. Nothing is cached between
 * calls, and the object pointers handed out belong to the runtime.
 */
#include "bot/UiInspector.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasTree.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiInput.h"

namespace nebula {

namespace {

using engine::SceneObject;

// A canvas nested inside another does not count, so a path runs through it up to the outer canvas.
bool isCanvasRoot(const SceneObject& o) {
    const auto* canvas = o.getComponent<engine::Canvas>();
    return canvas && canvas->isRootCanvas();
}

// Inactive siblings are counted too, so showing or hiding one does not renumber the others; only
// objects no longer alive are left out. With two live children named "Offer" the second gives
// "Offer[1]", while a lone one stays "Offer".
std::string segmentOf(const SceneObject& o) {
    const SceneObject* parent = o.parent();
    if (!parent) return o.name;
    int same = 0, index = 0;
    for (int k = 0; k < parent->childCount(); ++k) {
        const SceneObject* c = parent->child(k);
        if (!c || !c->alive() || c->name != o.name) continue;
        if (c == &o) index = same;
        ++same;
    }
    return same > 1 ? o.name + "[" + std::to_string(index) + "]" : o.name;
}

// "Offer[2]" -> {"Offer", 2}; a plain name has no index (-1).
std::pair<std::string, int> splitSegment(const std::string& segment) {
    // For "Offer[2]" open is 5 and the size 8, so one digit is cut out. "Offer[]" and "[2]" fail
    // these tests and stay plain names. An empty segment stops at the npos test, before back()
    // could be called on it.
    const auto open = segment.rfind('[');
    if (open == std::string::npos || open == 0 || segment.back() != ']' || open + 2 >= segment.size())
        return {segment, -1};
    const std::string digits = segment.substr(open + 1, segment.size() - open - 2);
    // Six digits at most keep std::stoi within the range of int, so a long number is taken as part
    // of the name instead of throwing.
    if (digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
        return {segment, -1};
    return {segment.substr(0, open), std::stoi(digits)};
}

// Empty pieces are kept: "A//B" gives "A", "" and "B", and a trailing slash gives an empty last
// segment. The result holds at least one segment, which findTapTarget() relies on.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (;;) {
        const auto slash = path.find('/', from);
        out.push_back(path.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
        if (slash == std::string::npos) return out;
        from = slash + 1;
    }
}

// The children of `parent` one path segment names.
void matchChildren(const SceneObject& parent, const std::string& segment, std::vector<SceneObject*>& out) {
    const auto [name, index] = splitSegment(segment);
    int seen = 0;
    for (int k = 0; k < parent.childCount(); ++k) {
        SceneObject* c = parent.child(k);
        if (!c || !c->alive() || c->name != name) continue;
        // Without an index each child of that name is taken, so the caller can see that a path is
        // ambiguous. seen counts live children in sibling order, inactive ones included, the same
        // way segmentOf() numbers them.
        if (index < 0 || seen == index) out.push_back(c);
        ++seen;
    }
    // A name that really ends in "[k]" still matches itself.
    if (index >= 0 && out.empty())
        for (int k = 0; k < parent.childCount(); ++k)
            if (SceneObject* c = parent.child(k); c && c->alive() && c->name == segment) out.push_back(c);
}

// Inactive canvases are included on purpose: a path into one then resolves and is reported as
// hidden rather than missing.
std::vector<SceneObject*> canvasRoots(const engine::Runtime& runtime) {
    std::vector<SceneObject*> roots;
    for (const auto& o : runtime.objects())
        if (o->alive() && isCanvasRoot(*o)) roots.push_back(o.get());
    return roots;
}

// The outermost inactive object from the canvas down to `o`.
const SceneObject* hiddenBy(const SceneObject& o) {
    const SceneObject* top = nullptr;
    // The walk goes on to the top after a first hit, so the last one stored is the outermost. That
    // is the object to name, since activating something below it would still show nothing.
    for (const SceneObject* p = &o; p; p = p->parent())
        if (!p->activeSelf()) top = p;
    return top;
}

// The first match wins, so the order is part of the result: an object with both a Selectable and a
// Graphic is a button, not an image. An empty kind marks a plain container, which elements()
// leaves out.
std::string kindOf(const SceneObject& o) {
    if (o.getComponent<engine::TextField>()) return "text field";
    if (o.getComponent<engine::Slider>()) return "slider";
    if (o.getComponent<engine::Selectable>()) return "button";
    if (o.getComponent<engine::ScrollRect>()) return "scroll view";
    if (o.getComponent<engine::Text>()) return "text";
    if (o.getComponent<engine::Graphic>()) return "image";
    return "";
}

// The first shown text at or below the object (a button's caption).
const engine::Text* firstText(const SceneObject& o) {
    if (!o.activeInHierarchy()) return nullptr;
    // A disabled or empty text is passed over, but the search still goes down into its children,
    // depth first in sibling order.
    if (const auto* t = o.getComponent<engine::Text>(); t && t->enabled() && !t->text.empty()) return t;
    for (int k = 0; k < o.childCount(); ++k)
        if (const SceneObject* c = o.child(k); c && c->alive())
            if (const auto* t = firstText(*c)) return t;
    return nullptr;
}

// The kind must be the one kindOf() gave for this same object: for "text" the component is used
// without a null test.
std::string textOf(const SceneObject& o, const std::string& kind) {
    if (const auto* field = o.getComponent<engine::TextField>()) return field->text();
    if (kind == "text") return o.getComponent<engine::Text>()->text;
    if (kind == "button") {
        const engine::Text* caption = firstText(o);
        return caption ? caption->text : "";
    }
    return "";
}

bool takesTouches(const SceneObject& o, const engine::CanvasNode& node) {
    if (!node.blocksRaycasts) return false;
    // A Selectable settles the answer alone, even if the object also carries a ScrollRect. Plain
    // texts and images fall through to false.
    if (const auto* s = o.getComponent<engine::Selectable>()) return s->isInteractable() && node.interactable;
    if (const auto* scroll = o.getComponent<engine::ScrollRect>()) return scroll->isActiveAndEnabled();
    return false;
}

std::string quoted(const std::string& s) { return "'" + s + "'"; }

}  // namespace

std::string UiInspector::pathOf(const SceneObject& object) {
    std::vector<std::string> segments;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        // The canvas ends the walk before its own name is added, so the canvas object itself has
        // an empty path, just like an object outside any canvas.
        if (isCanvasRoot(*o)) {
            std::string path;
            // Segments were gathered from the object upwards, so they are joined in reverse.
            for (auto it = segments.rbegin(); it != segments.rend(); ++it) path += (path.empty() ? "" : "/") + *it;
            return path;
        }
        segments.push_back(segmentOf(*o));
    }
    return {};
}

std::vector<UiElement> UiInspector::elements() const {
    std::vector<engine::Canvas*> canvases;
    for (engine::Canvas* c : runtime_.findComponents<engine::Canvas>())
        if (c->enabled() && c->isRootCanvas()) canvases.push_back(c);
    // Drawing order, the reverse of the order touches test them in.
    std::stable_sort(canvases.begin(), canvases.end(), [](const engine::Canvas* a, const engine::Canvas* b) {
        const bool ao = a->renderMode == engine::RenderMode::ScreenSpaceOverlay;
        const bool bo = b->renderMode == engine::RenderMode::ScreenSpaceOverlay;
        // Overlay canvases sort last because they are drawn over the others, whatever their
        // sortingOrder. Within each group a higher sortingOrder comes later, and sequence() breaks
        // ties.
        if (ao != bo) return bo;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->sequence() < b->sequence();
    });
    std::vector<UiElement> out;
    for (engine::Canvas* canvas : canvases) {
        engine::walkCanvas(*canvas, [&](const engine::CanvasNode& n) {
            // The canvas object would have an empty path, so it is not listed as an element.
            if (n.object == &canvas->object()) return true;
            const std::string kind = kindOf(*n.object);
            if (kind.empty()) return true;
            UiElement e;
            e.object = n.object;
            e.path = pathOf(*n.object);
            e.kind = kind;
            e.text = textOf(*n.object, kind);
            e.rect = engine::detail::screenBox(n.frame, n.rect);
            const auto* g = n.object->getComponent<engine::Graphic>();
            // A disabled graphic draws nothing and counts as alpha 0, which problemWith() reports
            // as hidden. An object without a graphic has only the alpha passed down to it.
            e.alpha = g ? (g->enabled() ? g->drawColor(n.alpha).a : 0.0f) : n.alpha;
            // Only the centre matters, because that is where a tap lands: a button scrolled partly
            // out of view stays unclipped while its centre is visible.
            e.clipped = n.clipped && !n.clip.contains(e.rect.center());
            e.interactable = takesTouches(*n.object, n);
            e.blocksRaycasts = n.blocksRaycasts;
            out.push_back(std::move(e));
            return true;
        });
    }
    return out;
}

UiInspector::TapTarget UiInspector::findTapTarget(const std::string& target) const {
    TapTarget result;
    // Must outlive the lookup below: named holds pointers into this vector.
    const std::vector<UiElement> all = elements();
    const SceneObject* found = nullptr;

    // A slash selects the path lookup, which also finds inactive objects. A bare name is first
    // matched against active elements only, so a hidden namesake does not make it ambiguous.
    if (target.find('/') != std::string::npos) {
        std::vector<SceneObject*> at = canvasRoots(runtime_);
        std::string reached;
        for (const std::string& segment : splitPath(target)) {
            std::vector<SceneObject*> next;
            // All candidates advance together, one segment at a time, so a doubled parent is no
            // problem as long as just one of them has the rest of the path.
            for (const SceneObject* o : at) matchChildren(*o, segment, next);
            if (next.empty()) {
                result.problem = "missing: nothing named " + quoted(segment) +
                                 (reached.empty() ? " on any canvas" : " under " + quoted(reached));
                return result;
            }
            reached += (reached.empty() ? "" : "/") + segment;
            at = std::move(next);
        }
        if (at.size() > 1) {
            result.problem = "ambiguous: " + std::to_string(at.size()) +
                             " objects have this path (siblings of one name are told apart as Name[0], Name[1], ...)";
            return result;
        }
        // Exactly one is left: there was at least one segment, and an empty match has already
        // returned.
        found = at.front();
    } else {
        std::vector<const UiElement*> named;
        // The last path segment is compared as well, so "Offer[1]" works without its parents. For
        // a path with no slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole
        // path.
        for (const UiElement& e : all)
            if (e.object->name == target || e.path.substr(e.path.rfind('/') + 1) == target) named.push_back(&e);
        if (named.size() > 1) {
            std::string paths;
            for (std::size_t k = 0; k < named.size() && k < 4; ++k) paths += (k ? ", " : "") + named[k]->path;
            if (named.size() > 4) paths += ", ...";
            result.problem = "ambiguous: " + std::to_string(named.size()) + " active elements have this name (" +
                             paths + "); give a path";
            return result;
        }
        if (named.empty()) {
            // Not on the screen: say whether it is only hidden.
            for (const auto& o : runtime_.objects())
                if (o->alive() && o->name == target && !pathOf(*o).empty()) found = o.get();
            // An object found this way may also be active but no UI element; the checks below tell
            // the two cases apart.
            if (!found) {
                result.problem = "missing: no UI element has this name";
                return result;
            }
        } else {
            found = named.front()->object;
        }
    }

    // Tested before the lookup in the snapshot, which holds active elements only; otherwise a
    // hidden button would be reported as something that cannot be pressed.
    if (!found->activeInHierarchy()) {
        const SceneObject* by = hiddenBy(*found);
        result.problem =
            "hidden: " + (by == found ? std::string("it is inactive") : quoted(pathOf(*by)) + " is inactive");
        return result;
    }
    const auto it = std::find_if(all.begin(), all.end(), [&](const UiElement& e) { return e.object == found; });
    if (it == all.end()) {
        result.problem = "not interactable: it is not a UI element a finger can press";
        return result;
    }
    // Either the element or the problem is filled in, never both.
    result.problem = problemWith(*it);
    if (result.problem.empty()) result.element = *it;
    return result;
}

// The first obstacle found is the one reported, from not visible, through not pressable, to
// covered. The element should be fresh from elements(), since its alpha, clipping and place are
// copies while the handler and the raycast are looked up live.
std::string UiInspector::problemWith(const UiElement& e) const {
    if (e.alpha <= 0) return "hidden: it is drawn fully transparent (alpha 0)";
    if (e.clipped) return "hidden: its centre is outside the visible part of the scroll view it sits in";
    SceneObject* object = e.object;
    // The handler may sit on another object than the element, for example the button around a
    // caption, so the messages below name that object when it differs.
    engine::Component* handler = engine::UiInput::pressHandlerOf(object);
    if (!handler) {
        // Picks the article, as in "an image" or "a text". front() needs a kind that is not empty,
        // which elements() ensures.
        const bool vowel = std::string("aeiou").find(e.kind.front()) != std::string::npos;
        return std::string("not interactable: ") + (vowel ? "an " : "a ") + e.kind + " takes no taps";
    }
    if (!e.blocksRaycasts) return "not interactable: a canvas group lets touches through it";
    if (const auto* s = dynamic_cast<const engine::Selectable*>(handler); s && !s->isInteractable())
        return "not interactable: " + (&s->object() == object ? std::string("it is switched off")
                                                              : quoted(pathOf(s->object())) + " is switched off");
    SceneObject* hit = engine::UiInput::ensure(runtime_).raycast(centre(e));
    // Handlers are compared, not objects: the ray may hit a caption or icon inside the button and
    // still press that same button.
    if (engine::UiInput::pressHandlerOf(hit) == handler) return {};
    if (!hit) return "not interactable: nothing takes a touch at its centre";
    return "covered by " + quoted(pathOf(*hit)) + " at its centre";
}

}  // namespace nebula
