// Scene 1's overlays as the menu controller shows and fills them: the loading bar is full
// before the menu's loading time ends, the free-currency and gems panels hold the parts the
// menu switches, and their buttons send what they promise.
#include <gtest/gtest.h>

#include <string>

#include "menus/FreeCoinsPanel.h"
#include "menus/MainMenuManager.h"
#include "menus/fake_loading.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scenes/menu/MenuOverlays.h"
#include "tests/scenes/SceneTestKit.h"

namespace {

using nebula::MainMenuManager;

class MenuOverlaysTest : public scenetest::SceneTest {
protected:
    engine::SceneObject* canvas = nullptr;
    int coinVideos = 0, gemVideos = 0, tenGemVideos = 0, fiftyGemVideos = 0;

    MenuOverlaysTest() {
        canvas = &rt.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        canvas->addComponent<engine::RectTransform>().stretch();
    }
    nebula::FreeCurrencyActions freeActions() {
        return {[this] { ++coinVideos; }, [this] { ++gemVideos; }};
    }
    nebula::GemsOfferActions gemsActions() {
        return {[this] { ++tenGemVideos; }, [this] { ++fiftyGemVideos; }, {}};
    }
};

TEST_F(MenuOverlaysTest, TheLoadingBarIsFullBeforeTheMenusLoadingTimeEnds) {
    nebula::LoadingPanel loading = nebula::buildLoadingPanel(rt, *canvas);
    EXPECT_FALSE(loading.root->activeSelf());
    EXPECT_EQ(loading.loading->speed, nebula::kLoadingBarSpeed);
    ASSERT_NE(loading.line, nullptr);
    EXPECT_FALSE(loading.line->text.empty());

    // Shown for the menu's loading time, as its Play does; the frames the player sees show
    // the bar reach full before the overlay goes.
    loading.root->setActive(true);
    const auto frames = static_cast<int>(MainMenuManager::kLoadingSeconds * 60);
    int fullFrames = 0;
    for (int i = 0; i < frames; ++i) {
        rt.step();
        if (loading.bar->fillAmount() == 1.0f) ++fullFrames;
    }
    EXPECT_NEAR(fullFrames, nebula::kLoadingFullBefore * 60, 2);
    loading.root->setActive(false);
    EXPECT_EQ(loading.bar->fillAmount(), 0.0f);  // the next showing starts empty

    loading.root->setActive(true);
    rt.runSeconds(1);
    EXPECT_NEAR(loading.bar->fillAmount(), nebula::kLoadingBarSpeed / 100, 0.01f);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(MenuOverlaysTest, TheFreeCurrencyPanelsButtonsAskForTheirVideos) {
    nebula::FreeCoinsPanelParts parts = nebula::buildFreeCoinsPanel(rt, *canvas, freeActions());
    EXPECT_FALSE(parts.root->activeSelf());
    ASSERT_EQ(parts.root->getComponent<nebula::FreeCoinsPanel>(), parts.parts);
    EXPECT_EQ(parts.parts->CoinsCollectButton.get(), &parts.coinsCollect->object());
    EXPECT_EQ(parts.parts->GemsCollectButton.get(), &parts.gemsCollect->object());
    // Built for the coins; the menu switches the text and the buttons for the gems.
    EXPECT_EQ(parts.parts->rewardText->text, "WATCH AD TO GET 500 FREE COINS");
    EXPECT_TRUE(parts.coinsCollect->object().activeSelf());
    EXPECT_FALSE(parts.gemsCollect->object().activeSelf());
    parts.root->setActive(true);
    parts.coinsCollect->click();
    EXPECT_EQ(coinVideos, 1);
    EXPECT_EQ(gemVideos, 0);
    parts.parts->CoinsCollectButton->setActive(false);
    parts.parts->GemsCollectButton->setActive(true);
    parts.gemsCollect->click();
    EXPECT_EQ(gemVideos, 1);
    EXPECT_EQ(coinVideos, 1);

    parts.close->click();
    EXPECT_FALSE(parts.root->activeSelf());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(MenuOverlaysTest, TheGemsOffersButtonsAskForTheirVideos) {
    nebula::GemsOfferPanel panel = nebula::buildGemsOfferPanel(rt, *canvas, gemsActions());
    EXPECT_FALSE(panel.root->activeSelf());
    // Built for the 10-gem offer; the menu switches the text and the buttons for the 50.
    EXPECT_EQ(panel.text->text, "DO YOU WANT TO WATCH VIDEO TO GET 10 GEMS");
    EXPECT_TRUE(panel.tenGemsButton->activeSelf());
    EXPECT_FALSE(panel.fiftyGemsButton->activeSelf());
    panel.root->setActive(true);
    panel.tenGemsButton->getComponent<engine::Button>()->click();
    EXPECT_EQ(tenGemVideos, 1);
    EXPECT_EQ(fiftyGemVideos, 0);
    panel.tenGemsButton->setActive(false);
    panel.fiftyGemsButton->setActive(true);
    panel.fiftyGemsButton->getComponent<engine::Button>()->click();
    EXPECT_EQ(fiftyGemVideos, 1);
    EXPECT_EQ(tenGemVideos, 1);

    panel.close->click();
    EXPECT_FALSE(panel.root->activeSelf());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(MenuOverlaysTest, TheGemsOffersCloseRunsTheMenusCloseWhenGiven) {
    int closed = 0;
    nebula::GemsOfferActions actions = gemsActions();
    actions.close = [&closed] { ++closed; };
    nebula::GemsOfferPanel panel = nebula::buildGemsOfferPanel(rt, *canvas, actions);
    panel.root->setActive(true);
    panel.close->click();
    EXPECT_EQ(closed, 1);
}

TEST_F(MenuOverlaysTest, AButtonWithNothingToDoIsNamed) {
    nebula::buildFreeCoinsPanel(rt, *canvas, {{}, [] {}});
    EXPECT_TRUE(log.contains("The coins collect button has nothing to do."));
    EXPECT_EQ(log.errorCount(), 1);
}

}  // namespace
