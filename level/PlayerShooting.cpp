/*
 * Fires volleys on a clock and manages the temporary doubling of weapon power. onFrame decides
 * when a volley is due, MakeAShot plays the sound and checks the power, and SpawnVolley walks that
 * power's table of steps, creating bullets and starting muzzle flashes in order. The doubling
 * saves the base power in initialWeaponPower and schedules its own end; doubleBulletsRunning_
 * tells which of the two power fields holds the base. Gaps in the scene data are logged once each
 * and skip only the part they affect.
 */
#include "level/PlayerShooting.h"

#include <algorithm>
#include <limits>
#include <span>
#include <string>

#include "level/LevelManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace nebula {

namespace {

// Scheduling and cancelling must use the same name, or an old timer would survive a renewal of the
// effect.
const std::string kPowerDownCall = "DoubleTheBulletsPowerDown";

// One step of a volley: a bullet from a mount point or from the drone, or a muzzle flash.
enum class Step : unsigned char { CentralGun, RightGun, LeftGun, Drone, DroneOffset, Flash };
enum class Flash : unsigned char { None, Central, Left, Right, LowerLeft, LowerRight };

// A step is either a bullet or a flash: bullet steps leave flash at None, and flash steps ignore
// the offset and angle.
struct VolleyStep {
    Step step;
    float dx = 0, dy = 0;  // DroneOffset only
    float angle = 0;       // degrees, counter-clockwise
    Flash flash = Flash::None;
};

constexpr VolleyStep gun(Step which) { return {which, 0, 0, 0, Flash::None}; }
constexpr VolleyStep drone() { return {Step::Drone, 0, 0, 0, Flash::None}; }
constexpr VolleyStep fan(float dx, float dy, float angle) { return {Step::DroneOffset, dx, dy, angle, Flash::None}; }
constexpr VolleyStep flash(Flash f) { return {Step::Flash, 0, 0, 0, f}; }

// Each power's volley in firing order. The fan grows 0.2 across and 0.1 down per step,
// turning 2 degrees further each time.
// clang-format off
constexpr VolleyStep kPower1[] = {
    gun(Step::CentralGun), flash(Flash::Central)};
constexpr VolleyStep kPower2[] = {
    gun(Step::RightGun), flash(Flash::Left), gun(Step::LeftGun), flash(Flash::Right)};
constexpr VolleyStep kPower3[] = {
    gun(Step::CentralGun), gun(Step::RightGun), gun(Step::LeftGun),
    flash(Flash::Left), flash(Flash::Right)};
constexpr VolleyStep kPower4[] = {
    drone(),
    fan(0.1f, -0.1f, 2), fan(0.3f, -0.2f, 4),
    fan(-0.1f, -0.1f, 2), fan(-0.3f, -0.2f, 4),
    flash(Flash::Left), flash(Flash::Right)};
constexpr VolleyStep kPower5[] = {
    fan(0.1f, -0.1f, 2), fan(0.3f, -0.2f, 4), fan(0.5f, -0.3f, 6),
    fan(-0.1f, -0.1f, 2), fan(-0.3f, -0.2f, 4), fan(-0.5f, -0.3f, 6),
    flash(Flash::Left), flash(Flash::Right)};
constexpr VolleyStep kPower6[] = {
    fan(0.1f, -0.1f, -2), fan(0.3f, -0.2f, -4),
    fan(0.5f, -0.3f, -6), fan(0.7f, -0.4f, -8), fan(0.9f, -0.5f, -10),
    fan(-0.1f, -0.1f, 2), fan(-0.3f, -0.2f, 4), fan(-0.5f, -0.3f, 6), fan(-0.7f, -0.4f, 8),
    flash(Flash::Left), flash(Flash::Right)};
constexpr VolleyStep kPower7[] = {
    drone(),
    fan(0.1f, -0.1f, -2), fan(0.3f, -0.2f, -4), fan(0.5f, -0.3f, -6), fan(0.7f, -0.4f, -8),
    fan(-0.1f, -0.1f, 2), fan(-0.3f, -0.2f, 4), fan(-0.5f, -0.3f, 6), fan(-0.7f, -0.4f, 8),
    flash(Flash::Left), flash(Flash::Right)};
// Ten bullets a volley; with the rate of 4 set in MakeAShot that is up to about 40 bullets a
// second.
constexpr VolleyStep kPower8[] = {
    fan(0.1f, -0.1f, -2), fan(0.3f, -0.2f, -4),
    fan(0.5f, -0.3f, -6), fan(0.7f, -0.4f, -8), fan(0.9f, -0.5f, -10),
    fan(-0.1f, -0.1f, 2), fan(-0.3f, -0.2f, 4),
    fan(-0.5f, -0.3f, 6), fan(-0.7f, -0.4f, 8), fan(-0.9f, -0.5f, 10),
    flash(Flash::Left), flash(Flash::Right)};
// Twelve bullets a volley, up to about 60 a second at rate 5. This is the only volley that uses
// the two lower flashes.
constexpr VolleyStep kPower9[] = {
    fan(0.1f, -0.1f, -2), fan(0.3f, -0.2f, -4), fan(0.5f, -0.3f, -6),
    fan(0.7f, -0.4f, -8), fan(0.9f, -0.5f, -10), fan(1.1f, -0.6f, -12),
    fan(-0.1f, -0.1f, 2), fan(-0.3f, -0.2f, 4), fan(-0.5f, -0.3f, 6),
    fan(-0.7f, -0.4f, 8), fan(-0.9f, -0.5f, 10), fan(-1.1f, -0.6f, 12),
    flash(Flash::Left), flash(Flash::Right), flash(Flash::LowerLeft), flash(Flash::LowerRight)};
// clang-format on

constexpr std::span<const VolleyStep> kVolleys[] = {kPower1, kPower2, kPower3, kPower4, kPower5,
                                                    kPower6, kPower7, kPower8, kPower9};

// Bits of PlayerShooting::reportedMissing_.
enum Missing : unsigned {
    kNoProjectile = 1u << 0,
    kNoCentralGun = 1u << 1,
    kNoRightGun = 1u << 2,
    kNoLeftGun = 1u << 3,
    // One bit covers all five flashes, so after the first missing one is logged, the others stay
    // quiet.
    kNoFlash = 1u << 4,
    kNoAudioSource = 1u << 5,
    kNoFireRate = 1u << 6,
};

// Returns null both for None and for a flash that was not found; the caller reports it and goes on
// with the volley.
engine::ParticleSystem* flashOf(const Guns& guns, Flash f) {
    switch (f) {
        case Flash::Central:
            return guns.centralGunVFX.get();
        case Flash::Left:
            return guns.leftGunVFX.get();
        case Flash::Right:
            return guns.rightGunVFX.get();
        case Flash::LowerLeft:
            return guns.leftDownGunVFX.get();
        case Flash::LowerRight:
            return guns.rightDownGunVFX.get();
        case Flash::None:
            break;
    }
    return nullptr;
}

// An unassigned mount gives an empty reference, so optional guns need no check in onStart.
engine::Ref<engine::ParticleSystem> flashOn(const engine::Ref<engine::SceneObject>& mount) {
    return mount ? mount->getComponent<engine::ParticleSystem>() : nullptr;
}

}  // namespace

engine::Ref<PlayerShooting> PlayerShooting::instance;

void PlayerShooting::onCreate() {
    if (!instance) instance = this;
    // May be null; volleys are then fired without sound.
    thisAudioSource = getComponent<engine::AudioSource>();
}

void PlayerShooting::onStart() {
    // The flashes are looked up once here, so a mount assigned or swapped later keeps the old
    // flash, or none, until its VFX field is set as well.
    guns.leftGunVFX = flashOn(guns.leftGun);
    guns.rightGunVFX = flashOn(guns.rightGun);
    guns.leftDownGunVFX = flashOn(guns.leftDownGun);
    guns.rightDownGunVFX = flashOn(guns.rightDownGun);
    guns.centralGunVFX = flashOn(guns.centralGun);
    if (LevelManager::instance) LevelManager::instance->UpdateBulletCountUI(weaponPower);
}

void PlayerShooting::onFrame() {
    if (!shootingIsActive) return;
    const double now = time().time;
    // The comparison is strict and nextFire starts at 0, so the first volley comes in the first
    // active frame whose scene time is above 0.
    if (!(now > nextFire)) return;
    // Runs before fireRate is read, because it may raise the rate: on reaching power 8 the very
    // next gap is already 0.25 s.
    MakeAShot();
    if (fireRate > 0) {
        // Counts from now rather than from the old deadline, so a long frame costs volleys instead
        // of causing a burst. At rate 2, a volley at 10.1 s puts the next one after 10.6 s.
        nextFire = static_cast<float>(now + 1.0 / fireRate);
    } else {
        // A rate of 0 or less means no further volleys rather than a division by zero.
        ReportMissingOnce(kNoFireRate, "PlayerShooting fireRate is not above 0: the drone stops firing.");
        // No scene time exceeds infinity, so raising fireRate later does not resume fire unless
        // nextFire is reset too.
        nextFire = std::numeric_limits<float>::infinity();
    }
}

void PlayerShooting::MakeAShot() {
    const LevelManager* level = LevelManager::instance.get();
    // Only the sound depends on the level and its pause flag; the volley below does not. A missing
    // clip is silent without a log entry.
    if (level && !level->isPaused) {
        if (thisAudioSource && firing) {
            thisAudioSource->playOneShot(firing);
        } else if (!thisAudioSource) {
            ReportMissingOnce(kNoAudioSource, "PlayerShooting has no audio source: volleys are silent.");
        }
    }
    // Keeps the table index in SpawnVolley within 0 to 8; a power outside 1 to 9 fires nothing and
    // leaves the rate alone.
    if (weaponPower < 1 || weaponPower > 9) return;
    SpawnVolley(weaponPower);
    // The raised rates are never lowered again, also when the power falls.
    if (weaponPower == 8) fireRate = 4;
    if (weaponPower == 9) fireRate = 5;
}

// Requires a power from 1 to 9, which MakeAShot ensures. Without a bullet template the loop still
// runs, so the flashes play even though no bullet appears.
void PlayerShooting::SpawnVolley(int power) {
    const bool canSpawn = static_cast<bool>(projectileObject);
    if (!canSpawn) ReportMissingOnce(kNoProjectile, "PlayerShooting projectileObject is not assigned.");
    const engine::Vec3 dronePos = transform().position();

    for (const VolleyStep& s : kVolleys[power - 1]) {
        if (s.step == Step::Flash) {
            if (engine::ParticleSystem* fx = flashOf(guns, s.flash)) {
                PlayFlash(*fx);
            } else {
                ReportMissingOnce(kNoFlash, "PlayerShooting is missing a muzzle flash: that gun fires without one.");
            }
            continue;
        }
        if (!canSpawn) continue;
        engine::Vec3 pos;
        switch (s.step) {
            case Step::CentralGun:
            case Step::RightGun:
            case Step::LeftGun: {
                const engine::Ref<engine::SceneObject>& mount =
                    s.step == Step::CentralGun ? guns.centralGun
                                               : (s.step == Step::RightGun ? guns.rightGun : guns.leftGun);
                if (!mount) {
                    const unsigned bit = s.step == Step::CentralGun
                                             ? kNoCentralGun
                                             : (s.step == Step::RightGun ? kNoRightGun : kNoLeftGun);
                    ReportMissingOnce(bit, s.step == Step::CentralGun ? "PlayerShooting centralGun is not assigned."
                                           : s.step == Step::RightGun ? "PlayerShooting rightGun is not assigned."
                                                                      : "PlayerShooting leftGun is not assigned.");
                    // Drops only this bullet; the remaining steps of the volley still run.
                    continue;
                }
                pos = mount->transform().position();
                break;
            }
            case Step::Drone:
                pos = dronePos;
                break;
            case Step::DroneOffset:
                // With the drone at (1, -3), the step fan(0.3, -0.2, 4) starts its bullet at (1.3,
                // -3.2), turned by 4 degrees.
                pos = {dronePos.x + s.dx, dronePos.y + s.dy, 0};
                break;
            // Flash steps have already left the loop body above; the case only completes the
            // switch.
            case Step::Flash:
                break;
        }
        CreateLazerShot(projectileObject, pos, {0, 0, s.angle});
    }
}

void PlayerShooting::CreateLazerShot(const engine::Template& lazer, engine::Vec3 pos, engine::Vec3 rot) {
    if (!lazer) {
        engine::logError("CreateLazerShot has no bullet template.");
        return;
    }
    // Only the turn about the view axis matters in 2D; the engine takes degrees.
    runtime().instantiate(lazer, pos, rot.z);
}

void PlayerShooting::PlayFlash(engine::ParticleSystem& fx) { fx.play(); }

void PlayerShooting::DoubleTheBulletsPowerUp() {
    engine::logInfo("Double Power up setting in");
    const LevelManager* level = LevelManager::instance.get();
    // Checked before any state changes: a doubling without a duration would have no scheduled end.
    if (!level) {
        engine::logError("Level manager is missing: double bullets have no duration and are not applied.");
        return;
    }
    if (doubleBulletsRunning_) {
        // Already doubled: keep the power from before the first activation and only
        // push the end further out.
        cancelCall(kPowerDownCall);
    } else {
        // The base must be saved before it is overwritten. Power 3 becomes 6, while 6 would become
        // 12 and is capped at maxweaponPower, 9 by default.
        initialWeaponPower = weaponPower;
        weaponPower = std::min(2 * weaponPower, maxweaponPower);
        doubleBulletsRunning_ = true;
    }
    // Every activation gets the full duration from now; remaining time from an earlier one is not
    // added.
    callAfter(level->timeForDoubleBullets, kPowerDownCall, [this] { DoubleTheBulletsPowerDown(); });
}

void PlayerShooting::DoubleTheBulletsPowerDown() {
    if (!doubleBulletsRunning_) {
        // Nothing saved to go back to; restoring would set the power to a stale value.
        engine::logWarning("DoubleTheBulletsPowerDown without double bullets running: the power stays.");
        return;
    }
    doubleBulletsRunning_ = false;
    // When the effect is ended early by a direct call, the pending timer must go too, or it would
    // cut short the next doubling.
    cancelCall(kPowerDownCall);
    weaponPower = initialWeaponPower;
    if (LevelManager::instance) {
        LevelManager::instance->UpdateBulletCountUI(weaponPower);
    } else {
        engine::logError("Level manager is missing: the bullet-power pips are not refreshed.");
    }
}

// While doubled, both fields change together: a base of 4 fires at 8 now and returns to 4 at the
// end. The running timer is left as it is.
void PlayerShooting::SetBasePower(int power) {
    if (!doubleBulletsRunning_) {
        weaponPower = power;
        return;
    }
    initialWeaponPower = power;
    weaponPower = std::min(2 * power, maxweaponPower);
}

// With 3 doubled to 6 this returns 3. Outside the effect initialWeaponPower may be stale, so
// weaponPower is used.
int PlayerShooting::WeaponPowerToHandOver() const { return doubleBulletsRunning_ ? initialWeaponPower : weaponPower; }

void PlayerShooting::ReportMissingOnce(unsigned what, const char* text) {
    // Each gap owns one bit, so a fault met on every volley is logged once per component rather
    // than several times a second.
    if (reportedMissing_ & what) return;
    reportedMissing_ |= what;
    engine::logError(text);
}

}  // namespace nebula
