#pragma once
// The menu player: plays the game's screens as a player would, from whatever it finds on the
// screen and in the save, so it picks up after a restart in the middle of anything. It reads
// the UI elements (UiInspector, as --dump-ui lists them) and the preference store, and acts
// only with a finger on an element's centre (as --tap does) and the Escape key; the level
// itself is flown by the AutoPilot. It keeps no clock of its own and draws no random numbers,
// so a seeded run replays exactly.
//
// What it buys, each time it is on the home screen with something affordable (one rule, in
// this order, until nothing more is affordable):
//   1. an upgrade of the selected drone (1000 coins, then gems), while it is below the top level;
//   2. the lowest-numbered drone not owned that coins or gems can pay now (buying selects it);
//   3. the lowest-numbered power-up of the store not owned that coins or gems can pay now.
// With videos it also watches, once a visit each: the four home offers, the gem packs and a
// refill of any boost out of stock, the videos of the lowest-numbered video drone not owned
// (up to three a visit), the daily reward's 2x and every result screen's 2x. Without videos it
// never taps a video button. At a briefing it takes the first boost it has in stock.
#include <set>
#include <string>
#include <vector>

#include "bot/UiInspector.h"

namespace engine {
class Runtime;
}

namespace nebula {

class MenuBot {
public:
    struct Settings {
        bool watchVideos = false;
        int levelsPerVisit = 3;  // results seen before the visit ends at the home screen
        int targetLevel = 50;    // the visit ends at home once this level (1-based) is won
        double missAfter = 10;   // seconds an element it wants may stay out of a finger's reach
        double levelCap = 600;   // seconds a level may last before it leaves by the pause panel
        int repeatLimit = 12;    // the same tap this many times in a row does nothing: a fault
    };

    MenuBot(engine::Runtime& runtime, Settings settings);

    // Once a frame, before the input's frame begins.
    void update();

    // Back at the home screen with the visit's levels played (or the target won).
    bool visitDone() const { return done_; }
    // A tap it needed could not be made (missing, hidden or covered too long): the reason.
    bool failed() const { return !problem_.empty(); }
    const std::string& problem() const { return problem_; }
    // Result screens seen in this run.
    int resultsSeen() const { return resultsSeen_; }
    int taps() const { return taps_; }

private:
    // What one look at the screen decides.
    struct Action {
        enum class Kind { Wait, Tap, Escape } kind = Kind::Wait;
        std::string path;  // the element a tap wants
    };

    void look();
    Action decide();
    Action decideLevel();
    Action decideHangar();
    Action decideHome();
    Action decideMap();
    Action decideBriefing();
    // A tap on `path`, wanted until a finger reaches it (or missAfter passes).
    static Action tapOn(std::string path) { return {Action::Kind::Tap, std::move(path)}; }

    bool shows(const std::string& prefix) const;  // a visible element under this path
    const UiElement* find(const std::string& path) const;
    bool tappable(const std::string& path) const;
    std::string textOf(const std::string& path) const;

    int prefsInt(const std::string& key, int fallback) const;
    bool droneOwned(int drone) const;
    bool itemOwned(int item) const;
    int nextLevel() const;  // 0-based, the level the map should open
    // The next purchase the policy makes, as a hangar tab and entry; empty when none.
    struct Plan {
        enum class Kind { None, Upgrade, Drone, VideoDrone, Item, GemPack, Refill } kind = Kind::None;
        int index = -1;
    };
    Plan plan() const;
    bool once(const std::string& what);  // true the first time in this run

    engine::Runtime& runtime_;
    Settings settings_;
    long long frame_ = 0;
    long long nextLook_ = 0;
    std::vector<UiElement> elements_;

    // The finger of a tap in progress.
    int finger_ = 0;
    bool fingerDown_ = false;
    engine::Vec2 tapAt_;

    std::string wanted_;  // the path it waits to reach
    long long wantedSince_ = 0;
    std::string lastTap_;
    int repeats_ = 0;

    int resultsSeen_ = 0;
    bool onResult_ = false;  // the result screen it has counted is still up
    long long resultSince_ = 0;
    int shoppedAt_ = -1;     // resultsSeen_ when the hangar had nothing more to offer
    int videosForDrones_ = 0;
    int lastScene_ = -1;
    long long sceneSince_ = 0;
    bool boostTaken_ = false;
    bool buying_ = false;  // it asked for the purchase whose confirmation may show
    std::set<std::string> done_once_;
    bool done_ = false;
    std::string problem_;
    int taps_ = 0;
};

}  // namespace nebula
