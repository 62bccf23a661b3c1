#pragma once
// Shows a bomb's blast where it first touches an enemy: an effect scaled to its radius.
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace nebula {

class BombBlast : public engine::Component {
public:
    engine::Template blastEffect;
    float radius = 1;  // world units; the effect's picture is about one unit across at scale 1

    void onTriggerEnter(engine::Collider2D& other) override;

private:
    bool shown_ = false;
};

}  // namespace nebula
