// Touch phases from raw finger events, keys, and the scripted source that drives them.
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/ScriptedInput.h"

namespace {

using engine::Input;
using engine::ScriptedInput;
using engine::TouchPhase;
using engine::Vec2;

const char* phaseName(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

// One line per frame: each touch as "id:Phase@x,y", or "-" when the screen is empty.
std::string describe(const Input& in) {
    if (in.touchCount() == 0) return "-";
    std::string s;
    for (const auto& t : in.touches()) {
        if (!s.empty()) s += " ";
        s += std::to_string(t.fingerId) + ":" + phaseName(t.phase) + "@" + std::to_string(static_cast<int>(t.position.x)) +
             "," + std::to_string(static_cast<int>(t.position.y));
    }
    return s;
}

std::vector<std::string> play(ScriptedInput& script, int frames) {
    std::vector<std::string> out;
    for (int i = 0; i < frames; ++i) {
        script.feed();
        out.push_back(describe(script.input()));
    }
    return out;
}

using Lines = std::vector<std::string>;

TEST(InputPhases, ScriptedDragComesOutInOrder) {
    Input in;
    ScriptedInput script(in);
    long long end = 0;
    script.drag(1, 0, {100, 100}, {130, 160}, 3, &end);
    EXPECT_EQ(end, 5);
    EXPECT_EQ(play(script, 7), (Lines{"-", "0:Began@100,100", "0:Moved@110,120", "0:Moved@120,140", "0:Moved@130,160",
                                      "0:Ended@130,160", "-"}));
    EXPECT_TRUE(script.finished());
}

TEST(InputPhases, HeldStillIsStationaryAndDeltaFollowsMoves) {
    Input in;
    ScriptedInput script(in);
    script.down(0, 3, {10, 10}).move(2, 3, {15, 12}).move(3, 3, {15, 12}).up(4, 3, {15, 12});
    EXPECT_EQ(play(script, 6), (Lines{"3:Began@10,10", "3:Stationary@10,10", "3:Moved@15,12", "3:Stationary@15,12",
                                      "3:Ended@15,12", "-"}));
    Input in2;
    in2.fingerDown(1, {0, 0});
    in2.beginFrame();
    EXPECT_EQ(in2.getTouch(0).deltaPosition, Vec2{});
    in2.fingerMove(1, {4, 3});
    in2.fingerMove(1, {6, 8});
    in2.beginFrame();
    EXPECT_EQ(in2.getTouch(0).deltaPosition, (Vec2{6, 8}));
}

TEST(InputPhases, DownAndUpInOneFrameStillBeginsThenEnds) {
    Input in;
    in.fingerDown(0, {5, 5});
    in.fingerMove(0, {6, 6});
    in.fingerUp(0, {7, 7});
    in.beginFrame();
    EXPECT_EQ(describe(in), "0:Began@6,6");
    in.beginFrame();
    EXPECT_EQ(describe(in), "0:Ended@7,7");
    in.beginFrame();
    EXPECT_EQ(describe(in), "-");

    // A second press of the same finger in that frame waits for the next one.
    in.fingerDown(0, {1, 1});
    in.fingerUp(0, {1, 1});
    in.fingerDown(0, {2, 2});
    in.beginFrame();
    EXPECT_EQ(describe(in), "0:Began@1,1");
    in.beginFrame();
    EXPECT_EQ(describe(in), "0:Ended@1,1");
    in.beginFrame();
    EXPECT_EQ(describe(in), "0:Began@2,2");
    in.beginFrame();
    EXPECT_EQ(describe(in), "0:Stationary@2,2");

    // A held finger let go and pressed again in one frame: it ends, then begins anew.
    Input held;
    held.fingerDown(4, {10, 10});
    held.beginFrame();
    held.fingerUp(4, {10, 10});
    held.fingerDown(4, {50, 50});
    held.fingerMove(4, {55, 50});
    held.beginFrame();
    EXPECT_EQ(describe(held), "4:Ended@10,10");
    held.beginFrame();
    EXPECT_EQ(describe(held), "4:Began@55,50");
}

TEST(InputPhases, TwoFingersKeepTheirOrderAndCancelEndsBoth) {
    Input in;
    ScriptedInput script(in);
    script.down(0, 7, {1, 1}).down(1, 2, {2, 2}).move(2, 7, {3, 3}).cancel(3);
    EXPECT_EQ(play(script, 4), (Lines{"7:Began@1,1", "7:Stationary@1,1 2:Began@2,2", "7:Moved@3,3 2:Stationary@2,2",
                                      "7:Canceled@3,3 2:Canceled@2,2"}));
    ASSERT_NE(in.findTouch(7), nullptr);
    EXPECT_EQ(in.findTouch(1), nullptr);
    EXPECT_EQ(play(script, 1), (Lines{"-"}));
}

TEST(InputPhases, StrayEventsAndBadIndexAreHarmless) {
    engine::LogCapture logs;
    Input in;
    in.fingerMove(4, {1, 1});
    in.fingerUp(5, {1, 1});
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    EXPECT_EQ(in.getTouch(0).fingerId, 0);
    EXPECT_EQ(logs.errorCount(), 1);
}

TEST(InputKeys, PressedForOneFrame) {
    Input in;
    ScriptedInput script(in);
    script.key(1, engine::Key::Escape);
    script.feed();
    EXPECT_FALSE(in.keyDown(engine::Key::Escape));
    script.feed();
    EXPECT_TRUE(in.keyDown(engine::Key::Escape));
    EXPECT_FALSE(in.keyDown(engine::Key::Space));
    script.feed();
    EXPECT_FALSE(in.keyDown(engine::Key::Escape));
}

TEST(InputKeys, TextAndKeysArriveInTheirOrderForOneFrame) {
    Input in;
    ScriptedInput script(in);
    script.text(0, "ab").key(0, engine::Key::Backspace).text(0, "\xC3\xA9").key(0, engine::Key::Enter);
    in.typeText("");  // nothing typed is no event
    script.feed();
    ASSERT_EQ(in.typed().size(), 4u);
    EXPECT_EQ(in.typed()[0].text, "ab");
    EXPECT_EQ(in.typed()[1].key, engine::Key::Backspace);
    EXPECT_TRUE(in.typed()[1].text.empty());
    EXPECT_EQ(in.typed()[2].text, "\xC3\xA9");
    EXPECT_EQ(in.typed()[3].key, engine::Key::Enter);
    EXPECT_TRUE(in.keyDown(engine::Key::Backspace));
    script.feed();
    EXPECT_TRUE(in.typed().empty());
    EXPECT_FALSE(in.keyDown(engine::Key::Backspace));
}

// Per frame: "D" pressed this frame (and so held), "H" held from before, "-" neither.
std::string heldLine(const Input& in, engine::Key key) {
    if (in.keyDown(key)) return "D";
    return in.keyHeld(key) ? "H" : "-";
}

TEST(InputKeys, AHeldKeyStaysDownUntilReleasedAndATapShorterThanAFrameCountsOnce) {
    Input in;
    ScriptedInput script(in);
    script.holdKey(1, engine::Key::Up).releaseKey(4, engine::Key::Up);
    script.holdKey(6, engine::Key::Up).releaseKey(6, engine::Key::Up);  // down and up between two frames
    std::vector<std::string> lines;
    for (int f = 0; f < 8; ++f) {
        script.feed();
        lines.push_back(heldLine(in, engine::Key::Up));
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"-", "D", "H", "H", "-", "-", "D", "-"}));
}

TEST(InputKeys, TwoSourcesHoldingOneKeyKeepItDownUntilBothLetGo) {
    Input in;
    in.holdKey(engine::Key::Left);  // the arrow
    in.holdKey(engine::Key::Left);  // the d-pad
    in.beginFrame();
    in.releaseKey(engine::Key::Left);
    in.beginFrame();
    EXPECT_TRUE(in.keyHeld(engine::Key::Left));
    in.releaseKey(engine::Key::Left);
    in.beginFrame();
    EXPECT_FALSE(in.keyHeld(engine::Key::Left));
    in.releaseKey(engine::Key::Left);  // one release too many leaves no debt
    in.holdKey(engine::Key::Left);
    in.beginFrame();
    EXPECT_TRUE(in.keyHeld(engine::Key::Left));

    // Losing focus lets go of everything; the stick too.
    in.setStick({0.5f, -0.25f});
    in.beginFrame();
    EXPECT_EQ(in.stick(), (Vec2{0.5f, -0.25f}));
    in.releaseAll();
    in.beginFrame();
    EXPECT_FALSE(in.keyHeld(engine::Key::Left));
    EXPECT_EQ(in.stick(), Vec2{});
}

TEST(InputKeys, AConsumedKeyIsGoneForTheRestOfTheFrameOnly) {
    Input in;
    in.holdKey(engine::Key::Enter);
    in.typeText("x");
    in.setStick({1, 0});
    in.beginFrame();
    in.consume(engine::Key::Enter);
    in.consumeStick();
    EXPECT_FALSE(in.keyDown(engine::Key::Enter));
    EXPECT_FALSE(in.keyHeld(engine::Key::Enter));
    ASSERT_EQ(in.typed().size(), 1u);  // the typed text stays, the Enter left it
    EXPECT_EQ(in.typed()[0].text, "x");
    EXPECT_EQ(in.stick(), Vec2{});
    in.beginFrame();
    EXPECT_TRUE(in.keyHeld(engine::Key::Enter));
    EXPECT_EQ(in.stick(), (Vec2{1, 0}));
}

TEST(InputKeys, NamesRoundTrip) {
    for (int k = 0; k < static_cast<int>(engine::Key::Count); ++k) {
        const auto key = static_cast<engine::Key>(k);
        EXPECT_EQ(engine::keyFromName(engine::keyName(key)), key) << engine::keyName(key);
    }
    EXPECT_FALSE(engine::keyFromName("Up"));
    EXPECT_FALSE(engine::keyFromName(""));
    EXPECT_FALSE(engine::keyFromName("none"));
}

TEST(ScriptedInputRun, FeedsBeforeEachStepOfTheRuntimesOwnInput) {
    engine::Runtime rt;
    Input& in = Input::of(rt);
    EXPECT_EQ(&Input::of(rt), &in);
    ScriptedInput script(in);
    script.tap(2, 1, {50, 60});
    std::vector<long long> beganFrames;
    struct Watch : engine::Component {
        std::vector<long long>* out = nullptr;
        void onFrame() override {
            const Input& i = Input::of(runtime());
            if (i.touchCount() == 1 && i.getTouch(0).phase == TouchPhase::Began) out->push_back(time().frameCount);
        }
    };
    rt.createObject("watch").addComponent<Watch>().out = &beganFrames;
    script.run(rt, 5);
    EXPECT_EQ(beganFrames, (std::vector<long long>{3}));  // the third frame stepped plays timeline frame 2
    EXPECT_EQ(script.frame(), 5);
}

// What a replay records: every event as it is fed, in order, whoever fed it; fed back into
// a fresh input, the events make the same frames.
TEST(InputRecording, TheListenerHearsEveryEventAndFeedingThemBackMakesTheSameFrames) {
    Input original;
    std::vector<std::pair<int, engine::InputEvent>> heard;  // (frame, event)
    int frame = 0;
    original.setFeedListener([&](const engine::InputEvent& e) { heard.emplace_back(frame, e); });
    ScriptedInput script(original);
    script.drag(0, 4, {100, 100}, {160, 130}, 3).tap(2, 9, {20, 20}).key(3, engine::Key::Escape).text(4, "Ada");
    script.cancel(6);
    std::vector<std::string> frames;
    for (; frame < 8; ++frame) {
        script.feed();
        frames.push_back(describe(original));
    }
    // By frame, in the order fed: the drag's down, its moves and up, the tap, the key, the text.
    std::vector<std::string> order;
    for (const auto& [f, e] : heard) {
        static const char* const kKinds[] = {"down", "move", "up", "cancel", "key", "text"};
        order.push_back(std::to_string(f) + ":" + kKinds[static_cast<int>(e.kind)] +
                        (e.kind <= engine::InputEvent::Kind::Up ? std::to_string(e.fingerId) : e.text));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"0:down4", "1:move4", "2:move4", "2:down9", "3:move4", "3:up9", "3:key",
                                               "4:up4", "4:textAda", "6:cancel"}));

    Input copy;
    std::vector<std::string> again;
    std::vector<std::string> typed;
    std::size_t next = 0;
    for (int f = 0; f < 8; ++f) {
        for (; next < heard.size() && heard[next].first == f; ++next) copy.feed(heard[next].second);
        copy.beginFrame();
        again.push_back(describe(copy));
        for (const auto& t : copy.typed()) typed.push_back(t.text.empty() ? "key" : t.text);
    }
    EXPECT_EQ(again, frames);
    EXPECT_EQ(typed, (std::vector<std::string>{"key", "Ada"}));
}

// A finger held down while a level loads is still down in the replay's fresh input: its next
// move is a Moved, never a second Began, and events still waiting come in the next frame.
TEST(InputRecording, WhatIsHeldBetweenFramesCarriesOverToAnotherInput) {
    Input original;
    original.fingerDown(1, {10, 10});
    original.beginFrame();
    original.fingerMove(1, {30, 10});
    original.fingerUp(2, {0, 0});  // a stray up: nothing
    original.fingerDown(3, {50, 50});
    original.fingerUp(3, {50, 50});
    original.beginFrame();
    original.fingerDown(3, {55, 55});  // the second press of finger 3 waits a frame
    original.beginFrame();
    const Input::Held held = original.held();

    Input copy;
    int heard = 0;
    copy.setFeedListener([&](const engine::InputEvent&) { ++heard; });
    copy.restoreHeld(held);
    EXPECT_EQ(heard, 0) << "what is restored is no new event";
    for (Input* in : {&original, &copy}) in->fingerMove(1, {40, 20});
    std::vector<std::string> a, b;
    for (int f = 0; f < 3; ++f) {
        original.beginFrame();
        copy.beginFrame();
        a.push_back(describe(original));
        b.push_back(describe(copy));
    }
    EXPECT_EQ(b, a);
    EXPECT_EQ(a[0].substr(0, 12), "1:Moved@40,2");
}

}  // namespace

// Keys held down and the stick, as a keyboard and a controller give them, are heard and fed
// back like touches, and a snapshot of what is held (a level starting mid-drag) comes back.
TEST(InputRecording, HeldKeysAndTheStickAreHeardAndFedBackToTheSameFrames) {
    using engine::Key;
    Input original;
    std::vector<std::pair<int, engine::InputEvent>> heard;
    int frame = 0;
    original.setFeedListener([&](const engine::InputEvent& e) { heard.emplace_back(frame, e); });
    auto state = [](const Input& in) {
        return std::to_string(in.keyDown(Key::Left)) + std::to_string(in.keyHeld(Key::Left)) +
               std::to_string(in.keyHeld(Key::Up)) + "/" + std::to_string(in.stick().x) + "," +
               std::to_string(in.stick().y);
    };
    std::vector<std::string> frames;
    for (; frame < 6; ++frame) {
        if (frame == 0) original.holdKey(Key::Left);
        if (frame == 1) original.setStick({0.5f, -0.5f});
        if (frame == 2) original.holdKey(Key::Up);
        if (frame == 3) original.releaseKey(Key::Left);
        if (frame == 4) original.releaseAll();
        original.beginFrame();
        frames.push_back(state(original));
    }
    ASSERT_EQ(heard.size(), 5u);

    Input copy;
    std::vector<std::string> again;
    std::size_t next = 0;
    for (int f = 0; f < 6; ++f) {
        for (; next < heard.size() && heard[next].first == f; ++next) copy.feed(heard[next].second);
        copy.beginFrame();
        again.push_back(state(copy));
    }
    EXPECT_EQ(again, frames);

    // Held at a snapshot: the keys and the stick come back without a fresh press.
    Input held;
    held.holdKey(Key::Right);
    held.setStick({0, 1});
    held.beginFrame();
    held.beginFrame();
    Input restored;
    restored.restoreHeld(held.held());
    restored.beginFrame();
    EXPECT_TRUE(restored.keyHeld(Key::Right));
    EXPECT_FALSE(restored.keyDown(Key::Right)) << "held since before, not pressed now";
    EXPECT_EQ(restored.stick().y, 1.0f);
}
