#include "bot/MenuBot.h"

#include <algorithm>
#include <cstdio>

#include "bot/SavedProgress.h"
#include "core/PlayerPreference.h"
#include "core/PrefsKeys.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/input/Input.h"
#include "platform/prefs/PreferenceStore.h"
#include "scenes/menu/HangarPrices.h"

namespace nebula {

namespace {

constexpr double kFrame = engine::Runtime::kDefaultFrame;
// Far from the level pilot's fingers (counted from 1) and the command line's (from 1 << 20).
constexpr int kFirstFinger = 1 << 21;
// Frames between two looks at the screen, and after a tap before the next look: a panel that
// opens fades in over a few frames, and a look costs a walk over every element.
constexpr int kLookEvery = 6;
constexpr int kSettleFrames = 24;
constexpr double kMenuSettleSeconds = 2;
constexpr double kResultReadSeconds = 3;
// Boosts, drones and power-ups as the screens number them.
constexpr int kBuyableItems = 6;  // items 0 to 5 are bought once; 6 and 7 are the gem packs
constexpr int kTenGemsItem = 6;
constexpr int kFiftyGemsItem = 7;

std::string str(int v) { return std::to_string(v); }

std::string dronePath(int drone) { return "Panels/Hangar/Drones/Entries/Drone-" + str(drone); }

}  // namespace

MenuBot::MenuBot(engine::Runtime& runtime, Settings settings) : runtime_(runtime), settings_(settings) {}

void MenuBot::update() {
    ++frame_;
    engine::Input& input = engine::Input::of(runtime_);
    if (fingerDown_) {
        input.fingerUp(finger_, tapAt_);  // one frame after the press, as a quick tap
        fingerDown_ = false;
        nextLook_ = frame_ + kSettleFrames;
        return;
    }
    if (done_ || failed() || frame_ < nextLook_) return;
    nextLook_ = frame_ + kLookEvery;
    look();
}

void MenuBot::look() {
    const int scene = runtime_.activeSceneIndex();
    if (scene != lastScene_) {
        lastScene_ = scene;
        sceneSince_ = frame_;
    }
    elements_ = UiInspector(runtime_).elements();
    const Action action = decide();
    if (action.kind == Action::Kind::Wait) {
        wanted_.clear();
        return;
    }
    const std::string what = action.kind == Action::Kind::Escape ? std::string("the Escape key") : action.path;
    if (what != wanted_) {
        wanted_ = what;
        wantedSince_ = frame_;
    }
    char at[32];
    std::snprintf(at, sizeof at, " at %.2f s", static_cast<double>(frame_) * kFrame);
    if (action.kind == Action::Kind::Escape) {
        engine::Input::of(runtime_).pressKey(engine::Key::Escape);
        engine::logInfo(std::string("Journey: key escape") + at);
    } else {
        const UiInspector::TapTarget target = UiInspector(runtime_).findTapTarget(action.path);
        if (!target.element) {
            // A panel that is opening or a screen sliding in: it gets a while to settle.
            if (static_cast<double>(frame_ - wantedSince_) * kFrame >= settings_.missAfter) {
                problem_ = "the bot's tap on " + action.path + " missed: " + target.problem;
                engine::logError("Journey: " + problem_);
            }
            return;
        }
        tapAt_ = UiInspector::centre(*target.element);
        finger_ = kFirstFinger + taps_;
        engine::Input::of(runtime_).fingerDown(finger_, tapAt_);
        fingerDown_ = true;
        ++taps_;
        engine::logInfo("Journey: tap " + action.path + at);
    }
    // A tap (or key) that changes nothing, again and again, is a screen the bot cannot leave.
    repeats_ = what == lastTap_ ? repeats_ + 1 : 1;
    lastTap_ = what;
    if (repeats_ > settings_.repeatLimit) {
        problem_ = what + " was pressed " + str(repeats_) + " times in a row and the screen stayed";
        engine::logError("Journey: " + problem_);
    }
    nextLook_ = std::max(nextLook_, frame_ + kSettleFrames);
    wanted_.clear();
}

MenuBot::Action MenuBot::decide() {
    // The sample ads over everything: a video is watched to its end, an interstitial closed.
    if (shows("RewardedVideo/")) return tappable("RewardedVideo/Close") ? tapOn("RewardedVideo/Close") : Action{};
    if (shows("Interstitial/")) return tappable("Interstitial/Close") ? tapOn("Interstitial/Close") : Action{};
    if (shows("Setup/")) return tapOn("Setup/Cancel");  // the caller ID set-up: not today
    if (shows("Consent/Panel/")) return tapOn("Consent/Panel/Accept");
    if (shows("Skip") || shows("Dialogue/")) return {Action::Kind::Escape, {}};  // the story, as Back skips it
    if (runtime_.activeSceneIndex() == 2) return decideLevel();
    if (runtime_.activeSceneIndex() != 1) return {};

    if (shows("DailyRewardsPanel/RewardPanel/Panel/")) {
        const std::string twice = "DailyRewardsPanel/RewardPanel/Panel/DoubleReward";
        if (settings_.watchVideos && tappable(twice) && once("daily 2x")) return tapOn(twice);
        return tapOn("DailyRewardsPanel/RewardPanel/Panel/Close");
    }
    if (shows("DailyRewardsPanel/Panel/")) {
        if (find("DailyRewardsPanel/Panel/Claim")) return tapOn("DailyRewardsPanel/Panel/Claim");
        return tapOn("DailyRewardsPanel/Panel/Back");
    }
    if (shows("Panels/FreeCoinsPanel/Panel/")) {
        for (const char* button : {"CoinsCollect", "GemsCollect"}) {
            const std::string path = std::string("Panels/FreeCoinsPanel/Panel/") + button;
            if (settings_.watchVideos && find(path) && once(path)) return tapOn(path);
        }
        return tapOn("Panels/FreeCoinsPanel/Panel/Close");
    }
    if (shows("Panels/WatchVideoGetGems/Panel/")) {
        for (const char* button : {"TenGems", "FiftyGems"}) {
            const std::string path = std::string("Panels/WatchVideoGetGems/Panel/") + button;
            if (settings_.watchVideos && find(path) && once(path)) return tapOn(path);
        }
        return tapOn("Panels/WatchVideoGetGems/Panel/Close");
    }
    if (shows("Panels/ProfilePanel/Panel/")) return tapOn("Panels/ProfilePanel/Panel/Close");
    if (shows("Panels/UpgradePanel/Panel/")) {
        // The nudge before every fifth level: to the hangar when the policy has a purchase left.
        const bool shop = shoppedAt_ != resultsSeen_ && plan().kind != Plan::Kind::None;
        return tapOn(shop ? "Panels/UpgradePanel/Panel/OpenHangar" : "Panels/UpgradePanel/Panel/Close");
    }
    if (shows("Panels/Hangar/")) return decideHangar();
    if (shows("Screens/Briefing/")) return decideBriefing();
    if (shows("Screens/Map/")) return decideMap();
    // The menu offers the daily reward a second in: the bot looks at the hub after that, as a player would.
    if (static_cast<double>(frame_ - sceneSince_) * kFrame < kMenuSettleSeconds) return {};
    if (shows("Screens/Home/")) return decideHome();
    return {};  // the loading overlay, the splash, a fade
}

MenuBot::Action MenuBot::decideLevel() {
    boostTaken_ = false;
    if (shows("OfferPanel/Panel/")) return tapOn("OfferPanel/Panel/Close");
    if (shows("WinLosePanel/Panel/")) {
        if (!onResult_) {
            onResult_ = true;
            resultSince_ = frame_;
            ++resultsSeen_;
            done_once_.erase("result 2x");
        }
        // The score and the reward count up first; a player reads them before leaving.
        if (static_cast<double>(frame_ - resultSince_) * kFrame < kResultReadSeconds) return {};
        const std::string twice = "WinLosePanel/Panel/DoubleReward";
        if (settings_.watchVideos && tappable(twice) && once("result 2x")) return tapOn(twice);
        return tapOn("WinLosePanel/Panel/Home");
    }
    onResult_ = false;
    const bool tooLong = static_cast<double>(frame_ - sceneSince_) * kFrame > settings_.levelCap;
    if (shows("PausePanel/Panel/")) return tapOn(tooLong ? "PausePanel/Panel/Home" : "PausePanel/Panel/Resume");
    // A level that never ends is left the way a player leaves it.
    if (tooLong) return tapOn("HUD/PauseButton");
    return {};  // the level pilot flies, answers the revive offer and the tutorial
}

MenuBot::Action MenuBot::decideHome() {
    boostTaken_ = false;
    if (nextLevel() >= settings_.targetLevel || resultsSeen_ >= settings_.levelsPerVisit) {
        done_ = true;
        engine::logInfo("Journey: the visit is over at the home screen");
        return {};
    }
    if (shoppedAt_ != resultsSeen_ && plan().kind != Plan::Kind::None) return tapOn("Screens/Home/HangarButton");
    if (settings_.watchVideos) {
        for (const char* offer : {"Offer500Coins", "Offer5Gems", "Offer10Gems", "Offer50Gems"}) {
            const std::string path = std::string("Screens/Home/") + offer;
            if (once(path)) return tapOn(path);
        }
    }
    return tapOn("Screens/Home/PlayButton");
}

MenuBot::Action MenuBot::decideMap() {
    const int level = std::min(nextLevel(), kLevelCount - 1);
    if (resultsSeen_ >= settings_.levelsPerVisit || nextLevel() >= settings_.targetLevel)
        return tapOn("Screens/Map/TopBar/Back");
    const int planet = level / 10;
    const std::string button =
        "Screens/Map/Scroll View-" + str(planet) + "/Viewport/Content/Level-" + str(level);  // numbered across planets
    // The map opens on the planet of the next level; another planet's list is changed by its button.
    if (!find(button)) return tapOn("Screens/Map/Planets/Planet-" + str(planet));
    return tapOn(button);
}

MenuBot::Action MenuBot::decideBriefing() {
    const std::string panel = "Screens/Briefing/Panel/";
    bool chosen = false;
    for (int b = 0; b < kBoostCount; ++b) chosen = chosen || shows(panel + "Boost-" + str(b) + "/Tick");
    if (!boostTaken_ && !chosen) {
        // The first boost in stock goes along; an empty one would open the store instead.
        for (int b = 0; b < kBoostCount; ++b) {
            const std::string count = textOf(panel + "Boost-" + str(b) + "/Count");
            if (!count.empty() && count != "0") {
                boostTaken_ = true;
                return tapOn(panel + "Boost-" + str(b));
            }
        }
    }
    boostTaken_ = true;
    return tapOn(panel + "Play");
}

MenuBot::Action MenuBot::decideHangar() {
    if (shows("Panels/Hangar/Message/Panel/")) {
        // A purchase fell short: the policy's sums and the game's disagree; it stops shopping.
        engine::logWarning("Journey: the hangar says " + textOf("Panels/Hangar/Message/Panel/Text"));
        shoppedAt_ = resultsSeen_;
        return tapOn("Panels/Hangar/Message/Panel/Ok");
    }
    if (shows("Panels/Hangar/UnlockDrone/Panel/")) {
        const bool buy = buying_;
        buying_ = false;
        return tapOn(buy ? "Panels/Hangar/UnlockDrone/Panel/Yes" : "Panels/Hangar/UnlockDrone/Panel/No");
    }
    for (int item = 0; item < kPowerItemCount; ++item) {
        const std::string confirm = "Panels/Hangar/ConfirmItem-" + str(item) + "/Panel/";
        if (!shows(confirm)) continue;
        const bool buy = buying_;
        buying_ = false;
        return tapOn(confirm + (buy ? "Yes" : "No"));
    }
    const bool storeTab = shows("Panels/Hangar/Store/");
    const Plan next = shoppedAt_ == resultsSeen_ ? Plan{} : plan();
    switch (next.kind) {
        case Plan::Kind::None:
            shoppedAt_ = resultsSeen_;
            return tapOn("Panels/Hangar/TopBar/Back");
        case Plan::Kind::Upgrade: {
            if (storeTab) return tapOn("Panels/Hangar/DronesTab");
            const std::string upgrade = "Panels/Hangar/Drones/Showcase/Upgrade";
            // The upgrade button shows under an owned drone; the selected one is shown by its entry.
            if (!find(upgrade)) return tapOn(dronePath(prefsInt(keys::kSelectedDrone.name, 0)));
            return tapOn(upgrade);
        }
        case Plan::Kind::Drone:
            if (storeTab) return tapOn("Panels/Hangar/DronesTab");
            buying_ = true;
            return tapOn(dronePath(next.index));
        case Plan::Kind::VideoDrone: {
            if (storeTab) return tapOn("Panels/Hangar/DronesTab");
            const std::string watch = "Panels/Hangar/Drones/Showcase/Displays/Display-" + str(next.index) + "/Watch";
            if (!find(watch)) return tapOn(dronePath(next.index));
            ++videosForDrones_;
            return tapOn(watch);
        }
        case Plan::Kind::Item:
            if (!storeTab) return tapOn("Panels/Hangar/StoreTab");
            buying_ = true;
            return tapOn("Panels/Hangar/Store/Item-" + str(next.index));
        case Plan::Kind::GemPack:
            if (!storeTab) return tapOn("Panels/Hangar/StoreTab");
            once("pack " + str(next.index));
            return tapOn("Panels/Hangar/Store/Item-" + str(next.index) + "/Watch");
        case Plan::Kind::Refill:
            if (!storeTab) return tapOn("Panels/Hangar/StoreTab");
            once("refill " + str(next.index));
            return tapOn("Panels/Hangar/Store/Refill-" + str(next.index) + "/Watch");
    }
    return {};
}

MenuBot::Plan MenuBot::plan() const {
    const int coins = prefsInt(keys::kCoin.name, keys::kCoin.fallback);
    const int gems = prefsInt(keys::kGem.name, keys::kGem.fallback);
    const auto affordable = [&](Currency currency, int price) {
        return (currency == Currency::Coins && coins >= price) || (currency == Currency::Gems && gems >= price);
    };
    const int selected = prefsInt(keys::kSelectedDrone.name, 0);
    const int level = prefsInt(keys::at(keys::kDroneLevelRow, selected), keys::kDroneLevelRow.fallback);
    if (level >= 0 && level < kMaxDroneLevel &&
        affordable(level == 0 ? Currency::Coins : Currency::Gems, PlayerPreference::DronesStatsUpgradePrice(level)))
        return {Plan::Kind::Upgrade, selected};
    for (int d = 0; d < kDroneCount; ++d) {
        const DroneOffer& offer = kDroneOffers[static_cast<std::size_t>(d)];
        if (!droneOwned(d) && affordable(offer.currency, offer.price)) return {Plan::Kind::Drone, d};
    }
    for (int i = 0; i < kBuyableItems; ++i) {
        const ItemOffer& offer = kItemOffers[static_cast<std::size_t>(i)];
        if (!itemOwned(i) && affordable(offer.currency, offer.price)) return {Plan::Kind::Item, i};
    }
    if (!settings_.watchVideos) return {};
    if (videosForDrones_ < 3) {
        for (int d = 0; d < kDroneCount; ++d)
            if (kDroneOffers[static_cast<std::size_t>(d)].currency == Currency::Videos && !droneOwned(d))
                return {Plan::Kind::VideoDrone, d};
    }
    for (int pack : {kTenGemsItem, kFiftyGemsItem})
        if (!done_once_.count("pack " + str(pack))) return {Plan::Kind::GemPack, pack};
    for (int b = 0; b < kBoostCount; ++b)
        if (prefsInt(keys::at(keys::kPowerUpRow, b), keys::kPowerUpRow.fallback) <= 0 &&
            !done_once_.count("refill " + str(b)))
            return {Plan::Kind::Refill, b};
    return {};
}

bool MenuBot::once(const std::string& what) { return done_once_.insert(what).second; }

bool MenuBot::shows(const std::string& prefix) const {
    for (const UiElement& e : elements_)
        if (e.alpha > 0 && !e.clipped && e.path.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
}

const UiElement* MenuBot::find(const std::string& path) const {
    for (const UiElement& e : elements_)
        if (e.path == path && e.alpha > 0 && !e.clipped) return &e;
    return nullptr;
}

bool MenuBot::tappable(const std::string& path) const {
    const UiElement* e = find(path);
    return e && UiInspector(runtime_).problemWith(*e).empty();
}

std::string MenuBot::textOf(const std::string& path) const {
    const UiElement* e = find(path);
    return e ? e->text : std::string();
}

int MenuBot::prefsInt(const std::string& key, int fallback) const { return runtime_.prefs().getInt(key, fallback); }

bool MenuBot::droneOwned(int drone) const { return savedDroneOwned(runtime_.prefs(), drone); }

bool MenuBot::itemOwned(int item) const { return savedItemOwned(runtime_.prefs(), item); }

int MenuBot::nextLevel() const {
    return std::clamp(prefsInt(keys::kLevelCleared.name, keys::kLevelCleared.fallback), 0, kLevelCount);
}

}  // namespace nebula
