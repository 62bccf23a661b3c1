/*
 * Counts the frames of a whole run and keeps a summary of the level now being played. beforeStep()
 * notices a new level manager and restarts the summary, hands out the starting weapon power once
 * the guns are ready, refreshes score, time and kills until the win/lose panel is active, then
 * lets the bot feed its input. over() reads the same frame counters to end the run.
 */
#include "app/AutoplayRun.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "level/LevelManager.h"
#include "level/Player.h"
#include "level/PlayerShooting.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

namespace {

constexpr double kFrame = engine::Runtime::kDefaultFrame;

const char* resultWord(RunSummary::Result r) {
    switch (r) {
        case RunSummary::Result::Won: return "won";
        case RunSummary::Result::Lost: return "lost";
        case RunSummary::Result::Timeout: return "timeout";
        case RunSummary::Result::Stopped: return "stopped";
    }
    return "stopped";
}

}  // namespace

std::string summaryLine(const RunSummary& s) {
    char text[160];
    // snprintf cuts the line off at the buffer's size and still terminates it, so a long line gets
    // shorter instead of overflowing. A time of 12.34 prints as 12.3.
    std::snprintf(text, sizeof text, "level=%d result=%s score=%d time=%.1f kills=%d", s.level, resultWord(s.result),
                  s.score, s.seconds, s.kills);
    return text;
}

AutoplayRun::AutoplayRun(engine::Runtime& runtime, Settings settings) : runtime_(runtime), settings_(settings) {
    if (settings_.autoplay) pilot_ = std::make_unique<AutoPilot>(runtime_);
    summary_.level = PlayerPreference::SaturatingAdd(PlayerPreference::levelNo(), 1);  // a damaged save never wraps it
}

AutoplayRun::~AutoplayRun() = default;

// Resets what belongs to one level but leaves frames_ running, so the cap in capped() covers the
// whole run, retries included.
void AutoplayRun::levelStarted(LevelManager& level) {
    level_ = &level;
    startFrame_ = frames_;
    resultFrame_ = -1;
    powerGiven_ = false;
    poweredDrone_ = nullptr;
    // The stored kill total spans levels, so its value now is the baseline: 120 at the start and
    // 135 later give 15 kills.
    killsAtStart_ = PlayerPreference::readInt(keys::kTotalKills);
    summary_ = RunSummary{};
    summary_.level = PlayerPreference::SaturatingAdd(PlayerPreference::levelNo(), 1);  // a damaged save never wraps it
}

void AutoplayRun::beforeStep() {
    ++frames_;
    // A new level manager is a new run of a level (a start, a retry, the tutorial's reload).
    if (LevelManager* level = LevelManager::instance.get(); level && level != level_.get()) levelStarted(*level);

    LevelManager* level = level_.get();
    if (level && settings_.power && !powerGiven_) {
        // The first drone of the level, once it has started (its own start sets the power).
        Player* player = Player::instance.get();
        auto* guns = player ? player->getComponent<PlayerShooting>() : nullptr;
        if (guns && guns->started()) {
            // The clamp needs maxweaponPower to be at least 1.
            guns->weaponPower = std::clamp(*settings_.power, 1, guns->maxweaponPower);
            level->UpdateBulletCountUI(guns->weaponPower);
            powerGiven_ = true;
        }
    }

    if (level && startFrame_ >= 0) {
        const long long played = frames_ - startFrame_;
        // Once resultFrame_ is set the numbers are frozen, so what happens behind the result
        // screen no longer changes the summary.
        if (resultFrame_ < 0) {
            const GameManager* gm = GameManager::instance.get();
            summary_.score = gm ? gm->scoreLevel : 0;
            summary_.seconds = static_cast<double>(played) * kFrame;
            summary_.kills = PlayerPreference::readInt(keys::kTotalKills) - killsAtStart_;
            if (level->winlosePanel && level->winlosePanel->activeInHierarchy()) {
                resultFrame_ = frames_;
                // Without a game manager the result counts as lost.
                summary_.result = gm && gm->levelWin ? RunSummary::Result::Won : RunSummary::Result::Lost;
                engine::logInfo("Autoplay: " + summaryLine(summary_));
            }
        }
    }
    if (resultFrame_ < 0 && capped()) summary_.result = RunSummary::Result::Timeout;
    if (pilot_) pilot_->update();
}

bool AutoplayRun::capped() const { return static_cast<double>(frames_) * kFrame >= settings_.capSeconds; }

bool AutoplayRun::over() const {
    if (capped()) return true;
    // At 60 frames a second, a linger of 1.0 ends the run about 60 frames after the result
    // appeared.
    return resultFrame_ >= 0 && static_cast<double>(frames_ - resultFrame_) * kFrame >= settings_.resultLinger;
}

}  // namespace nebula
