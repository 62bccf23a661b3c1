#include "level/HelperGun.h"

#include "platform/engine/Runtime.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace nebula {

void HelperGun::onFrame() {
    if (!bullet || fireRate <= 0) return;
    cooldown_ -= time().deltaTime;
    if (cooldown_ > 0) return;
    cooldown_ += 1 / fireRate;
    if (cooldown_ < 0) cooldown_ = 0;  // a long frame does not fire a burst
    runtime().instantiate(bullet, transform().position() + engine::Vec3{0, 0.3f, 0}, 0);
}

}  // namespace nebula
