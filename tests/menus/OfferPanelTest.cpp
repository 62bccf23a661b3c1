// The offer panel takes the result screen's place while it is shown: one offer drawn from
// the run's seeded generator, the results back when it is hidden.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "menus/OfferPanel.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

namespace {

using nebula::OfferPanel;

struct Screens {
    engine::SceneObject* results;
    engine::SceneObject* panel;
    std::vector<engine::SceneObject*> offers;

    int shownOffers() const {
        int n = 0;
        for (auto* o : offers) n += o->activeSelf() ? 1 : 0;
        return n;
    }
    int firstShown() const {
        for (std::size_t i = 0; i < offers.size(); ++i)
            if (offers[i]->activeSelf()) return static_cast<int>(i);
        return -1;
    }
};

Screens build(engine::Runtime& rt, int offerCount) {
    Screens s{};
    auto& canvas = rt.createObject("ScreensCanvas");  // one scene tree, as the gameplay scene has
    s.results = &rt.createObject("WinLosePanel", &canvas);
    s.panel = &rt.createObject("OfferPanel", &canvas);
    s.panel->setActive(false);
    auto& panel = s.panel->addComponent<OfferPanel>();
    panel.winlosePanel = s.results;
    for (int i = 0; i < offerCount; ++i) {
        auto& offer = rt.createObject("Offer" + std::to_string(i), s.panel);
        offer.setActive(false);
        panel.offers.push_back(&offer);
        s.offers.push_back(&offer);
    }
    return s;
}

int firstOfferFor(std::uint64_t seed) {
    engine::Runtime rt{seed};
    Screens s = build(rt, 3);
    s.panel->setActive(true);
    return s.firstShown();
}

TEST(OfferPanelTest, ShownItTakesTheResultsPlaceWithOneOffer) {
    engine::LogCapture log;
    engine::Runtime rt{4};
    Screens s = build(rt, 3);
    s.panel->setActive(true);
    EXPECT_EQ(s.shownOffers(), 1);
    rt.step();  // the results are hidden under the offer once their first frame has run
    EXPECT_FALSE(s.results->activeSelf());
    EXPECT_EQ(s.shownOffers(), 1);

    s.panel->setActive(false);
    EXPECT_TRUE(s.results->activeSelf());

    // Shown again: the results go again and the earlier offer stays shown.
    const int earlier = s.firstShown();
    s.panel->setActive(true);
    rt.step();
    EXPECT_FALSE(s.results->activeSelf());
    EXPECT_TRUE(s.offers[static_cast<std::size_t>(earlier)]->activeSelf());
    EXPECT_GE(s.shownOffers(), 1);
    EXPECT_EQ(log.errorCount(), 0);
}

TEST(OfferPanelTest, HiddenInTheFrameItWasShownTheResultsStay) {
    engine::Runtime rt{4};
    Screens s = build(rt, 3);
    s.panel->setActive(true);
    s.panel->setActive(false);
    rt.runFrames(2);
    EXPECT_TRUE(s.results->activeSelf());
}

TEST(OfferPanelTest, TheOfferFollowsTheSeedAndEveryOfferComesUp) {
    std::set<int> picked;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        const int first = firstOfferFor(seed);
        EXPECT_EQ(first, firstOfferFor(seed)) << seed;
        picked.insert(first);
    }
    EXPECT_EQ(picked, (std::set<int>{0, 1, 2}));
}

TEST(OfferPanelTest, WithoutOffersItShowsNothingAndStillCoversTheResults) {
    engine::LogCapture log;
    engine::Runtime rt{4};
    Screens s = build(rt, 0);
    s.panel->setActive(true);
    rt.step();
    EXPECT_FALSE(s.results->activeSelf());
    EXPECT_EQ(log.errorCount(), 1);
    s.panel->setActive(false);
    EXPECT_TRUE(s.results->activeSelf());
}

// Counts the times its object is shown.
class ShowCounter : public engine::Component {
public:
    explicit ShowCounter(int* counter) : shown(counter) {}
    int* shown;
    void onEnable() override { ++*shown; }
};

TEST(OfferPanelTest, ASceneTornDownDoesNotBringTheResultsBack) {
    engine::Runtime rt{4};
    Screens s = build(rt, 2);
    int shown = 0;
    s.results->addComponent<ShowCounter>(&shown);
    s.panel->setActive(true);
    rt.step();
    ASSERT_FALSE(s.results->activeSelf());
    const int before = shown;
    // The scene goes: the panel is disabled with everything else, not hidden.
    rt.clear();
    EXPECT_EQ(shown, before);
}

}  // namespace
