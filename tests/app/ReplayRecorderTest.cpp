// A whole session recorded as the game records it and played back: the tutorial and its
// reload (so the saved run starts halfway through a session, clock, generator and all), a
// focus loss that pauses the level, a rewarded video watched for the doubled reward and the
// result screen's save. Whatever the test does, it does through the input, as a player
// would, so the replay has it all; taking out the focus loss or the video makes it diverge.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "app/App.h"
#include "app/AutoplayRun.h"
#include "app/ReplayFile.h"
#include "app/ReplayLibrary.h"
#include "app/ReplayRecorder.h"
#include "app/ReplayRun.h"
#include "bot/UiInspector.h"
#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "menus/PauseKeyHandler.h"
#include "menus/ReplaySaveButton.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "scenes/GameScenes.h"
#include "scenes/shared/GameAssets.h"

namespace {

namespace fs = std::filesystem;
using nebula::Replay;
using nebula::ReplayEvent;

constexpr int kFinger = 1 << 21;  // clear of the bot's fingers

// The steps of the session, each taken once the screen allows it.
enum class Step { Tutorial, Level, Paused, Playing, Result, Video, Watched, Saving, Done };

class Session {
public:
    explicit Session(fs::path data) : data_(std::move(data)) {
        options_.headless = true;
        options_.dataDir = data_.string();
        options_.seed = 5;
        options_.frames = 60 * 300;  // a safety cap; the session ends itself
    }

    int run() {
        nebula::AppHooks hooks;
        hooks.setup = [this](engine::Runtime& rt, const nebula::Options& opts) {
            nebula::GameAssets::of(rt);
            nebula::registerGameScenes(rt);
            nebula::ReplayRecorder::Settings settings;
            settings.setup = {opts.ads, opts.callerId, opts.power};
            settings.keepAll = true;
            recorder_ = std::make_unique<nebula::ReplayRecorder>(rt, settings);
            nebula::AutoplayRun::Settings bot;
            bot.capSeconds = 1e9;
            bot_ = std::make_unique<nebula::AutoplayRun>(rt, bot);
            nebula::startLevelDirectly(rt, 0);
        };
        hooks.beforeStep = [this](engine::Runtime& rt) {
            bot_->beforeStep();
            act(rt);
            recorder_->beforeStep();
        };
        hooks.afterStep = [this](engine::Runtime&) { recorder_->afterStep(); };
        hooks.afterRun = [this](engine::Runtime&) {
            whole_ = recorder_->wholeRecording();
            recorder_.reset();
            bot_.reset();
        };
        const int code = nebula::runApp(options_, hooks);
        nebula::PlayerPreference::ResetForTests();
        return code;
    }

    Step step() const { return step_; }
    long long focusLostAt() const { return focusLostAt_; }
    const std::optional<Replay>& whole() const { return whole_; }

private:
    // A finger on the element's centre now, lifted on the next frame; false while a finger
    // could not press it.
    bool tap(engine::Runtime& rt, const std::string& path) {
        const auto target = nebula::UiInspector(rt).findTapTarget(path);
        if (!target.element) return false;
        lift_ = nebula::UiInspector::centre(*target.element);
        engine::Input::of(rt).fingerDown(kFinger, *lift_);
        return true;
    }

    void act(engine::Runtime& rt) {
        if (lift_) {
            engine::Input::of(rt).fingerUp(kFinger, *lift_);
            lift_.reset();
            return;
        }
        nebula::LevelManager* level = nebula::LevelManager::instance.get();
        const long long now = rt.time().frameCount;
        switch (step_) {
            case Step::Tutorial:
                // The tutorial's end reloads the level.
                if (level && firstLoad_ == 0) firstLoad_ = rt.sceneLoadCount();
                if (level && rt.sceneLoadCount() > firstLoad_ && firstLoad_ > 0) {
                    step_ = Step::Level;
                    levelStart_ = now;
                }
                break;
            case Step::Level:
                if (now - levelStart_ == 600) {
                    // As the window does when it loses focus.
                    recorder_->focusLost();
                    nebula::PauseKeyHandler::OnFocusLost(rt);
                    focusLostAt_ = now - levelStart_;
                    step_ = Step::Paused;
                }
                break;
            case Step::Paused:
                if (tap(rt, "PausePanel/Panel/Resume")) step_ = Step::Playing;
                break;
            case Step::Playing:
                if (bot_->resultShown() && tap(rt, "WinLosePanel/Panel/DoubleReward")) step_ = Step::Video;
                break;
            case Step::Video:
                if (tap(rt, "RewardedVideo/Close")) step_ = Step::Watched;
                break;
            case Step::Watched:
                if (tap(rt, "WinLosePanel/Panel/SaveReplay")) step_ = Step::Saving;
                break;
            case Step::Saving:
                for (auto* button : rt.findComponents<nebula::ReplaySaveButton>())
                    if (button->saved()) {
                        saved_ = button->savedPath();
                        step_ = Step::Done;
                    }
                break;
            case Step::Done:
                rt.requestQuit();
                break;
            case Step::Result:
                break;
        }
    }

    fs::path data_;
    nebula::Options options_;
    std::unique_ptr<nebula::ReplayRecorder> recorder_;
    std::unique_ptr<nebula::AutoplayRun> bot_;
    std::uint64_t firstLoad_ = 0;
    Step step_ = Step::Tutorial;
    long long levelStart_ = 0;
    long long focusLostAt_ = -1;
    std::optional<engine::Vec2> lift_;
    std::string saved_;
    std::optional<Replay> whole_;
};

class RecordedSession : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("nebula_session_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Played {
        int status = -1;
        std::string out;
    };
    Played replay(const fs::path& file) {
        nebula::Options options;
        options.headless = true;
        options.replay = file.string();
        std::ostringstream out;
        Played p;
        p.status = nebula::runGame(options, out);
        p.out = out.str();
        nebula::PlayerPreference::ResetForTests();
        return p;
    }
    fs::path dir;
};

TEST_F(RecordedSession, PlaysBackToTheBitAndEachRecordedEventCounts) {
    Session session(dir / "data");  // a fresh save: the tutorial comes first
    EXPECT_EQ(session.run(), 0);
    ASSERT_EQ(session.step(), Step::Done) << "the session did not get through its steps";
    const auto saved = nebula::ReplayLibrary::list(dir / "data" / "replays");
    ASSERT_EQ(saved.size(), 1u);
    std::string error;
    const auto run = nebula::ReplayFile::load(saved[0], &error);
    ASSERT_TRUE(run) << error;
    EXPECT_GT(run->start.clock.frameCount, 600) << "the saved run starts after the tutorial";
    long long focusFrame = -1, videoFrame = -1;
    for (const ReplayEvent& e : run->events) {
        if (e.kind == ReplayEvent::Kind::FocusLost) focusFrame = e.frame;
        if (e.kind == ReplayEvent::Kind::Video) videoFrame = e.frame;
    }
    // Fed after the step in which the level was built: frame 600 of the run is that many on.
    EXPECT_EQ(focusFrame, session.focusLostAt());
    ASSERT_GT(videoFrame, focusFrame);

    const Played back = replay(saved[0]);
    EXPECT_EQ(back.status, 0) << back.out;
    EXPECT_NE(back.out.find(run->summary + "\nreplay=matched hash=" + nebula::ReplayFile::hex(run->finalHash)),
              std::string::npos)
        << back.out;

    // The whole session, from the tutorial on, as --record writes it.
    ASSERT_TRUE(session.whole());
    EXPECT_EQ(session.whole()->start.clock.frameCount, 0);
    ASSERT_TRUE(nebula::ReplayFile::save(*session.whole(), dir / "whole.jsonl", &error)) << error;
    const Played all = replay(dir / "whole.jsonl");
    EXPECT_EQ(all.status, 0) << all.out;
    EXPECT_NE(all.out.find("replay=matched"), std::string::npos) << all.out;

    // Without the focus loss the level never pauses; without the video the reward is not doubled.
    for (const ReplayEvent::Kind kind : {ReplayEvent::Kind::FocusLost, ReplayEvent::Kind::Video}) {
        Replay edited = *run;
        long long at = -1;
        std::erase_if(edited.events, [&](const ReplayEvent& e) {
            if (e.kind != kind) return false;
            at = e.frame;
            return true;
        });
        ASSERT_GE(at, 0);
        const fs::path file = dir / "edited.jsonl";
        ASSERT_TRUE(nebula::ReplayFile::save(edited, file, &error)) << error;
        engine::LogCapture log;
        const Played p = replay(file);
        EXPECT_EQ(p.status, 5);
        // The event took effect in frame at + 1: the hash after the next whole second differs.
        const long long second = (at + 1 + 59) / 60;
        EXPECT_NE(p.out.find("replay=diverged at=" + std::to_string(second) + " "), std::string::npos)
            << p.out << " (the event at frame " << at << ")";
    }
}

// Away from the level, the run it could have saved is dropped (and its memory with it); a
// recording for --record keeps everything from its first level on.
TEST(ReplayRecorder, KeepsTheLevelRunOnlyWhileItsSceneIsUp) {
    for (const bool keepAll : {false, true}) {
        SCOPED_TRACE(keepAll);
        engine::Runtime rt(3);
        engine::Input::of(rt);
        nebula::GameAssets::of(rt);
        nebula::registerGameScenes(rt);
        nebula::ReplayRecorder::Settings settings;
        settings.keepAll = keepAll;
        nebula::ReplayRecorder recorder(rt, settings);
        EXPECT_FALSE(recorder.lastRun());
        ASSERT_TRUE(nebula::startLevelDirectly(rt, 0));
        for (int i = 0; i < 120; ++i) {
            engine::Input::of(rt).fingerDown(7, {100, 100 + static_cast<float>(i)});
            recorder.beforeStep();
            engine::Input::of(rt).beginFrame();
            rt.step();
            recorder.afterStep();
        }
        const auto run = recorder.lastRun();
        ASSERT_TRUE(run);
        EXPECT_EQ(run->frames, 120);
        EXPECT_EQ(run->events.size(), 120u);
        EXPECT_EQ(run->hashes.size(), 3u);  // at 0, 60 and 120 frames
        rt.loadScene(1);
        EXPECT_EQ(static_cast<bool>(recorder.lastRun()), false);
        EXPECT_EQ(static_cast<bool>(recorder.wholeRecording()), keepAll);
        rt.clear();
        nebula::PlayerPreference::ResetForTests();
    }
}

}  // namespace
