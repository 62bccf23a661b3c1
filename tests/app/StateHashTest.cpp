// The state hash a replay is checked by: it moves with everything that decides the run from
// here on, and with nothing a replay cannot or need not put back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/StateHash.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

using nebula::StateHash;

// A small world: a scene object, one kept across loads, the game manager and some progress.
struct World {
    engine::Runtime rt{9};
    engine::SceneObject& ship = rt.createObject("Ship");
    engine::SceneObject& kept = rt.createObject("AdOverlay");
    nebula::GameManager& gm = rt.createObject("GameManager").addComponent<nebula::GameManager>();
    World() {
        rt.keepAcrossLoads(kept);
        ship.transform().setPosition({1, 2, 0});
        rt.prefs().setInt(nebula::keys::kCoin.name, 100);
    }
    ~World() { nebula::PlayerPreference::ResetForTests(); }
};

struct Change {
    std::string name;
    std::function<void(World&)> apply;
    bool counts;
};

TEST(StateHash, MovesWithWhatDecidesTheRunAndNothingElse) {
    const std::vector<Change> changes = {
        {"aShipMoves",
         [](World& w) {
             w.ship.transform().setPosition({1, 2.0001f, 0});
         },
         true},
        {"aShipTurns", [](World& w) { w.ship.transform().setRotation(5); }, true},
        {"aShipIsHidden", [](World& w) { w.ship.setActive(false); }, true},
        {"aShipIsMade", [](World& w) { w.rt.createObject("Bullet"); }, true},
        {"theScoreGoesUp", [](World& w) { w.gm.scoreLevel += 5; }, true},
        {"aNumberIsDrawn", [](World& w) { w.rt.random().nextU32(); }, true},
        {"theCoinsChange", [](World& w) { w.rt.prefs().setInt(nebula::keys::kCoin.name, 101); }, true},
        {"aBoostStockChanges", [](World&) { nebula::PlayerPreference::powerUps[1] += 1; }, true},
        {"aFrameGoesBy", [](World& w) { w.rt.step(); }, true},
        {"theGameIsPaused", [](World& w) { w.rt.setTimeScale(0); }, true},
        {"anOverlayKeptAcrossLoadsMoves",
         [](World& w) {
             w.kept.transform().setPosition({50, 0, 0});
         },
         false},
        {"thePlayersNameChanges", [](World& w) { w.rt.prefs().setString(nebula::keys::kPlayerName.name, "Ada"); },
         false},
        {"aKeyOfNoOnesChanges", [](World& w) { w.rt.prefs().setInt("someOtherKey", 3); }, false},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        World w;
        const std::uint64_t before = StateHash::of(w.rt);
        EXPECT_EQ(StateHash::of(w.rt), before) << "taking it changes nothing";
        c.apply(w);
        EXPECT_EQ(StateHash::of(w.rt) != before, c.counts);
    }
}

TEST(StateHash, TwoWorldsBuiltAlikeHashAlike) {
    std::uint64_t first = 0;
    {
        World a;
        first = StateHash::of(a.rt);
    }
    World b;  // after the first: the game manager is one per process
    EXPECT_EQ(StateHash::of(b.rt), first);
}

}  // namespace
