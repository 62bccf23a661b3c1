// The advertising service's own rules, whatever network stands behind it: the absent service
// does nothing, and a report reaches only a live listener of the scene that asked for it.
#include <gtest/gtest.h>

#include <memory>

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/AdService.h"

namespace {

// A network that reports on demand.
class ReportingAds : public engine::AdService {
public:
    using AdService::AdService;
    using AdService::deliverReward;
    using AdService::resumeTimeScale;
};

struct Rewards : engine::Component {
    int count = 0;
};

TEST(AdService, TheAbsentServiceDoesNothingAndSaysSo) {
    engine::LogCapture log;
    engine::Runtime rt;
    auto& ads = engine::AdService::of(rt);
    EXPECT_EQ(&engine::AdService::of(rt), &ads);  // one per runtime, made once
    EXPECT_FALSE(ads.isPresent());
    auto& rewards = rt.createObject("Rewards").addComponent<Rewards>();
    ads.setRewardListener(rewards, [&] { ++rewards.count; });
    ads.showRewardedVideo();
    ads.showBanner();
    ads.showLargeBanner();
    ads.showInterstitial();
    ads.hideBanner();
    ads.hideLargeBanner();
    rt.runFrames(600);
    EXPECT_EQ(rewards.count, 0);
    EXPECT_FALSE(ads.showingFullScreen());
    EXPECT_EQ(rt.timeScale(), 1);
    EXPECT_EQ(rt.objectCount(), 1u);  // nothing drawn
    EXPECT_TRUE(log.entries().empty());
}

class AdReports : public ::testing::Test {
protected:
    engine::Runtime rt;
    ReportingAds& ads = static_cast<ReportingAds&>(engine::AdService::install(rt, std::make_shared<ReportingAds>(rt)));
    engine::LogCapture log;

    Rewards& listener(const std::string& name) {
        auto& r = rt.createObject(name).addComponent<Rewards>();
        ads.setRewardListener(r, [&r] { ++r.count; });
        return r;
    }
};

TEST_F(AdReports, AReportReachesTheLiveListenerOnce) {
    auto& rewards = listener("Rewards");
    EXPECT_TRUE(ads.hasRewardListener());
    EXPECT_TRUE(ads.deliverReward(rt.sceneLoadCount()));
    EXPECT_EQ(rewards.count, 1);
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AdReports, AReportWithNoLiveListenerIsDroppedWithOneLine) {
    EXPECT_FALSE(ads.deliverReward(rt.sceneLoadCount()));  // none registered
    auto& rewards = listener("Rewards");
    rt.destroy(&rewards.object());
    rt.step();
    EXPECT_FALSE(ads.hasRewardListener());
    EXPECT_FALSE(ads.deliverReward(rt.sceneLoadCount()));  // its owner is gone
    EXPECT_EQ(log.count("Rewarded video watched, but no reward listener is registered; nothing is granted."), 2);
    EXPECT_EQ(log.entries().size(), 2u);
}

TEST_F(AdReports, ANewerListenerReplacesTheOldAndClearingTakesOnlyItsOwn) {
    auto& first = listener("First");
    auto& second = listener("Second");
    ads.clearRewardListener(first);  // not the registered one: no effect
    ads.deliverReward(rt.sceneLoadCount());
    EXPECT_EQ(first.count, 0);
    EXPECT_EQ(second.count, 1);
    ads.clearRewardListener(second);
    EXPECT_FALSE(ads.hasRewardListener());
}

TEST_F(AdReports, AReportAskedForBeforeASceneLoadNeverReachesAListenerOfTheNextScene) {
    int nextSceneRewards = 0;
    rt.registerScene(0, "First", [](engine::Runtime&) {});
    rt.registerScene(1, "Next", [&](engine::Runtime& r) {
        auto& rewards = r.createObject("Rewards").addComponent<Rewards>();
        ads.setRewardListener(rewards, [&] { ++nextSceneRewards; });
    });
    rt.loadScene(0);
    // A listener kept across loads still hears what was asked before the load.
    auto& kept = rt.createObject("Kept").addComponent<Rewards>();
    rt.keepAcrossLoads(kept.object());
    ads.setRewardListener(kept, [&] { ++kept.count; });
    const auto askedAt = rt.sceneLoadCount();
    rt.loadScene(1);  // its listener replaces the kept one
    EXPECT_FALSE(ads.deliverReward(askedAt));
    EXPECT_EQ(nextSceneRewards, 0);
    EXPECT_TRUE(log.contains("Rewarded video asked for before a scene load; its reward is dropped."));
    EXPECT_TRUE(ads.deliverReward(rt.sceneLoadCount()));  // asked in this scene: granted
    EXPECT_EQ(nextSceneRewards, 1);

    ads.setRewardListener(kept, [&] { ++kept.count; });  // registered again, after the load
    EXPECT_FALSE(ads.deliverReward(askedAt));
    const auto askedNow = rt.sceneLoadCount();
    EXPECT_TRUE(ads.deliverReward(askedNow));
    EXPECT_EQ(kept.count, 1);
}

TEST_F(AdReports, TheResumeHookAnswersWhileItsOwnerLives) {
    EXPECT_FALSE(ads.resumeTimeScale());
    ads.setResumeTimeScale([] { return 0.5f; });
    EXPECT_EQ(ads.resumeTimeScale(), 0.5f);
    auto& owner = rt.createObject("Pause").addComponent<Rewards>();
    ads.setResumeTimeScale(owner, [] { return 0.0f; });
    EXPECT_EQ(ads.resumeTimeScale(), 0.0f);
    rt.destroy(&owner.object());
    rt.step();
    EXPECT_FALSE(ads.resumeTimeScale());
}

// A recorder hears every report that reached a listener, and only those.
TEST_F(AdReports, TheObserverHearsOnlyReportsThatReachedTheListener) {
    int observed = 0;
    ads.setRewardObserver([&] { ++observed; });
    ads.deliverReward(rt.sceneLoadCount());  // no listener yet: dropped
    EXPECT_EQ(observed, 0);
    auto& rewards = listener("Rewards");
    ads.deliverReward(rt.sceneLoadCount());
    ads.deliverReward(rt.sceneLoadCount());
    EXPECT_EQ(rewards.count, 2);
    EXPECT_EQ(observed, 2);
}

// While a replay plays, the network's own reports are left to it: only the recorded ones,
// handed in by the replay, reach the listener (and the observer).
TEST_F(AdReports, WhileReplayingOnlyRecordedReportsReachTheListener) {
    auto& rewards = listener("Rewards");
    int observed = 0;
    ads.setRewardObserver([&] { ++observed; });
    ads.setReplaying(true);
    EXPECT_FALSE(ads.deliverReward(rt.sceneLoadCount()));
    EXPECT_EQ(rewards.count, 0);
    EXPECT_TRUE(log.contains("Rewarded video report left to the replay."));
    EXPECT_TRUE(ads.deliverRecordedReward());
    EXPECT_EQ(rewards.count, 1);
    EXPECT_EQ(observed, 1);
    ads.setReplaying(false);
    EXPECT_TRUE(ads.deliverReward(rt.sceneLoadCount()));
    EXPECT_EQ(rewards.count, 2);
}

}  // namespace
