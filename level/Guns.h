#pragma once
// The drone's gun mount points and their muzzle flashes.
#include "platform/engine/Ref.h"

namespace engine {
class SceneObject;
class ParticleSystem;
}  // namespace engine

namespace nebula {

struct Guns {
    engine::Ref<engine::SceneObject> rightGun;
    engine::Ref<engine::SceneObject> leftGun;
    engine::Ref<engine::SceneObject> rightDownGun;
    engine::Ref<engine::SceneObject> leftDownGun;
    engine::Ref<engine::SceneObject> centralGun;
    engine::Ref<engine::ParticleSystem> leftGunVFX;
    engine::Ref<engine::ParticleSystem> rightGunVFX;
    engine::Ref<engine::ParticleSystem> rightDownGunVFX;
    engine::Ref<engine::ParticleSystem> leftDownGunVFX;
    engine::Ref<engine::ParticleSystem> centralGunVFX;
};

}  // namespace nebula
