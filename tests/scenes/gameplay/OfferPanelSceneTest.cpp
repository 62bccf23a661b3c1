// The gameplay scene's offer after every third level, as the player meets it on the result
// screen: one boost card in the results' place, boosts bought into the stock the briefing
// reads, and the level's progress kept while the offer covers the results.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/PlayerPreference.h"
#include "level/LevelManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/GameScenes.h"
#include "scenes/gameplay/PanelBuilders.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

using nebula::LevelManager;
using nebula::PlayerPreference;

constexpr int kOfferLevel = 2;  // the 3rd level: the offer comes after it, won or lost

class OfferPanelSceneTest : public scenetest::SceneTest {
protected:
    LevelManager& endLevel(bool won) {
        setTutorialDone(true);
        nebula::registerGameScenes(rt);
        EXPECT_TRUE(nebula::startLevelDirectly(rt, kOfferLevel));
        rt.runFrames(2);
        LevelManager& lm = *LevelManager::instance;
        lm.LevelWin_Failed(won);
        return lm;
    }
    engine::SceneObject& box(LevelManager& lm) { return *lm.offerPanel->findChild("Panel"); }
    // The one card shown, or nullptr (with a failure) when not exactly one is.
    engine::SceneObject* shownCard(LevelManager& lm) {
        engine::SceneObject* shown = nullptr;
        int count = 0;
        for (std::size_t k = 0; k < std::size(nebula::kBoostOffers); ++k) {
            engine::SceneObject* card = box(lm).findChild("Offer" + std::to_string(k));
            EXPECT_NE(card, nullptr) << k;
            if (card && card->activeSelf()) {
                shown = card;
                ++count;
            }
        }
        EXPECT_EQ(count, 1);
        return count == 1 ? shown : nullptr;
    }
    static int offerIndex(const engine::SceneObject& card) { return card.name.back() - '0'; }
    static void tap(engine::SceneObject& object) { object.getComponent<engine::Button>()->click(); }
};

TEST_F(OfferPanelSceneTest, TheOfferTakesTheResultsPlaceUntilItIsClosed) {
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        rt.clear();
        LevelManager& lm = endLevel(won);
        ASSERT_TRUE(lm.offerPanel->activeSelf());
        ASSERT_NE(shownCard(lm), nullptr);
        rt.step();
        EXPECT_FALSE(lm.winlosePanel->activeSelf());
        tap(*box(lm).findChild("Close"));
        EXPECT_FALSE(lm.offerPanel->activeSelf());
        EXPECT_TRUE(lm.winlosePanel->activeSelf());
        EXPECT_EQ(shownCard(lm) != nullptr, true);  // the card stays up for the panel's next showing
    }
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(OfferPanelSceneTest, AWonLevelIsSavedWhileTheOfferCoversTheResults) {
    LevelManager& lm = endLevel(true);
    rt.runFrames(3);
    ASSERT_TRUE(lm.offerPanel->activeSelf());
    EXPECT_EQ(PlayerPreference::levelCleared(), 1);  // from a fresh start
    EXPECT_EQ(rt.prefs().getInt(nebula::keys::kLevelCleared.name, -1), 1);
    EXPECT_GT(rt.prefs().getInt(nebula::keys::at(nebula::keys::kStarsRow, kOfferLevel), 0), 0);
}

TEST_F(OfferPanelSceneTest, ABoughtBoostIsTheStockTheBriefingReads) {
    LevelManager& lm = endLevel(true);
    rt.step();
    engine::SceneObject* card = shownCard(lm);
    ASSERT_NE(card, nullptr);
    const nebula::BoostOffer& offer = nebula::kBoostOffers[offerIndex(*card)];
    const int stockBefore = PlayerPreference::powerUps[static_cast<std::size_t>(offer.boost)];
    PlayerPreference::Coin(offer.price + 40);

    tap(*card->findChild("Buy"));
    EXPECT_EQ(PlayerPreference::Coin(), 40);
    EXPECT_EQ(card->findChild("Status")->getComponent<engine::Text>()->text,
              "BOUGHT!  IN STOCK: " + std::to_string(stockBefore + 1));
    EXPECT_EQ(box(lm).findChild("Balance")->getComponent<engine::Text>()->text, "40");
    // The briefing opens with LoadData: the stock comes from the saved key.
    PlayerPreference::powerUps.fill(0);
    PlayerPreference::LoadData();
    EXPECT_EQ(PlayerPreference::powerUps[static_cast<std::size_t>(offer.boost)], stockBefore + 1);
    EXPECT_EQ(rt.prefs().getInt(nebula::keys::at(nebula::keys::kPowerUpRow, offer.boost), -1), stockBefore + 1);

    // Too few coins for another: nothing changes.
    tap(*card->findChild("Buy"));
    EXPECT_EQ(PlayerPreference::Coin(), 40);
    EXPECT_EQ(PlayerPreference::powerUps[static_cast<std::size_t>(offer.boost)], stockBefore + 1);
    EXPECT_EQ(card->findChild("Status")->getComponent<engine::Text>()->text, "NOT ENOUGH COINS");
}

TEST_F(OfferPanelSceneTest, AFullStockIsNotSold) {
    LevelManager& lm = endLevel(false);
    engine::SceneObject* card = shownCard(lm);
    ASSERT_NE(card, nullptr);
    const nebula::BoostOffer& offer = nebula::kBoostOffers[offerIndex(*card)];
    PlayerPreference::powerUps[static_cast<std::size_t>(offer.boost)] = INT_MAX;
    PlayerPreference::Coin(5000);
    tap(*card->findChild("Buy"));
    EXPECT_EQ(PlayerPreference::Coin(), 5000);
    EXPECT_EQ(PlayerPreference::powerUps[static_cast<std::size_t>(offer.boost)], INT_MAX);
    EXPECT_EQ(card->findChild("Status")->getComponent<engine::Text>()->text, "YOUR STOCK IS FULL");
}

}  // namespace
