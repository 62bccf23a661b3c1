#pragma once
// The drone's gun mount points and their muzzle flashes.
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/ParticleSystem.h"  // complete: copying a Ref needs the type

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
