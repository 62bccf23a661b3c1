#pragma once
// The hangar's unlock confirmation shows what it sells: the drone tapped last, its name and
// its price, read from the hangar while the confirmation is open.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Texture.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace nebula {

class DronesData;

class UnlockDroneOffer : public engine::Component {
public:
    engine::Ref<engine::Image> picture;
    engine::Ref<engine::Text> droneName;
    engine::Ref<engine::Text> priceText;
    engine::Ref<engine::Image> priceIcon;
    std::vector<engine::SpritePtr> pictures;  // by drone number
    std::vector<std::string> names;           // by drone number
    engine::SpritePtr coinSprite;
    engine::SpritePtr gemSprite;

    void onEnable() override;
    void onFrame() override;

private:
    void Show(const DronesData& d);
};

}  // namespace nebula
