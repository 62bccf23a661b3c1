#pragma once
// A runtime as the app makes it (logical screen, generated assets, an in-memory store) with a
// log capture, for building the game's scenes and templates in tests.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/WallClock.h"
#include "scenes/shared/GameAssets.h"

namespace scenetest {

class SceneTest : public ::testing::Test {
protected:
    engine::LogCapture log;  // first: the runtime's teardown may still write
    engine::Runtime rt{5};

    SceneTest() {
        nebula::PlayerPreference::ResetForTests();
        rt.setService(std::make_shared<engine::Screen>());
        nebula::GameAssets::of(rt);
    }
    ~SceneTest() override { nebula::PlayerPreference::ResetForTests(); }

    // A player who has accepted the consent, seen the story, done the tutorial and claimed
    // today's daily reward an hour ago (the wall clock fixed, as --now fixes it), so the menu
    // opens on its home screen.
    void setReturningPlayer() {
        setTutorialDone(true);
        rt.prefs().setInt(nebula::keys::kFirstTime.name, 1);
        rt.prefs().setInt(nebula::keys::kIsFirstTimeConscent.name, 1);
        rt.prefs().setInt(nebula::keys::kLastReward.name, 1);
        rt.prefs().setString(nebula::keys::kLastRewardTime.name, "2027-01-05T09:00:00.0000000+00:00");
        engine::WallClock::of(rt).startAt(*engine::WallTime::parse("2027-01-05T10:00:00.0000000+00:00"));
    }

    void setTutorialDone(bool done) { rt.prefs().setInt(nebula::keys::kTutorialLevel.name, done ? 1 : 0); }
    void setLevel(int levelNo) { rt.prefs().setInt(nebula::keys::kLevelNo.name, levelNo); }

    engine::Camera& addCamera() {
        auto& o = rt.createObject("Main Camera");
        auto& cam = o.addComponent<engine::Camera>();
        cam.orthographicSize = 10.0f * 960 / 540 / 2;
        return cam;
    }

    // Every error line, for the failure message.
    std::string errors() const {
        std::string out;
        for (const auto& line : log.lines(engine::LogLevel::Error)) out += "\n  " + line;
        return out;
    }
};

}  // namespace scenetest
