#pragma once
// The gameplay scene's screens, each built hidden and wired to its handler: results, pause,
// revive, the offer after every third level, the powers explanation, the tutorial and the
// tutorial's end.
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"

namespace nebula {

class LevelManager;

// `hud` is the in-play panel the result screen hides on Next.
engine::SceneObject& buildResultsPanel(engine::Runtime& rt, engine::SceneObject& canvas, engine::SceneObject& hud);
engine::SceneObject& buildPausePanel(engine::Runtime& rt, engine::SceneObject& canvas);
engine::SceneObject& buildRevivePanel(engine::Runtime& rt, engine::SceneObject& canvas, LevelManager& level);
// The offer takes the result screen's place while it is shown.
engine::SceneObject& buildOfferPanel(engine::Runtime& rt, engine::SceneObject& canvas,
                                     engine::SceneObject& winlosePanel);
engine::SceneObject& buildPowersPanel(engine::Runtime& rt, engine::SceneObject& canvas);
engine::SceneObject& buildTutorialPanel(engine::Runtime& rt, engine::SceneObject& canvas, LevelManager& level);
engine::SceneObject& buildLetsPlayPanel(engine::Runtime& rt, engine::SceneObject& canvas, LevelManager& level);

// The offers of the offer panel: boost stock, coins, and the line on its button.
struct BoostOffer {
    int boost;  // index into PlayerPreference::powerUps
    int price;  // coins
    const char* text;
};
inline constexpr BoostOffer kBoostOffers[] = {
    {0, 500, "Double bullets boost x1"},
    {1, 400, "Shield boost x1"},
    {2, 600, "Electrocution boost x1"},
};
// Buys one offer: coins down, the boost's stock up, saved. False (nothing changes) when the
// coins do not reach the price, the stock cannot grow or the offer names no boost.
bool BuyBoostOffer(const BoostOffer& offer);

}  // namespace nebula
