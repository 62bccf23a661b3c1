#pragma once
// Shows a character picture drawn at random each time its panel is shown.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/render/Texture.h"

namespace engine {
class Image;
}

namespace nebula {

class RandomCharachterImage : public engine::Component {
public:
    engine::Ref<engine::Image> thisImage;
    std::vector<engine::SpritePtr> characterImages;

    void onEnable() override;
};

}  // namespace nebula
