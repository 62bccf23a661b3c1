#pragma once
// The drone's automatic fire: the firing clock and the volley of each weapon power.
#include "level/Guns.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace engine {
class AudioSource;
class AudioClip;
}  // namespace engine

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
};

}  // namespace nebula
