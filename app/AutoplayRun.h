#pragma once
// Watches one run of the game for the app: drives the bot when autoplay is on, gives the
// first drone of each level its starting power (--power), notes the level's start and
// result, and decides when a headless autoplay run is over.
#include <memory>
#include <optional>
#include <string>

#include "bot/AutoPilot.h"
#include "platform/engine/Ref.h"

namespace engine {
class Runtime;
}

namespace nebula {

class LevelManager;
class Player;

// What the last line of an autoplay run says.
struct RunSummary {
    int level = 0;  // 1-based, as players count
    // Stopped: --frames, --seconds or a closed window ended the run before a result;
    // Timeout: the level never reached its result within the autoplay cap.
    enum class Result { Won, Lost, Timeout, Stopped } result = Result::Stopped;
    int score = 0;
    double seconds = 0;  // simulated seconds from the level's start to its result screen
    int kills = 0;       // enemies destroyed in this run of the level
};

// "level=N result=won|lost|timeout|stopped score=S time=SECONDS kills=K"
std::string summaryLine(const RunSummary& summary);

class AutoplayRun {
public:
    struct Settings {
        bool autoplay = true;
        std::optional<int> power;    // the drone's starting weapon power, 1 to 9
        double resultLinger = 1.0;   // seconds the result screen shows before a headless run ends
        double capSeconds = 600;     // a run that never reaches a result ends here
    };

    AutoplayRun(engine::Runtime& runtime, Settings settings);
    ~AutoplayRun();

    // Once a frame before the input's frame begins.
    void beforeStep();
    // True when a headless run has seen enough (the result for a while, or the cap).
    bool over() const;
    const RunSummary& summary() const { return summary_; }
    bool resultShown() const { return resultFrame_ >= 0; }
    const AutoPilot* pilot() const { return pilot_.get(); }

private:
    void levelStarted(LevelManager& level);
    bool capped() const;

    engine::Runtime& runtime_;
    Settings settings_;
    std::unique_ptr<AutoPilot> pilot_;
    RunSummary summary_;
    engine::Ref<LevelManager> level_;
    engine::Ref<Player> poweredDrone_;
    bool powerGiven_ = false;
    long long frames_ = 0;
    long long startFrame_ = -1;
    long long resultFrame_ = -1;
    int killsAtStart_ = 0;
};

}  // namespace nebula
