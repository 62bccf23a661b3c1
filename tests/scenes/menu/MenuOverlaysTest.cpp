// Scene 1's overlays with the menu controller that shows and fills them: the loading bar is
// full when the menu's loading time ends, the free-currency and gems panels show what the
// menu asks for and their buttons send what they promise.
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
    MainMenuManager* menu = nullptr;
    int coinVideos = 0, gemVideos = 0, tenGemVideos = 0, fiftyGemVideos = 0;

    MenuOverlaysTest() {
        canvas = &rt.createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
        canvas->addComponent<engine::RectTransform>().stretch();
        // Only the operations that fill the overlays are used: the controller's own start
        // (game manager, hangar, cutscene) is not part of these tests.
        auto& holder = rt.createObject("MainMenuManager");
        holder.setActive(false);
        menu = &holder.addComponent<MainMenuManager>();
    }
    nebula::FreeCurrencyActions freeActions() {
        return {[this] { ++coinVideos; }, [this] { ++gemVideos; }};
    }
    nebula::GemsOfferActions gemsActions() {
        return {[this] { ++tenGemVideos; }, [this] { ++fiftyGemVideos; }, {}};
    }
};

TEST_F(MenuOverlaysTest, TheLoadingBarIsFullWhenTheMenusLoadingTimeEnds) {
    nebula::LoadingPanel loading = nebula::buildLoadingPanel(rt, *canvas);
    EXPECT_FALSE(loading.root->activeSelf());
    EXPECT_EQ(loading.loading->speed, nebula::kLoadingBarSpeed);
    ASSERT_NE(loading.line, nullptr);
    EXPECT_FALSE(loading.line->text.empty());
    auto& home = rt.createObject("Home", canvas);
    auto& map = rt.createObject("Map", canvas);
    menu->allScreensArray = {&home, &map};
    menu->loadingPanal = loading.root;

    menu->OnPressPlay();  // the overlay for the menu's loading time
    // The frames the player sees: the bar reaches full and shows it before the overlay goes.
    int frames = 0, fullFrames = 0;
    while (loading.root->activeSelf() && frames < 1000) {
        rt.step();
        ++frames;
        if (loading.root->activeSelf() && loading.bar->fillAmount() == 1.0f) ++fullFrames;
    }
    EXPECT_NEAR(frames, MainMenuManager::kLoadingSeconds * 60, 1);
    EXPECT_NEAR(fullFrames, nebula::kLoadingFullBefore * 60, 2);
    EXPECT_EQ(loading.bar->fillAmount(), 0.0f);  // hidden: the next showing starts empty

    menu->screenIndex = 0;
    menu->OnPressPlay();
    rt.runSeconds(1);
    EXPECT_NEAR(loading.bar->fillAmount(), nebula::kLoadingBarSpeed / 100, 0.01f);
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(MenuOverlaysTest, TheFreeCurrencyPanelShowsTheOfferTheMenuOpens) {
    nebula::FreeCoinsPanelParts parts = nebula::buildFreeCoinsPanel(rt, *canvas, freeActions());
    EXPECT_FALSE(parts.root->activeSelf());
    ASSERT_EQ(parts.root->getComponent<nebula::FreeCoinsPanel>(), parts.parts);
    EXPECT_EQ(parts.parts->CoinsCollectButton.get(), &parts.coinsCollect->object());
    EXPECT_EQ(parts.parts->GemsCollectButton.get(), &parts.gemsCollect->object());
    menu->freeCoins_GemsPanel = parts.root;

    menu->AddCoinsAndGems(true);
    EXPECT_TRUE(parts.root->activeSelf());
    EXPECT_EQ(parts.parts->rewardText->text, "WATCH AD TO GET 5 FREE GEMS");
    EXPECT_TRUE(parts.gemsCollect->object().activeSelf());
    EXPECT_FALSE(parts.coinsCollect->object().activeSelf());
    parts.gemsCollect->click();
    EXPECT_EQ(gemVideos, 1);

    menu->AddCoinsAndGems(false);
    EXPECT_EQ(parts.parts->rewardText->text, "WATCH AD TO GET 500 FREE COINS");
    EXPECT_TRUE(parts.coinsCollect->object().activeSelf());
    EXPECT_FALSE(parts.gemsCollect->object().activeSelf());
    parts.coinsCollect->click();
    EXPECT_EQ(coinVideos, 1);
    EXPECT_EQ(gemVideos, 1);

    parts.close->click();
    EXPECT_FALSE(parts.root->activeSelf());
    EXPECT_EQ(log.errorCount(), 0) << errors();
}

TEST_F(MenuOverlaysTest, TheGemsOfferShowsTheButtonOfTheOfferOpened) {
    nebula::GemsOfferPanel panel = nebula::buildGemsOfferPanel(rt, *canvas, gemsActions());
    EXPECT_FALSE(panel.root->activeSelf());
    menu->Watch_Video_Get_Gems = panel.root;
    menu->Watch_Video_Get_Gems_Text = panel.text;
    menu->Ten_GemsButton = panel.tenGemsButton;
    menu->Fifty_GemsButton = panel.fiftyGemsButton;

    menu->Active_Watch_Video_Get_Gems_Fifty();
    EXPECT_TRUE(panel.root->activeSelf());
    EXPECT_EQ(panel.text->text, "DO YOU WANT TO WATCH 3 VIDEO ADS TO GET 50 GEMS");
    EXPECT_TRUE(panel.fiftyGemsButton->activeSelf());
    EXPECT_FALSE(panel.tenGemsButton->activeSelf());
    panel.fiftyGemsButton->getComponent<engine::Button>()->click();
    EXPECT_EQ(fiftyGemVideos, 1);

    menu->Active_Watch_Video_Get_Gems_Ten();
    EXPECT_EQ(panel.text->text, "DO YOU WANT TO WATCH VIDEO TO GET 10 GEMS");
    panel.tenGemsButton->getComponent<engine::Button>()->click();
    EXPECT_EQ(tenGemVideos, 1);
    EXPECT_EQ(fiftyGemVideos, 1);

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
