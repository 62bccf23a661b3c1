#pragma once
// The contact rules of every bullet and bomb, the player's and the enemies'.
#include "platform/engine/Component.h"

namespace nebula {

class Projectile : public engine::Component {
public:
    int damage = 0;
    bool enemyBullet = false;
    bool Patty = false;
    bool Mayyo = false;
    bool Burger = false;
    bool destroyedByCollision = false;
    float PattyGranaderadius = 0;
    engine::Vec2 force{0, 10};

    void onTriggerEnter(engine::Collider2D& other) override;
    void Destruction();

private:
    void Blast(float radius);
};

}  // namespace nebula
