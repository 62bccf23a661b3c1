#pragma once
// The pickup a destroyed enemy may leave: its kind is drawn by weight, granted on contact.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Texture.h"

namespace nebula {

class Bonus : public engine::Component {
public:
    int powerupNo = 0;
    std::vector<engine::SpritePtr> powerupImage;

    // Draw weights of kinds 0 to 7 (kind 7, helper drones, is our addition); out of a total
    // of 10, so a weight is a pickup's chance in tenths.
    static const std::vector<int>& Weights();

    void onCreate() override;
    void onTriggerEnter(engine::Collider2D& other) override;
};

}  // namespace nebula
