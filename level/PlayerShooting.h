#pragma once
// The drone's automatic fire: the firing clock and the volley of each weapon power.
#include "level/Guns.h"
#include "platform/audio/AudioSource.h"  // complete: copying a Ref needs the type
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace nebula {

class PlayerShooting : public engine::Component {
public:
    float fireRate = 2;
    engine::Template projectileObject;
    float nextFire = 0;
    engine::Ref<engine::AudioSource> thisAudioSource;
    std::shared_ptr<const engine::AudioClip> firing;
    int weaponPower = 1;
    Guns guns;
    bool shootingIsActive = true;
    int maxweaponPower = 9;
    static engine::Ref<PlayerShooting> instance;
    int initialWeaponPower = 0;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    void MakeAShot();
    void CreateLazerShot(const engine::Template& lazer, engine::Vec3 pos, engine::Vec3 rot);
    void DoubleTheBulletsPowerUp();
    void DoubleTheBulletsPowerDown();

    // The power a dying drone leaves to the level flow: during double bullets, the power
    // from before the effect, which its end would have restored.
    int WeaponPowerToHandOver() const;
    // Sets the power the drone has without double bullets; while they run it is doubled at
    // once and is what their end returns to.
    void SetBasePower(int power);
    bool DoubleBulletsRunning() const { return doubleBulletsRunning_; }

protected:
    // Starts one muzzle flash; virtual so tests can see the order of bullets and flashes.
    virtual void PlayFlash(engine::ParticleSystem& flash);

private:
    void SpawnVolley(int power);
    void ReportMissingOnce(unsigned what, const char* text);

    bool doubleBulletsRunning_ = false;
    unsigned reportedMissing_ = 0;  // scene-data gaps already logged, one bit each
};

}  // namespace nebula
