/*
 * Drives the player's guns against a small scene and reads back what each volley did. A probe in
 * the bullet template and an overridden flash hook write to one shared journal, so a test can
 * compare bullets and flashes in the exact order they happened. The volley tests call MakeAShot
 * directly on guns whose clock is held. The clock tests switch the guns on and let frames run,
 * then read the volley times from the journal. The double-bullet tests follow the weapon power
 * from before the effect to after its end, with the level flow supplying the duration.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "level/LevelManager.h"
#include "level/PlayerShooting.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/level/QuietLevel.h"

using leveltest::QuietLevel;
using nebula::PlayerShooting;

namespace {

// What one volley did, in order: a bullet (where, turned how far) or a muzzle flash.
struct Shot {
    std::string what;  // "bullet" or "flash:<gun>"
    engine::Vec3 pos;
    float angle = 0;
    double at = 0;  // scene time of a bullet
};
using Journal = std::vector<Shot>;

// Sits in the bullet template, so each spawned copy reports itself. The journal pointer is set
// while the template is filled in, before the hook runs; a probe without one stays quiet.
class BulletProbe : public engine::Component {
public:
    Journal* journal = nullptr;
    // Hooks run after the template has been placed, so this is where the bullet appeared.
    void onCreate() override {
        if (journal) journal->push_back({"bullet", transform().position(), transform().rotation(), time().time});
    }
};

// The real guns, noting each flash in the same journal as the bullets.
class ProbeShooting : public PlayerShooting {
public:
    Journal* journal = nullptr;

protected:
    // Notes the flash first and then runs the real one, so the particle system still starts and a
    // test can check it. Position and angle stay zero, which is what the expected flash entries
    // hold too.
    void PlayFlash(engine::ParticleSystem& fx) override {
        if (journal) journal->push_back({"flash:" + fx.object().name, {}, 0, 0});
        PlayerShooting::PlayFlash(fx);
    }
};

constexpr engine::Vec3 kDrone{2, -3, 0.25f};
constexpr engine::Vec3 kCentralGun{2, -2.2f, 0.35f};  // drone + local (0, 0.8, 0.1)
// The drone is neither turned nor scaled, so a mount's local offset simply adds up: (2, -3) plus
// (0.4, 0.2) gives (2.4, -2.8), at the drone's own depth of 0.25.
constexpr engine::Vec3 kRightGun{2.4f, -2.8f, 0.25f};
constexpr engine::Vec3 kLeftGun{1.6f, -2.8f, 0.25f};

// A drone with five mount points (each with its flash), an audio source and the probe guns,
// next to a quiet level flow with eleven bullet-power pips. The clock is held
// (shootingIsActive false) unless a test lets it run.
struct Rig {
    engine::Runtime rt{11};
    Journal journal;
    // The tests read isPlaying straight after MakeAShot, with no frame in between, so the clip
    // only has to be there and not be empty.
    engine::AudioClipPtr clip = engine::AudioClip::fromPcm("shot", std::vector<float>(4000, 0.1f), 8000);
    QuietLevel* level = nullptr;
    ProbeShooting* shooting = nullptr;
    engine::AudioSource* audio = nullptr;
    std::vector<engine::Image*> pips;

    // Without a level, the level pointer stays null and the pip list empty; such a rig shows how
    // the guns cope when no level flow exists.
    explicit Rig(bool withLevel = true) {
        if (withLevel) {
            auto& root = rt.createObject("Level");
            level = &root.addComponent<QuietLevel>();
            // The double-bullet tests are timed around these three seconds: still doubled after
            // 2.9, over after 3.1.
            level->timeForDoubleBullets = 3;
            auto& row = rt.createObject("Pips");
            for (int i = 0; i < 11; ++i) {
                auto& pip = rt.createObject("Pip" + std::to_string(i), &row);
                pips.push_back(&pip.addComponent<engine::Image>());
            }
            level->bulletCount = &row;
        }
        // The lambda keeps a pointer to this rig, and every bullet writes to its journal. A rig
        // must therefore stay where it was constructed and outlive any bullet that may still
        // spawn.
        const engine::Template bullet = engine::makeTemplate(
            "Bullet", [this](engine::SceneObject& o) { o.addComponent<BulletProbe>().journal = &journal; });

        // Hooks wait until endBuild. The guns, template, clip and held clock are therefore all in
        // place before the shooting component first runs, whatever order they are assigned in
        // here.
        rt.beginBuild();
        auto& drone = rt.createObject("Drone");
        drone.transform().setPosition(kDrone);
        // Makes a child of the drone that carries its own particle system. The system doesn't play
        // by itself, so one that is emitting was started by a volley.
        auto mount = [&](const char* name, engine::Vec3 local) {
            auto& m = rt.createObject(name, &drone);
            m.transform().setLocalPosition(local);
            m.addComponent<engine::ParticleSystem>().playOnAwake = false;
            return engine::Ref<engine::SceneObject>(&m);
        };
        audio = &drone.addComponent<engine::AudioSource>();
        // With automatic playback off, a playing source proves that a volley made the sound.
        audio->playOnAwake = false;
        shooting = &drone.addComponent<ProbeShooting>();
        shooting->journal = &journal;
        shooting->projectileObject = bullet;
        shooting->firing = clip;
        shooting->guns.rightGun = mount("right", {0.4f, 0.2f, 0});
        shooting->guns.leftGun = mount("left", {-0.4f, 0.2f, 0});
        shooting->guns.rightDownGun = mount("lowerRight", {0.3f, -0.3f, 0});
        shooting->guns.leftDownGun = mount("lowerLeft", {-0.3f, -0.3f, 0});
        shooting->guns.centralGun = mount("central", {0, 0.8f, 0.1f});
        // Must be off before the first step below, or that frame would already fire a volley.
        shooting->shootingIsActive = false;
        rt.endBuild();
        rt.step();  // onStart: the flashes are looked up and the pips shown
        // Each test starts from an empty journal, so step 0 is the first thing its own volley
        // does.
        journal.clear();
    }

    int bullets() const {
        int n = 0;
        for (const Shot& s : journal) n += s.what == "bullet";
        return n;
    }
    // Gives one time per volley. Bullets of the same volley read the same scene time, so
    // neighbours with equal times collapse: 0.5, 0.5, 1.0 becomes 0.5, 1.0. Exact comparison works
    // because the values come from the same frame's clock, and the journal is already in time
    // order.
    std::vector<double> volleyTimes() const {
        std::vector<double> out;
        for (const Shot& s : journal)
            if (s.what == "bullet" && (out.empty() || out.back() != s.at)) out.push_back(s.at);
        return out;
    }
    // A pip counts as lit when its red channel is above 0.9. A rig without a level has no pips and
    // gives 0.
    int litPips() const {
        int n = 0;
        for (const engine::Image* p : pips) n += p->color.r > 0.9f;
        return n;
    }
};

Shot gun(engine::Vec3 at) { return {"bullet", at, 0, 0}; }
// A bullet from the drone's centre keeps the drone's depth of 0.25, unlike the fan bullets below,
// which are expected at depth 0.
Shot drone() { return {"bullet", kDrone, 0, 0}; }
// Offsets are taken from the drone in x and y only. For example, fan(0.1, -0.1, 2) expects a
// bullet at (2.1, -3.1, 0) turned by 2 degrees.
Shot fan(float dx, float dy, float angle) { return {"bullet", {kDrone.x + dx, kDrone.y + dy, 0}, angle, 0}; }
Shot flash(const char* gun) { return {std::string("flash:") + gun, {}, 0, 0}; }

// The steps must match in number and in order. The rate is the one left on the guns after the
// volley: it starts at 2, and only powers 8 and 9 raise it.
struct VolleyCase {
    int power;
    std::vector<Shot> steps;
    float fireRateAfter;
};

std::string describe(const Shot& s) {
    return s.what + " (" + std::to_string(s.pos.x) + ", " + std::to_string(s.pos.y) + ", " + std::to_string(s.pos.z) +
           ") " + std::to_string(s.angle);
}

TEST(PlayerShootingVolley, EachPowerSpawnsItsPatternAndFlashes) {
    // Order counts as much as content: at power 2 the right gun's bullet is followed by the left
    // flash, while at power 3 all bullets come before the flashes. As a size check, power 9 has
    // six bullets per side and four flashes, 16 steps in all.
    const std::vector<VolleyCase> cases = {
        {1, {gun(kCentralGun), flash("central")}, 2},
        {2, {gun(kRightGun), flash("left"), gun(kLeftGun), flash("right")}, 2},
        {3, {gun(kCentralGun), gun(kRightGun), gun(kLeftGun), flash("left"), flash("right")}, 2},
        {4,
         {drone(), fan(0.1f, -0.1f, 2), fan(0.3f, -0.2f, 4), fan(-0.1f, -0.1f, 2), fan(-0.3f, -0.2f, 4), flash("left"),
          flash("right")},
         2},
        {5,
         {fan(0.1f, -0.1f, 2), fan(0.3f, -0.2f, 4), fan(0.5f, -0.3f, 6), fan(-0.1f, -0.1f, 2), fan(-0.3f, -0.2f, 4),
          fan(-0.5f, -0.3f, 6), flash("left"), flash("right")},
         2},
        {6,
         {fan(0.1f, -0.1f, -2), fan(0.3f, -0.2f, -4), fan(0.5f, -0.3f, -6), fan(0.7f, -0.4f, -8), fan(0.9f, -0.5f, -10),
          fan(-0.1f, -0.1f, 2), fan(-0.3f, -0.2f, 4), fan(-0.5f, -0.3f, 6), fan(-0.7f, -0.4f, 8), flash("left"),
          flash("right")},
         2},
        {7,
         {drone(), fan(0.1f, -0.1f, -2), fan(0.3f, -0.2f, -4), fan(0.5f, -0.3f, -6), fan(0.7f, -0.4f, -8),
          fan(-0.1f, -0.1f, 2), fan(-0.3f, -0.2f, 4), fan(-0.5f, -0.3f, 6), fan(-0.7f, -0.4f, 8), flash("left"),
          flash("right")},
         2},
        {8,
         {fan(0.1f, -0.1f, -2), fan(0.3f, -0.2f, -4), fan(0.5f, -0.3f, -6), fan(0.7f, -0.4f, -8), fan(0.9f, -0.5f, -10),
          fan(-0.1f, -0.1f, 2), fan(-0.3f, -0.2f, 4), fan(-0.5f, -0.3f, 6), fan(-0.7f, -0.4f, 8), fan(-0.9f, -0.5f, 10),
          flash("left"), flash("right")},
         4},
        {9,
         {fan(0.1f, -0.1f, -2), fan(0.3f, -0.2f, -4), fan(0.5f, -0.3f, -6), fan(0.7f, -0.4f, -8), fan(0.9f, -0.5f, -10),
          fan(1.1f, -0.6f, -12), fan(-0.1f, -0.1f, 2), fan(-0.3f, -0.2f, 4), fan(-0.5f, -0.3f, 6), fan(-0.7f, -0.4f, 8),
          fan(-0.9f, -0.5f, 10), fan(-1.1f, -0.6f, 12), flash("left"), flash("right"), flash("lowerLeft"),
          flash("lowerRight")},
         5},
        // Outside 1 to 9: no bullet and no flash, but the volley still sounds.
        {0, {}, 2},
        {10, {}, 2},
        {-1, {}, 2},
    };
    for (const VolleyCase& c : cases) {
        SCOPED_TRACE("power " + std::to_string(c.power));
        // A fresh rig per case is needed because a raised fire rate stays on the guns; reusing one
        // would carry the 5 of power 9 into the cases after it.
        Rig rig;
        rig.shooting->weaponPower = c.power;
        rig.shooting->MakeAShot();

        // A wrong count ends the test here, since the loop below indexes both lists with the same
        // i and would run past the shorter one.
        ASSERT_EQ(rig.journal.size(), c.steps.size());
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i) + ": expected " + describe(c.steps[i]) + ", got " +
                         describe(rig.journal[i]));
            const Shot& got = rig.journal[i];
            const Shot& want = c.steps[i];
            EXPECT_EQ(got.what, want.what);
            EXPECT_NEAR(got.pos.x, want.pos.x, 1e-5f);
            EXPECT_NEAR(got.pos.y, want.pos.y, 1e-5f);
            EXPECT_NEAR(got.pos.z, want.pos.z, 1e-5f);
            // Angles are compared as signed values, so a bullet turned by -2 must report -2 and
            // not 358.
            EXPECT_NEAR(got.angle, want.angle, 1e-5f);
        }
        EXPECT_FLOAT_EQ(rig.shooting->fireRate, c.fireRateAfter);
        EXPECT_TRUE(rig.audio->isPlaying());
    }
}

// The table above only proves that the flash hook was called; this looks at the particle systems
// themselves. Power 9 uses the four side guns and leaves the central one dark.
TEST(PlayerShootingVolley, FlashesReallyStart) {
    Rig rig;
    rig.shooting->weaponPower = 9;
    rig.shooting->MakeAShot();
    for (const auto& fx : {rig.shooting->guns.leftGunVFX, rig.shooting->guns.rightGunVFX,
                           rig.shooting->guns.leftDownGunVFX, rig.shooting->guns.rightDownGunVFX}) {
        // The references are filled in by the guns' start, which the rig's first step has already
        // run. An empty one stops the test before it is followed.
        ASSERT_TRUE(fx);
        EXPECT_TRUE(fx->isEmitting()) << fx->object().name;
    }
    EXPECT_FALSE(rig.shooting->guns.centralGunVFX->isEmitting());
}

// Sound depends on a level flow that exists and is not paused; the bullets depend on neither. The
// power is left at its starting value of 1, hence a single bullet each time.
TEST(PlayerShootingVolley, SilentWhilePausedOrWithoutLevelFlowButStillFires) {
    {
        Rig rig;
        rig.level->isPaused = true;
        rig.shooting->MakeAShot();
        EXPECT_EQ(rig.bullets(), 1);
        EXPECT_FALSE(rig.audio->isPlaying());
    }
    {
        Rig rig(/*withLevel=*/false);
        rig.shooting->MakeAShot();
        EXPECT_EQ(rig.bullets(), 1);
        EXPECT_FALSE(rig.audio->isPlaying());
    }
}

TEST(PlayerShootingVolley, MissingBulletTemplateIsLoggedOnceAndFlashesGoOn) {
    Rig rig;
    // Cleared after the rig has started, so the guns meet the missing template only when they
    // fire.
    rig.shooting->projectileObject = nullptr;
    engine::LogCapture log;
    rig.shooting->MakeAShot();
    rig.shooting->MakeAShot();
    EXPECT_EQ(log.count("PlayerShooting projectileObject is not assigned."), 1);
    EXPECT_EQ(rig.journal.size(), 2u);  // the central flash of both volleys
}

TEST(PlayerShootingClock, FirstVolleyOnTheFirstFrameAfterEnabling) {
    Rig rig;
    rig.shooting->setEnabled(false);
    rig.shooting->shootingIsActive = true;
    // Time passes while the guns are disabled, yet enabling them gives a single volley. Missed
    // volleys are not made up for.
    rig.rt.runFrames(30);
    EXPECT_EQ(rig.bullets(), 0);
    rig.shooting->setEnabled(true);
    rig.rt.step();
    EXPECT_EQ(rig.bullets(), 1);
    EXPECT_NEAR(rig.shooting->nextFire, rig.rt.time().time + 0.5, 1e-4);  // the template's 2 volleys a second
}

// Volleys come one period apart, give or take the frame that first passes the due time.
TEST(PlayerShootingClock, PeriodFollowsTheRateAndRaisedRatesStay) {
    struct Case {
        int power;      // of the first volley
        double period;  // of the volleys after it, at power 1
    };
    constexpr double kFrame = 1.0 / 60.0;
    // The period is one second divided by the rate the first volley left behind: 2 gives 0.5, 4
    // gives 0.25 and 5 gives 0.2. Power 7 is the highest that leaves the rate alone.
    for (const Case c : {Case{1, 0.5}, Case{7, 0.5}, Case{8, 0.25}, Case{9, 0.2}}) {
        SCOPED_TRACE("power " + std::to_string(c.power));
        Rig rig;
        rig.shooting->shootingIsActive = true;
        rig.shooting->weaponPower = c.power;
        rig.rt.step();
        rig.shooting->weaponPower = 1;  // the rate a volley raised stays after the power falls
        // Drops the first volley, so that only gaps between volleys at power 1 are measured.
        rig.journal.clear();
        rig.rt.runSeconds(3);
        const std::vector<double> times = rig.volleyTimes();
        // Even if each volley came a full frame late, 0.517 seconds apart, three seconds would
        // hold five of the slowest ones.
        ASSERT_GE(times.size(), 5u);
        for (std::size_t i = 1; i < times.size(); ++i) {
            // A volley may be late by up to a frame but never early; the tiny margin only absorbs
            // rounding.
            EXPECT_GE(times[i] - times[i - 1], c.period - 1e-6);
            EXPECT_LE(times[i] - times[i - 1], c.period + kFrame + 1e-6);
        }
    }
}

TEST(PlayerShootingClock, NoVolleysWhileInactiveOrTimeStands) {
    Rig rig;
    rig.rt.runFrames(60);
    EXPECT_EQ(rig.bullets(), 0);

    rig.shooting->shootingIsActive = true;
    // This one volley proves the guns can fire, so the silence that follows comes from the stopped
    // clock: scene time never reaches the next due time.
    rig.rt.step();
    ASSERT_EQ(rig.bullets(), 1);
    rig.rt.setTimeScale(0);
    rig.rt.runFrames(120);
    EXPECT_EQ(rig.bullets(), 1);
}

TEST(PlayerShootingStart, ShowsTheCurrentPowerOnThePips) {
    Rig rig;
    EXPECT_EQ(rig.litPips(), 1);  // power 1 at the start
    EXPECT_TRUE(rig.shooting->guns.centralGunVFX);
}

// --- double bullets ---

TEST(PlayerShootingDoubleBullets, DoublesUpToTheMaximumAndRestoresAfterItsTime) {
    struct Case {
        int before, doubled, pipsAfterEnd;
    };
    // The doubled power is capped at 9, so 5 gives 9 and not 10, and 9 stays as it is. The pip
    // count isn't the power itself: 4 lights five pips, 5 lights six and 9 lights all eleven.
    for (const Case c : {Case{1, 2, 1}, Case{4, 8, 5}, Case{5, 9, 6}, Case{9, 9, 11}}) {
        SCOPED_TRACE("power " + std::to_string(c.before));
        Rig rig;
        rig.shooting->weaponPower = c.before;
        engine::LogCapture log;
        rig.shooting->DoubleTheBulletsPowerUp();
        EXPECT_TRUE(log.contains("Double Power up setting in"));
        EXPECT_EQ(rig.shooting->weaponPower, c.doubled);
        EXPECT_EQ(rig.shooting->initialWeaponPower, c.before);
        EXPECT_EQ(rig.litPips(), 1);  // the callers refresh the pips, not the power-up

        rig.rt.runSeconds(2.9);
        EXPECT_EQ(rig.shooting->weaponPower, c.doubled);
        rig.rt.runSeconds(0.2);
        EXPECT_EQ(rig.shooting->weaponPower, c.before);
        // The end of the effect refreshes the pips by itself, unlike its start.
        EXPECT_EQ(rig.litPips(), c.pipsAfterEnd);
        EXPECT_FALSE(rig.shooting->DoubleBulletsRunning());
    }
}

TEST(PlayerShootingDoubleBullets, SecondActivationExtendsAndKeepsThePowerFromBefore) {
    Rig rig;
    rig.shooting->weaponPower = 2;
    rig.shooting->DoubleTheBulletsPowerUp();  // ends at 3 s
    rig.rt.runSeconds(2);
    rig.shooting->DoubleTheBulletsPowerUp();  // now ends at 5 s
    // The second activation only moves the end. Doubling again would give 8, and storing the
    // current power again would make 4 the value to return to.
    EXPECT_EQ(rig.shooting->weaponPower, 4);
    EXPECT_EQ(rig.shooting->initialWeaponPower, 2);

    rig.rt.runSeconds(2);  // past the first end
    EXPECT_EQ(rig.shooting->weaponPower, 4);
    rig.rt.runSeconds(1.1);
    EXPECT_EQ(rig.shooting->weaponPower, 2);
    // Waits well beyond both ends to show that no leftover timer changes the power again.
    rig.rt.runSeconds(5);
    EXPECT_EQ(rig.shooting->weaponPower, 2);
}

TEST(PlayerShootingDoubleBullets, AddBulletDuringTheEffectIsUndoneByItsEnd) {
    Rig rig;
    rig.shooting->weaponPower = 3;
    rig.shooting->DoubleTheBulletsPowerUp();
    rig.shooting->weaponPower += 1;  // the add-bullet pickup
    EXPECT_EQ(rig.shooting->weaponPower, 7);
    // While the effect runs, the power handed over is the one from before it, 3, not the current
    // 7. Afterwards the two are the same.
    EXPECT_EQ(rig.shooting->WeaponPowerToHandOver(), 3);
    rig.rt.runSeconds(3.1);
    EXPECT_EQ(rig.shooting->weaponPower, 3);
    EXPECT_EQ(rig.shooting->WeaponPowerToHandOver(), 3);
}

TEST(PlayerShootingDoubleBullets, EndWithoutAnEffectKeepsThePower) {
    Rig rig;
    rig.shooting->weaponPower = 6;
    engine::LogCapture log;
    // With no effect running there is no stored power to return to, so the call leaves 6 alone and
    // logs one warning.
    rig.shooting->DoubleTheBulletsPowerDown();
    EXPECT_EQ(rig.shooting->weaponPower, 6);
    EXPECT_EQ(log.lines(engine::LogLevel::Warning).size(), 1u);
}

TEST(PlayerShootingDoubleBullets, WithoutLevelFlowNothingChanges) {
    Rig rig(/*withLevel=*/false);
    rig.shooting->weaponPower = 3;
    engine::LogCapture log;
    // The duration comes from the level flow. Without one the power-up logs an error and doesn't
    // double, as no end could be timed.
    rig.shooting->DoubleTheBulletsPowerUp();
    EXPECT_EQ(rig.shooting->weaponPower, 3);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(PlayerShootingInstance, FirstLiveDroneIsRegistered) {
    Rig rig(false);
    EXPECT_TRUE(PlayerShooting::instance == rig.shooting);
    EXPECT_TRUE(rig.shooting->thisAudioSource == rig.audio);
}

}  // namespace
