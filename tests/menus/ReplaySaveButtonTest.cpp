// The result screen's save button: hidden with no shelf to save to; with one, a press asks
// once, says it is saving, and shows how it went when the answer comes (a failure may be
// tried again).
#include <gtest/gtest.h>

#include "core/ReplayShelf.h"
#include "menus/ReplaySaveButton.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {

using nebula::ReplaySaveButton;
using nebula::ReplayShelf;

struct Screen {
    engine::Runtime rt;
    engine::SceneObject& panel = rt.createObject("Panel");
    ReplaySaveButton* save = nullptr;
    engine::Button* button = nullptr;
    engine::Text* status = nullptr;

    // Built hidden, as the result screen is, and shown later.
    void build() {
        panel.setActive(false);
        rt.beginBuild();
        auto& o = rt.createObject("SaveReplay", &panel);
        save = &o.addComponent<ReplaySaveButton>();
        button = &o.addComponent<engine::Button>();
        status = &rt.createObject("Status", &panel).addComponent<engine::Text>();
        save->button = button;
        save->status = status;
        rt.endBuild();
        panel.setActive(true);
    }
};

TEST(ReplaySaveButton, IsNotShownWithoutAShelf) {
    Screen s;
    s.build();
    EXPECT_FALSE(s.save->object().activeSelf());
}

TEST(ReplaySaveButton, AsksOnceAndShowsTheAnswer) {
    Screen s;
    std::vector<ReplayShelf::Done> asked;
    ReplayShelf::install(s.rt).setSaver([&](ReplayShelf::Done done) {
        asked.push_back(std::move(done));
        return true;
    });
    s.build();
    ASSERT_TRUE(s.save->object().activeSelf());
    EXPECT_EQ(s.status->text, "");

    s.button->click();
    s.button->click();  // a second press while saving asks nothing more
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(s.status->text, ReplaySaveButton::kSaving);
    EXPECT_FALSE(s.button->interactable);

    asked[0]({false, "", "the disk is full"});
    EXPECT_EQ(s.status->text, ReplaySaveButton::kNotSaved);
    EXPECT_TRUE(s.button->interactable) << "a failed save may be tried again";
    EXPECT_FALSE(s.save->saved());

    s.button->click();
    ASSERT_EQ(asked.size(), 2u);
    asked[1]({true, "/data/replays/replay-000001-level01.jsonl", ""});
    EXPECT_EQ(s.status->text, ReplaySaveButton::kSaved);
    EXPECT_TRUE(s.save->saved());
    EXPECT_EQ(s.save->savedPath(), "/data/replays/replay-000001-level01.jsonl");
    EXPECT_FALSE(s.button->interactable);
    s.button->click();
    EXPECT_EQ(asked.size(), 2u);
}

// An answer that comes after the screen is gone reaches nothing.
TEST(ReplaySaveButton, AnAnswerAfterTheScreenIsGoneIsDropped) {
    Screen s;
    ReplayShelf::Done later;
    ReplayShelf::install(s.rt).setSaver([&](ReplayShelf::Done done) {
        later = std::move(done);
        return true;
    });
    s.build();
    s.button->click();
    s.rt.destroy(&s.panel);
    s.rt.step();
    ASSERT_TRUE(later);
    later({true, "x", ""});  // no crash, nothing to show it on
}

}  // namespace
