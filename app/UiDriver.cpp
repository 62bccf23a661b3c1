/*
 * Plays scripted taps, typing, key presses and UI dumps against a running game, frame by frame.
 * The constructor turns each requested time into a frame number, and beforeFrame then walks taps
 * and typing through small state machines, one step per call, while keys are drained from a sorted
 * queue. Once the frame has run, afterFrame writes the dumps that have come due. Failures are
 * logged as they happen and remembered in two flags, which finish turns into an exit status after
 * reporting whatever is still pending. The caller therefore has to pass a rising frame count and
 * call finish last.
 */
#include "app/UiDriver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/FrameLoop.h"
#include "bot/UiInspector.h"
#include "core/PlayerPreference.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/render/SceneRenderer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"

namespace nebula {

namespace {

// Far above the bot's and the window's finger numbers.
constexpr int kFirstFinger = 1 << 20;

// Fixed at three decimals, so 1.5 reads "1.500" in the log lines.
std::string secondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", s);
    return buf;
}

// A moment as the command line would write it: "2", "1.5".
std::string momentText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// Keeps two decimals, so 12.3456 becomes 12.35. Widening to double before rounding keeps the
// float's stray digits out of the JSON.
double rounded(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

}  // namespace

// Taps and typing draw from one finger counter, so presses that overlap never share a number: two
// taps and one typing request get kFirstFinger, +1 and +2.
UiDriver::UiDriver(engine::Runtime& runtime, const Options& options) : runtime_(runtime) {
    int finger = kFirstFinger;
    for (const TapRequest& t : options.taps) taps_.push_back({t, FrameLoop::frameOf(t.seconds), finger++, {}});
    for (const TypeRequest& t : options.types) types_.push_back({t, FrameLoop::frameOf(t.seconds), finger++, {}, {}});
    for (const DumpRequest& d : options.dumps) dumps_.push_back({d, FrameLoop::frameOf(d.seconds)});
    for (const KeyRequest& k : options.keys) keys_.emplace_back(k, FrameLoop::frameOf(k.seconds));
    // beforeFrame reads the keys with a single forward cursor, which needs them in frame order.
    // The sort must be stable so that keys due on the same frame stay in command-line order.
    std::stable_sort(keys_.begin(), keys_.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
}

UiDriver::~UiDriver() = default;

// Typing failures set the same flag as taps, so both end in kTapFailed. The run itself goes on.
void UiDriver::fail(const std::string& what, const std::string& reason) {
    engine::logError(what + ": " + reason);
    tapFailed_ = true;
}

// `at` is written only on success. The caller keeps it and lifts the finger at that same point,
// even if the element has moved by then. A null `field` means a plain tap, which accepts any kind
// of element.
bool UiDriver::press(const std::string& option, const std::string& target, double seconds, int finger, engine::Vec2& at,
                     engine::Ref<engine::TextField>* field) {
    const std::string what = option + " " + target + "@" + momentText(seconds);
    const UiInspector::TapTarget found = UiInspector(runtime_).findTapTarget(target);
    if (!found.element) {
        fail(what, found.problem);
        return false;
    }
    // Checked before the finger goes down, so a wrong target leaves no press behind that nobody
    // would release.
    if (field) {
        auto* f = found.element->object->getComponent<engine::TextField>();
        if (!f) {
            fail(what, "it is a " + found.element->kind + ", not a text field");
            return false;
        }
        *field = f;
    }
    at = UiInspector::centre(*found.element);
    engine::Input::of(runtime_).fingerDown(finger, at);
    return true;
}

// The frame tests use >= so that a request whose exact frame was passed over still runs at the
// next call. A tap due at frame 120 is pressed in the call for 120 and released in the call for
// 121; typing due then sends its text in the call for 122.
void UiDriver::beforeFrame(long long frame) {
    engine::Input& input = engine::Input::of(runtime_);
    // Keys in command-line order within a frame, each pressed for that one frame.
    for (; nextKey_ < keys_.size() && frame >= keys_[nextKey_].second; ++nextKey_)
        input.pressKey(keys_[nextKey_].first.key);
    for (Tap& t : taps_) {
        if (t.step == Step::Waiting && frame >= t.frame) {
            t.step = press("--tap", t.request.target, t.request.seconds, t.finger, t.at, nullptr) ? Step::Down
                                                                                                  : Step::Failed;
        } else if (t.step == Step::Down) {
            input.fingerUp(t.finger, t.at);  // one frame after the press, as a quick tap
            t.step = Step::Done;
            ++tapsDone_;
        }
    }
    for (Type& t : types_) {
        if (t.step == Step::Waiting && frame >= t.frame) {
            t.step = press("--type", t.request.target, t.request.seconds, t.finger, t.at, &t.field) ? Step::Down
                                                                                                    : Step::Failed;
        } else if (t.step == Step::Down) {
            input.fingerUp(t.finger, t.at);
            // The text waits for one more call, because the frame in between has to process the
            // release before the field can hold the focus.
            t.step = Step::Up;
        } else if (t.step == Step::Up) {
            // The release's click has focused the field by now; the keyboard types.
            engine::TextField* field = t.field.get();
            // The field is looked up again through its reference, since a frame has run since the
            // press: a field that is gone and one without focus both end here, with no text sent.
            if (!field || !field->focused()) {
                fail("--type " + t.request.target + "@" + momentText(t.request.seconds),
                     "the field did not take the keyboard after the tap");
                t.step = Step::Failed;
                continue;
            }
            input.typeText(t.request.text);
            t.step = Step::Done;
            ++typesDone_;
        }
    }
}

void UiDriver::afterFrame(long long frame) {
    for (Dump& d : dumps_) {
        // Marked done before the write, so a dump that fails is tried once only and finish does
        // not report it a second time.
        if (d.done || frame < d.frame) continue;
        d.done = true;
        if (!writeDump(runtime_, d.request.path, frame)) dumpFailed_ = true;
    }
}

int UiDriver::finish(long long frame) {
    const std::string ended =
        "the run ended at " + secondsText(static_cast<double>(frame) * FrameLoop::kFrame) + " s, before ";
    for (const Tap& t : taps_)
        if (t.step == Step::Waiting || t.step == Step::Down)
            fail("--tap " + t.request.target + "@" + momentText(t.request.seconds),
                 "not done: " + ended + secondsText(t.request.seconds) + " s");
    // A typing request in the Up step has had its tap but not its text, so it still counts as not
    // done.
    for (const Type& t : types_)
        if (t.step == Step::Waiting || t.step == Step::Down || t.step == Step::Up)
            fail("--type " + t.request.target + "@" + momentText(t.request.seconds),
                 "not done: " + ended + secondsText(t.request.seconds) + " s");
    for (const Dump& d : dumps_) {
        if (d.done) continue;
        engine::logError("UI dump " + d.request.path + " not written: " + ended + secondsText(d.request.seconds) +
                         " s");
        dumpFailed_ = true;
    }
    if (tapFailed_) return exitcode::kTapFailed;
    return dumpFailed_ ? exitcode::kOutputFailed : exitcode::kOk;
}

// The ordered JSON type keeps keys in the order they are set here, so dumps of two runs can be
// compared line by line.
bool UiDriver::writeDump(engine::Runtime& runtime, const std::string& path, long long frame) {
    const engine::Screen screen = engine::SceneRenderer::screenOf(runtime);
    const float height = static_cast<float>(screen.height);
    nlohmann::ordered_json doc;
    doc["seconds"] = static_cast<double>(frame) * FrameLoop::kFrame;
    doc["frame"] = frame;
    doc["scene"] = {{"index", runtime.activeSceneIndex()}, {"name", runtime.activeSceneName()}};
    doc["timeScale"] = runtime.timeScale();
    doc["coins"] = PlayerPreference::Coin();
    doc["gems"] = PlayerPreference::Gem();
    doc["screen"] = {{"width", screen.width}, {"height", screen.height}};
    doc["rects"] = "logical pixels from the top left corner, y down";
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    const UiInspector inspector(runtime);
    for (const UiElement& e : inspector.elements()) {
        nlohmann::ordered_json item;
        item["path"] = e.path;
        item["kind"] = e.kind;
        item["text"] = e.text;
        // Element rectangles have y pointing up, so the top edge is yMax and is measured down from
        // the screen height: on a screen 640 high, a yMax of 600 gives y = 40.
        item["rect"] = {{"x", rounded(e.rect.x)},
                        {"y", rounded(height - e.rect.yMax())},
                        {"width", rounded(e.rect.width)},
                        {"height", rounded(e.rect.height)}};
        item["interactable"] = e.interactable;
        item["visible"] = e.alpha > 0 && !e.clipped;
        // What --tap would find: a finger on its centre presses it (or the button it sits in).
        item["tappable"] = inspector.problemWith(e).empty();
        // These two keys appear only on elements with the matching component; a reader has to
        // expect them to be absent elsewhere.
        if (const auto* slider = e.object->getComponent<engine::Slider>()) item["value"] = slider->value();
        if (const auto* field = e.object->getComponent<engine::TextField>()) item["focused"] = field->focused();
        list.push_back(std::move(item));
    }
    doc["elements"] = std::move(list);

    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // Text that is not valid UTF-8 is written with replacement characters, never refused.
    out << doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Closing flushes the buffer, so the test below also catches a write that fails only at the
    // end, as well as a file that never opened.
    out.close();
    if (!out) {
        engine::logError("UI dump " + path + " not written: the file cannot be written");
        return false;
    }
    engine::logInfo("Saved UI dump " + path + " at " + secondsText(static_cast<double>(frame) * FrameLoop::kFrame) +
                    " s");
    return true;
}

}  // namespace nebula
