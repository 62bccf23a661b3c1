/*
 * Runs one play of a level, from set-up through waves and boss to the result. Set-up spawns the
 * drone and starts StartLevel, which passes the wave templates to CreateEnemyWaves; that routine
 * spawns them one at a time, waiting on the game manager's spawnNextWave flag, and then brings the
 * boss or completes the level. Wins and losses meet in LevelWin_Failed, where levelOver_ lets the
 * run end once, while completing_ covers the take-off before a win. Power-ups are flags with
 * delayed ends, and they reach the drone through player and playerShooting, which have to be
 * looked up again after a respawn.
 */
#include "level/LevelManager.h"

#include <algorithm>
#include <string>

#include "core/AudioManager.h"
#include "core/DronesData.h"
#include "core/GameManager.h"
#include "core/PlayerPreference.h"
#include "core/SceneRefs.h"
#include "level/Enemy.h"
#include "level/Player.h"
#include "level/PlayerMoving.h"
#include "level/PlayerShooting.h"
#include "level/Wave.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Animation.h"
#include "platform/render/Animator.h"
#include "platform/services/AdService.h"
#include "platform/services/Vibration.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#if __has_include("menus/LevelWinFailHandler.h")
#include "menus/LevelWinFailHandler.h"
// Set only when the result screen's header can be found; On2XReward then compiles its label update
// and otherwise just logs.
#define NEBULA_HAS_RESULT_SCREEN 1
#endif

namespace nebula {

// Filled by the first manager whose onCreate finds it empty; pickups such as Bonus reach the level
// through it.
engine::Ref<LevelManager> LevelManager::instance;

namespace {

// The delayed call that brings the tutorial's drone in.
constexpr const char* kActivatePlayerCall = "ActivatePlayer";
// ShieldPowerup books and cancels the shield's end by this name, so both uses must keep the same
// string.
constexpr const char* kShieldPowerDownCall = "ShieldPowerDown";
// Distance to each side of the wave's home position. The first leg covers 1.5 in 2 seconds; later
// legs cross from side to side, 3 in the same 2 seconds, and so run twice as fast.
constexpr float kSwayDistance = 1.5f;
constexpr float kSwayLegSeconds = 2.0f;
constexpr float kArcInterval = 0.5f;
constexpr float kArcReach = 4.5f;
constexpr std::size_t kArcTargets = 3;
constexpr int kArcDamage = 1;

// Index 0 to 2 means the same power in these two tables, in PattyBurgersValues, in the buttons and
// labels and in GrenadesPrefab. Reordering one of them alone would count or throw the wrong power.
const char* const kStockNames[3] = {"Patty", "Mayyo", "Burger"};
const keys::IntKey* const kStockKeys[3] = {&keys::kPattyPower, &keys::kMayyoPower, &keys::kBurgerPower};

// Waves per level, levels 0 to 49 in rows of ten.
constexpr int kWavesPerLevel[kLevelCount] = {
    3, 4, 3, 4, 5,  6, 6, 7, 7, 9,   //
    3, 4, 5, 5, 8,  6, 5, 5, 7, 10,  //
    3, 4, 5, 5, 9,  6, 5, 5, 7, 11,  //
    3, 4, 5, 5, 10, 6, 5, 5, 7, 12,  //
    3, 4, 5, 5, 11, 6, 5, 5, 7, 13,  //
};

// The quiet counterpart of setActive in core/SceneRefs.h: an unassigned object is skipped without
// a log line.
void show(const engine::Ref<engine::SceneObject>& object, bool on) {
    if (object) object->setActive(on);
}

// The game manager's sounds; a missing one is reported and the step goes on without it.
void playSound(const GameManager* gm, engine::Ref<engine::AudioSource> AudioManager::*source, const char* what) {
    if (!gm || !gm->audioManager) {
        engine::logError(std::string("No audio manager for the ") + what + " sound.");
        return;
    }
    // The sound is chosen by a pointer to member, so one helper serves whichever AudioManager
    // source the caller names, for example &AudioManager::levelFailed.
    const auto& s = gm->audioManager.get()->*source;
    if (!s) {
        engine::logError(std::string("The ") + what + " sound is not assigned.");
        return;
    }
    s->play();
}

// Null in gives null out, which show() then skips, so the two can be chained without a check in
// between.
engine::SceneObject* parentOf(const engine::SceneObject* o) { return o ? o->parent() : nullptr; }

// An offer left open when the level ends (the last enemy fell to bullets already in flight
// after the drone was lost) would sell a revive over the result screen.
void closeReviveOffer(const engine::Ref<engine::SceneObject>& revivePanel) {
    // OnLevelComplete and LevelWin_Failed both call this on the way to one ending; the log line
    // appears only when an offer was really open.
    if (!revivePanel || !revivePanel->activeSelf()) return;
    revivePanel->setActive(false);
    engine::logInfo("The level is over; the revive offer is closed.");
}

}  // namespace

// ---------------------------------------------------------------- set-up

void LevelManager::onCreate() {
    // Starts below zero so that the first wave only brings the counter to 0. From the second wave
    // on it reaches 1 each time, raises currentWaveNo and is reset, so the label does not move on
    // while the first wave is up.
    threeWaveCounter = -1;
    if (!instance) instance = this;
    // Pause() sets the scale to 0; the waits of this run need scene time to move.
    runtime().setTimeScale(1);
    StartTimer();
    const int drone = PlayerPreference::selectedDrone();
    // An upgraded drone gets 2 seconds more of each boost. This has to happen before onStart,
    // where a bought shield may already read timeForShield.
    if (PlayerPreference::valueAt(PlayerPreference::dronesLevel, drone) > 0) {
        timeForShield += 2;
        timeForDoubleBullets += 2;
    }
    // SetBossUI starts this source when the boss is announced; without these settings it could
    // sound as the scene opens and go on repeating.
    if (BossAudioSource) {
        BossAudioSource->playOnAwake = false;
        BossAudioSource->loop = false;
    }
    for (int i = 0; i < 3; ++i) {
        const int carried = PlayerPreference::readInt(*kStockKeys[i]);
        if (carried > 0) {
            PattyBurgersValues[static_cast<std::size_t>(i)] = carried;
            StockedPowerUp(i);
        }
    }
    // Level numbers count from 0 in the code and from 1 on screen: level 4 reads "Level 5".
    setText(LevelNumber, "Level " + std::to_string(PlayerPreference::levelNo() + 1), "Level number label");
}

void LevelManager::onEnable() {
    PlayerPreference::writeInt(keys::kFirstGO, 1);
    // A loss does not touch levelWin, so it must be false from the start or an earlier win would
    // still stand after this run is lost.
    if (GameManager::instance) GameManager::instance->levelWin = false;
}

void LevelManager::onStart() {
    engine::AdService& ads = engine::AdService::of(runtime());
    if (ads.isPresent()) ads.showBanner();
    if (GameManager::instance) gameManager = GameManager::instance;
    // The signal is per wave of this run; one left over from the last scene would skip a wave.
    if (gameManager) gameManager->spawnNextWave = false;
    const int levelNo = PlayerPreference::levelNo();
    if (!PlayerPreference::validLevel(levelNo))
        engine::logError("Level number " + std::to_string(levelNo) +
                         " is outside the levels 0 to 49; no waves are run.");
    noOfWaves = GetNoOfWaves(levelNo);
    // The order of these three calls matters: the game manager is asked for the selected drone's
    // data, InitiateDrone spawns by the number in it, and GetDronesPlayerPreference then finds the
    // components that the items below work on.
    GetActivatedDrone();
    InitiateDrone();
    GetDronesPlayerPreference();
    if (gameManager) gameManager->LevelStarted();
    startRoutine(StartLevel());

    // Items bought for good in the power-up store.
    const auto& items = PlayerPreference::adsWatchedForPowers;
    // Unset in the tutorial, where the drone comes 8 seconds later, so the bought base powers are
    // not applied there.
    if (playerShooting) {
        // Items 0 to 3 stand for base powers 3 to 6 and are applied in rising order, so the
        // strongest one owned comes last: with items 0 and 2 owned, the calls are 3 and then 5.
        const int powers[4] = {3, 4, 5, 6};
        // Through SetBasePower: a double-bullets boost already running doubles the bought
        // power, and gives it back (not the power before the item) when it ends.
        for (int i = 0; i < 4; ++i)
            if (items[static_cast<std::size_t>(i)] == 1) playerShooting->SetBasePower(powers[i]);
    }
    if (items[4] == 1) DoubleTheBullets();
    if (items[5] == 1) ShieldPowerup();
}

void LevelManager::StartTimer() {
    if (!timeCounter) {
        engine::logError("Time counter is not assigned.");
        return;
    }
    timeCounter->setActive(true);
}

// EndTutorial turns the key to 1 and reloads the scene, so the next run takes the ordinary path.
bool LevelManager::TutorialDone() const { return PlayerPreference::readInt(keys::kTutorialLevel) != 0; }

void LevelManager::GetActivatedDrone() {
    if (GameManager::instance) GameManager::instance->GetSelectedDroneDataFromGamePlay();
}

// Spawns the drone at once, or in the tutorial books it under the name DroneOnItsWay looks for. A
// failed check logs and leaves the level running, so code that uses selectedDrone must test it
// first.
void LevelManager::InitiateDrone() {
    if (dronesPrefabs.empty()) {
        engine::logError("Drone templates are not assigned; the level runs without a drone.");
        return;
    }
    if (!gameManager) {
        engine::logError("No game manager; the level runs without a drone.");
        return;
    }
    if (!gameManager->selectedDroneData) {
        engine::logError("No selected drone data; the level runs without a drone.");
        return;
    }
    const int droneNo = gameManager->selectedDroneData->droneNo;
    if (droneNo < 0 || droneNo >= static_cast<int>(dronesPrefabs.size())) {
        engine::logError("Drone number " + std::to_string(droneNo) +
                         " has no drone template; the level runs without a drone.");
        return;
    }
    if (TutorialDone()) {
        ActivatePlayer();
        if (!selectedDrone) engine::logError("The selected drone was not created.");
    } else {
        // The tutorial brings the drone in later, while its panel is up.
        callAfter(8, kActivatePlayerCall, [this] { ActivatePlayer(); });
    }
}

// Repeats the checks of InitiateDrone because the tutorial gets here 8 seconds after them, when
// the data may have changed.
void LevelManager::ActivatePlayer() {
    if (!gameManager || !gameManager->selectedDroneData) {
        engine::logError("No selected drone data; no drone is created.");
        return;
    }
    const int droneNo = gameManager->selectedDroneData->droneNo;
    if (droneNo < 0 || droneNo >= static_cast<int>(dronesPrefabs.size())) {
        engine::logError("Drone number " + std::to_string(droneNo) + " has no drone template; no drone is created.");
        return;
    }
    // Only the object is stored here; player and playerShooting do not refer to the new drone
    // until GetDronesPlayerPreference runs.
    selectedDrone = runtime().instantiate(dronesPrefabs[static_cast<std::size_t>(droneNo)]);
}

void LevelManager::GetDronesPlayerPreference() {
    // An early return leaves both references as they were; it does not clear them.
    if (!TutorialDone() || !selectedDrone) return;
    player = selectedDrone->getComponent<Player>();
    playerShooting = selectedDrone->getComponent<PlayerShooting>();
}

// The drone ends its entry animation and starts firing.
void LevelManager::StartDroneFiring() {
    // The components are taken from selectedDrone and not from playerShooting, so this also works
    // in the tutorial, where GetDronesPlayerPreference leaves that reference unset.
    if (!selectedDrone) return;
    if (auto* animation = selectedDrone->getComponent<engine::Animation>()) animation->setEnabled(false);
    if (auto* animator = selectedDrone->getComponent<engine::Animator>()) animator->setEnabled(false);
    if (auto* shooting = selectedDrone->getComponent<PlayerShooting>()) shooting->setEnabled(true);
}

// ---------------------------------------------------------------- schedule

engine::Routine LevelManager::StartLevel() {
    // In scene time from here, an ordinary level opens fire at 3 s and gets its first wave 2.5 s
    // later, at 5.5 s. Level 0 shows the powers panel in between, which moves these to 9 s and
    // 11.5 s.
    co_await engine::wait(3);
    std::vector<engine::Template> waves;
    // Without a game manager the list stays empty, and CreateEnemyWaves then stops with an error
    // if the level has waves.
    if (gameManager) waves = gameManager->enemyWaves;
    if (!TutorialDone()) {
        show(TutorialPanel, true);
        // Real time, so the panel also closes while the game is paused. Without a pause, the 3
        // seconds before and these 5 add up to the drone's 8.
        co_await engine::waitRealtime(5);
        show(TutorialPanel, false);
        // The tutorial drone is due at 8 s of scene time; a pause may hold it back.
        if (DroneOnItsWay()) co_await engine::until([this] { return !DroneOnItsWay(); });
        StartDroneFiring();
        co_await engine::wait(4);
        SetWaveUI();
        co_await engine::wait(2);
        startRoutine(CreateEnemyWaves(2.5f, std::move(waves)));
        co_return;
    }
    if (PlayerPreference::levelNo() == 0) {
        co_await engine::wait(1);
        show(PowersPanel, true);
        co_await engine::wait(5);
        show(PowersPanel, false);
    }
    StartDroneFiring();
    SetWaveUI();
    startRoutine(CreateEnemyWaves(2.5f, std::move(waves)));
}

engine::Routine LevelManager::CreateEnemyWaves(float delay, std::vector<engine::Template> waves) {
    if (delay != 0) co_await engine::wait(delay);
    if (noOfWaves > 0 && waves.empty()) {
        engine::logError("No wave templates are assigned; no waves are run.");
        co_return;
    }
    for (int i = 0; i < noOfWaves; ++i) {
        // Each wave is drawn afresh, so the same template can come more than once in a level.
        const auto& tmpl = waves[static_cast<std::size_t>(random().range(0, static_cast<int>(waves.size())))];
        engine::SceneObject* wave = runtime().instantiate(tmpl);
        if (!wave) co_return;  // an empty template slot; the engine has said so
        if (auto* w = wave->getComponent<Wave>()) {
            w->difficulty = GetDifficulty();
        } else {
            engine::logError("Wave template " + wave->name + " carries no Wave.");
        }
        threeWaveCounter += 1;
        if (threeWaveCounter == 1) {
            currentWaveNo += 1;
            SetWaveUI();
            threeWaveCounter = 0;
        }
        // Started beside this loop and not awaited: the sway lasts as long as the wave does and
        // would hold up the schedule.
        startRoutine(StartWaveMovementWithDelay(wave, 2));
        co_await engine::until([this] { return gameManager && gameManager->spawnNextWave; });
        // Taken down at once, or the next pass would find the old signal and spawn without
        // waiting.
        if (gameManager) gameManager->spawnNextWave = false;
    }
    const int levelNo = PlayerPreference::levelNo();
    // A level outside the fifty runs no waves, its boss included.
    if (PlayerPreference::validLevel(levelNo) && levelNo % 5 == 4) {
        SetBossUI();
        startRoutine(CreateBoss(3));
    } else {
        OnLevelComplete();
    }
}

// The wave is passed by value because the routine outlives the call that started it.
engine::Routine LevelManager::StartWaveMovementWithDelay(engine::Ref<engine::SceneObject> wave, float delay) {
    co_await engine::wait(delay);
    if (!wave) co_return;
    // Read once, after the delay, so the wave swings around the place it had then and small errors
    // do not add up from leg to leg.
    const engine::Vec3 home = wave->transform().position();
    const engine::Vec3 side{kSwayDistance, 0, 0};
    while (wave) {
        co_await MoveTransform(&wave->transform(), home + side, kSwayLegSeconds);
        // The wave may have been destroyed during the leg, so the reference is tested again after
        // each wait before it is used.
        if (!wave) break;
        co_await MoveTransform(&wave->transform(), home - side, kSwayLegSeconds);
    }
}

engine::Routine LevelManager::MoveTransform(engine::Ref<engine::Transform> target, engine::Vec3 targetPosition,
                                            float duration) {
    if (!target) co_return;
    const engine::Vec3 start = target->position();
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += time().deltaTime;
        // The last step usually overshoots: 2.1 s of a 2 s leg would give 1.05, and the clamp
        // holds it at the end point.
        const float t = engine::clamp01(elapsed / duration);
        target->setPosition(start + (targetPosition - start) * t);
        co_await engine::nextFrame();
        if (!target) co_return;
    }
    // Also covers a duration of zero or less, where the loop does not run and the target jumps
    // straight to its place.
    target->setPosition(targetPosition);
}

void LevelManager::SetWaveUI() {
    if (!wavePanel) {
        engine::logError("Wave panel is not assigned.");
        return;
    }
    wavePanel->setActive(true);
    // The panel is addressed by child order: child 0 is the counter and child 2 the tutorial
    // banner, so rearranging it in the scene breaks this.
    engine::SceneObject* counter = wavePanel->childCount() > 0 ? wavePanel->child(0) : nullptr;
    if (TutorialDone()) {
        if (counter) counter->setActive(true);
        setText(waveCountText, std::to_string(currentWaveNo), "Wave count label");
        setText(waveTotalText, std::to_string(noOfWaves), "Wave total label");
        // The same 2.5 seconds StartLevel gives CreateEnemyWaves as its delay, so the opening
        // display goes about when the first wave appears.
        callAfter(2.5, "SetWaveUIOff", [this] { SetWaveUIOff(); });
    } else {
        if (counter) counter->setActive(false);
        if (wavePanel->childCount() > 2) {
            wavePanel->child(2)->setActive(true);
        } else {
            engine::logError("Wave panel has no tutorial banner (child 2).");
        }
        callAfter(5.3, "SetWaveUIOff", [this] { SetWaveUIOff(); });
    }
}

void LevelManager::SetWaveUIOff() { show(wavePanel, false); }

void LevelManager::SetBossUI() {
    show(wavePanel, true);
    show(waveImage, false);
    show(bossImage, true);
    // Tested after the banner is up, so a missing source costs only the sound.
    if (!BossAudioSource) {
        engine::logError("Boss audio source is not assigned.");
        return;
    }
    BossAudioSource->clip = BossAudioClip;
    BossAudioSource->play();
}

engine::Routine LevelManager::CreateBoss(float second) {
    show(wavePanel, true);
    show(waveImage, false);
    show(bossImage, true);
    co_await engine::wait(second);
    // The wave picture is put back before the panel is hidden, because SetWaveUI shows the panel
    // without choosing between the two pictures.
    show(waveImage, true);
    show(bossImage, false);
    show(wavePanel, false);
    SpawnBoss(0);
}

void LevelManager::SpawnBoss(int /*index*/) {
    if (!gameManager || !gameManager->enemyBoss) {
        engine::logError("Boss template is not assigned; no boss comes.");
        return;
    }
    runtime().instantiate(gameManager->enemyBoss);
}

int LevelManager::GetDifficulty() const { return DifficultyFor(PlayerPreference::levelNo()); }

// ---------------------------------------------------------------- the end

void LevelManager::OnLevelComplete() {
    if (completing_ || levelOver_) {
        engine::logWarning("The level is already ending.");
        return;
    }
    // From here until the result, a second completion is refused and ReviveCheck makes no offer.
    completing_ = true;
    closeReviveOffer(revivePanel);
    if (selectedDrone) {
        // With steering, guns and collider off, the player's input cannot work against the
        // take-off and the winning drone's box can no longer be hit.
        if (auto* moving = selectedDrone->getComponent<PlayerMoving>()) moving->setEnabled(false);
        if (auto* shooting = selectedDrone->getComponent<PlayerShooting>()) shooting->setEnabled(false);
        if (auto* box = selectedDrone->getComponent<engine::BoxCollider2D>()) box->setEnabled(false);
        if (auto* body = selectedDrone->getComponent<Player>()) startRoutine(body->PlayTakeOffAnimation());
    }
    // Leaves the take-off 5 seconds before LevelWin_Failed destroys the drone.
    callAfter(5, "LevelWinDelay", [this] { LevelWinDelay(); });
}

void LevelManager::LevelWinDelay() {
    if (levelOver_) return;  // lost in the meantime
    playSound(gameManager.get(), &AudioManager::dailyRewardsPanel, "win");
    LevelWin_Failed(true);
}

void LevelManager::LevelWin_Failed(bool isWon) {
    // A run ends once: a second end (a loss during the take-off, a late boss call) would
    // pay or clear the reward a second time.
    if (levelOver_) {
        engine::logWarning("The level has already ended.");
        return;
    }
    // Both flags are settled before the steps below. The payment raises levelCleared, after which
    // the test for a first win would fail: with level 7 and 7 cleared it holds here, but 7 >= 8
    // does not.
    levelOver_ = true;
    // Mirrors the payment below: only a first win pays, and so only it can be doubled.
    rewardPaid_ = isWon && PlayerPreference::levelNo() >= PlayerPreference::levelCleared();
    closeReviveOffer(revivePanel);
    if (winlosePanel) {
        winlosePanel->setActive(true);
    } else {
        engine::logError("Result screen is not assigned.");
    }
    if (selectedDrone) runtime().destroy(selectedDrone.get());
    const int levelNo = PlayerPreference::levelNo();
    // Level numbers 2, 5, 8 and so on, shown as 3, 6 and 9, bring the offer after a win and a loss
    // alike.
    if ((levelNo + 1) % 3 == 0) {
        playSound(gameManager.get(), &AudioManager::offerPanel, "offer");
        show(offerPanel, true);
    }
    if (isWon) {
        // levelCleared is also the number of the first level not yet won. Winning level 7 with 7
        // cleared pays and raises it to 8; playing level 7 again then pays nothing.
        if (levelNo >= PlayerPreference::levelCleared()) {
            PlayerPreference::AddCoins(levelRewardsCoins);
            PlayerPreference::AddGems(levelRewardsGems);
            // Cleared in the same frame as it is paid (the result screen's own step comes a
            // frame later): a save between the two would pay this win again after a crash.
            PlayerPreference::levelCleared(PlayerPreference::levelCleared() + 1);
        }
        if (gameManager) gameManager->levelWin = true;
    } else {
        // Zeroed so that doubling the reward after a loss still gives nothing.
        levelRewardsCoins = 0;
        levelRewardsGems = 0;
    }
}

void LevelManager::ReviveCheck() {
    // Counted before the checks, so a drone lost while the level is ending counts too.
    dronesLost_ += 1;
    if (levelOver_ || completing_) {
        engine::logInfo("The level is ending; no revive offer.");
        return;
    }
    if (reviveCount != 0) {
        playSound(gameManager.get(), &AudioManager::revivePanel, "revive");
        // The count drops when the offer is made, not when it is accepted: starting from 1, the
        // first loss shows the panel and the second ends the level.
        reviveCount -= 1;
        if (revivePanel) {
            revivePanel->setActive(true);
        } else {
            engine::logError("Revive panel is not assigned.");
        }
    } else {
        playSound(gameManager.get(), &AudioManager::levelFailed, "level failed");
        LevelWin_Failed(false);
    }
}

void LevelManager::LevelFailDelay() { ReviveCheck(); }

// Turning the offer down loses the level, whatever reviveCount still holds.
void LevelManager::ReviveCancelled() { LevelWin_Failed(false); }

void LevelManager::RespawnDrone() {
    if (LevelEnded()) {
        engine::logWarning("The level is over; no drone is respawned.");
        return;
    }
    // The drone comes first and the references second, since the shield and the weapon power below
    // go through player and playerShooting. The guns follow 3 seconds later.
    InitiateDrone();
    GetDronesPlayerPreference();
    StartTimer();
    ShieldPowerup();
    startRoutine(ActivateStoot(3));
    // Gives the new drone the power kept in the level, in place of the one its template starts
    // with.
    if (playerShooting) playerShooting->weaponPower = weaponPower;
}

// Goes by the name of the pending call. InitiateDrone books it only in the tutorial; elsewhere it
// spawns the drone directly.
bool LevelManager::DroneOnItsWay() const { return isCallPending(kActivatePlayerCall); }

engine::Routine LevelManager::ActivateStoot(float seconds) {
    co_await engine::wait(seconds);
    // In the tutorial the new drone comes 8 s after the revive: its guns wait for it, or it
    // would arrive with them off for good.
    if (DroneOnItsWay()) co_await engine::until([this] { return !DroneOnItsWay(); });
    StartDroneFiring();
}

// ---------------------------------------------------------------- displays and services

void LevelManager::Pause() {
    // One call pauses and the next resumes. At scale 0 scene time stands still, while waitRealtime
    // runs on.
    isPaused = !isPaused;
    runtime().setTimeScale(isPaused ? 0.0f : 1.0f);
}

void LevelManager::On2XReward() {
    if (!levelOver_) {
        engine::logWarning("On2XReward: the level has not ended; there is no reward to double.");
        return;
    }
    if (rewardDoubled_) {
        engine::logWarning("On2XReward: the reward is already doubled.");
    } else {
        // Set before paying, so a repeated call pays nothing more but still refreshes the labels
        // below.
        rewardDoubled_ = true;
        // The win paid the reward once; the video pays it a second time.
        if (rewardPaid_) {
            PlayerPreference::AddCoins(levelRewardsCoins);
            PlayerPreference::AddGems(levelRewardsGems);
        }
        // Doubled after the payment, which needs the single amount: with 50 coins, the player is
        // paid 50 more and the label shows 100. A plain int sum could overflow.
        levelRewardsCoins = PlayerPreference::SaturatingAdd(levelRewardsCoins, levelRewardsCoins);
        levelRewardsGems = PlayerPreference::SaturatingAdd(levelRewardsGems, levelRewardsGems);
    }
#ifdef NEBULA_HAS_RESULT_SCREEN
    if (auto* screen = LevelWinFailHandler::instance.get()) {
        screen->UpdateCoinText(levelRewardsCoins);
        screen->UpdateGemText(levelRewardsGems);
    }
#else
    // Result screen hook: its coin and gem labels take the doubled values once it exists.
    engine::logInfo("On2XReward: no result screen to update.");
#endif
}

void LevelManager::UpdateScoreUI(int score) { setText(ASText, std::to_string(score), "Score label"); }

void LevelManager::UpdateBulletCountUI(int count) {
    if (!bulletCount) {
        engine::logError("Bullet count row is not assigned.");
        return;
    }
    // Parsed once, on first use; the fallback colour applies if the text cannot be read.
    static const engine::Color lit = engine::Color::fromHtml("#FFFFFF").value_or(engine::Color::white());
    static const engine::Color dark = engine::Color::fromHtml("#727272").value_or(engine::Color::black());
    const int litPips = LitPipsFor(count);
    // Bounded by the pips the scene has, so a larger count lights the whole row and a count of 0
    // darkens it.
    for (int k = 0; k < bulletCount->childCount(); ++k) {
        auto* image = bulletCount->child(k)->getComponent<engine::Image>();
        if (image) image->color = k < litPips ? lit : dark;
    }
}

void LevelManager::Vibration() {
    if (PlayerPreference::GetBool(PlayerPreference::vibration())) engine::Vibrator::of(runtime()).vibrate();
}

void LevelManager::EndTutorial() {
    // Written before the reload, because the new scene reads this key and would otherwise run the
    // tutorial again.
    PlayerPreference::writeInt(keys::kTutorialLevel, 1);
    runtime().loadScene(runtime().activeSceneIndex());
}

void LevelManager::SpawnTutorialEnemyWave() {
    if (!TutorialWave) {
        engine::logError("Tutorial wave is not assigned.");
        return;
    }
    runtime().instantiate(TutorialWave);
}

// ---------------------------------------------------------------- power-ups

void LevelManager::ShieldPowerup() {
    engine::logInfo("ShieldPowerup");
    // The flag and its timer run even when there is no drone to show the shield on.
    isShield = true;
    if (player && player->shieldObject) {
        player->shieldObject->setActive(true);
    } else {
        engine::logInfo("No drone to show the shield on.");
    }
    // A new shield runs its full time: an earlier shield's end must not cut it short (a
    // revive's shield would otherwise drop seconds after the player paid for it).
    cancelCall(kShieldPowerDownCall);
    callAfter(timeForShield, kShieldPowerDownCall, [this] { ShieldPowerDown(); });
}

void LevelManager::ShieldPowerDown() {
    isShield = false;
    // The drone is looked up again here, since it may have been lost or replaced while the shield
    // ran.
    if (player && player->shieldObject) player->shieldObject->setActive(false);
}

void LevelManager::ElectricutuionPowerup() {
    engine::logInfo("ElectricutuionPowerup");
    isElectricutuion = true;
    callAfter(timeForElectricution, "ElectricutuionPowerDown", [this] { ElectricutuionPowerDown(); });
    // One arc routine at a time: picking this up again while it runs would otherwise strike twice
    // in each interval. The flag is set first because the routine tests it on entry.
    if (!electricArcs_.running()) electricArcs_ = startRoutine(ElectricArcs());
}

void LevelManager::ElectricutuionPowerDown() { isElectricutuion = false; }

engine::Routine LevelManager::ElectricArcs() {
    while (isElectricutuion) {
        // The wait comes first, so the first strike falls half a second after the start. The flag
        // is tested again afterwards because the power may have ended meanwhile.
        co_await engine::wait(kArcInterval);
        if (!isElectricutuion) break;
        ElectricArc();
    }
}

// Sparks jump from the drone to the nearest few enemies in reach.
void LevelManager::ElectricArc() {
    if (!selectedDrone) return;
    const engine::Vec2 from = selectedDrone->transform().position().xy();
    struct Target {
        float distance;
        // A Ref and not a plain pointer: damage to one target may remove another before its turn,
        // and the loop below tests for that.
        engine::Ref<Enemy> enemy;
    };
    std::vector<Target> targets;
    for (engine::SceneObject* o : runtime().findWithTag("Enemy")) {
        // Ships already on their way out are passed over, so they do not use up one of the three
        // places.
        if (o->destroyRequested()) continue;
        auto* enemy = o->getComponent<Enemy>();
        if (!enemy || enemy->isDied) continue;
        const float d = (o->transform().position().xy() - from).length();
        if (d <= kArcReach) targets.push_back({d, enemy});
    }
    // A stable sort keeps enemies at equal distance in the order findWithTag gave them, so a tie
    // is settled the same way each time.
    std::stable_sort(targets.begin(), targets.end(),
                     [](const Target& a, const Target& b) { return a.distance < b.distance; });
    if (targets.size() > kArcTargets) targets.resize(kArcTargets);
    if (targets.empty()) return;
    for (const Target& t : targets) {
        if (!t.enemy) continue;
        // The spark comes before the damage, which may destroy the enemy whose position it needs.
        if (electricSparkEffect) runtime().instantiate(electricSparkEffect, t.enemy->transform().position(), 0);
        t.enemy->GetDamage(kArcDamage);
    }
    if (electricBuzzClip && BossAudioSource) BossAudioSource->playOneShot(electricBuzzClip);
}

void LevelManager::DoubleTheBullets() {
    engine::logInfo("DoubleTheBullets");
    isDoubleBullets = true;
    if (playerShooting) playerShooting->DoubleTheBulletsPowerUp();
}

void LevelManager::PattyPowerUp() { StockedPowerUp(0); }
void LevelManager::MayyoPowerUp() { StockedPowerUp(1); }
void LevelManager::burgerPowerUp() { StockedPowerUp(2); }
void LevelManager::PerformPattyPower() { PerformStockedPower(0); }
void LevelManager::PerformMayyoPower() { PerformStockedPower(1); }
void LevelManager::PerformBurgerPower() { PerformStockedPower(2); }

// The index is not checked; callers pass 0 to 2.
void LevelManager::StockedPowerUp(int index) {
    static const char* const operation[3] = {"PattyPowerUp", "MayyoPowerUp", "burgerPowerUp"};
    const auto i = static_cast<std::size_t>(index);
    engine::logInfo(operation[i]);
    PattyBurgersValues[i] += 1;
    show(PattyBurgerButtons[i], true);
    // The parent has to be shown as well, because PerformStockedPower hides it together with the
    // button when the stock runs out.
    show(parentOf(PattyBurgerButtons[i].get()), true);
    if (PattyBurgerValuesText[i]) {
        PattyBurgerValuesText[i]->text = std::to_string(PattyBurgersValues[i]);
        show(parentOf(&PattyBurgerValuesText[i]->object()), true);
    }
}

void LevelManager::PerformStockedPower(int index) {
    const auto i = static_cast<std::size_t>(index);
    const std::string name = kStockNames[i];
    if (PattyBurgersValues[i] <= 0) {
        engine::logWarning("No " + name + " left to throw.");
        return;
    }
    // After a loss there may be no drone; the throw is then refused and the stock kept.
    PlayerShooting* guns = player ? player->getComponent<PlayerShooting>() : nullptr;
    if (!guns) {
        engine::logInfo("No drone to throw the " + name + " from.");
        return;
    }
    if (!guns->guns.centralGun) {
        engine::logError("The drone's central gun is not assigned; no " + name + " is thrown.");
        return;
    }
    if (!GrenadesPrefab[i]) {
        engine::logError("The " + name + " grenade template is not assigned.");
        return;
    }
    const engine::Transform& gun = guns->guns.centralGun->transform();
    runtime().instantiate(GrenadesPrefab[i], gun.position(), gun.rotation());
    // The stock is spent only after all the checks have passed, so a refused throw costs nothing.
    PattyBurgersValues[i] -= 1;
    if (PattyBurgerValuesText[i]) PattyBurgerValuesText[i]->text = std::to_string(PattyBurgersValues[i]);
    // The last one thrown hides the button, the label's parent and the button's own until
    // StockedPowerUp brings them back.
    if (PattyBurgersValues[i] <= 0) {
        PattyBurgersValues[i] = 0;
        if (PattyBurgerValuesText[i]) {
            PattyBurgerValuesText[i]->text = "0";
            show(parentOf(&PattyBurgerValuesText[i]->object()), false);
        }
        show(parentOf(PattyBurgerButtons[i].get()), false);
        show(PattyBurgerButtons[i], false);
    }
}

// ---------------------------------------------------------------- tables

int LevelManager::GetNoOfWaves(int levelNo) {
    // The range test guards the array access. Level 14, for example, has 8 waves.
    return PlayerPreference::validLevel(levelNo) ? kWavesPerLevel[levelNo] : 0;
}

int LevelManager::DifficultyFor(int levelNo) {
    // The pattern repeats every five levels as 0, 0, 1, 0, 2, with the hardest on the boss level:
    // level 7 gives 7 % 5 = 2 and so difficulty 1. A negative number gives 0.
    const int m = levelNo % 5;
    if (m == 4) return 2;
    if (m == 2) return 1;
    return 0;
}

int LevelManager::LitPipsFor(int weaponPower) {
    static constexpr int kLit[6] = {5, 6, 8, 9, 10, 11};  // powers 4 to 9
    // Powers below 4 light as many pips as their number. From 4 on the table runs ahead and skips
    // 7: power 5 lights 6 pips and power 6 lights 8.
    return weaponPower >= 4 && weaponPower <= 9 ? kLit[weaponPower - 4] : weaponPower;
}

}  // namespace nebula
