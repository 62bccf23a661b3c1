#pragma once
// Straight flight along the object's own up axis; as the background mover it also picks
// the level's background picture.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Texture.h"

namespace nebula {

class DirectMoving : public engine::Component {
public:
    float speed = 0;
    bool isImage = false;
    engine::Ref<engine::SceneObject> topImage;
    engine::Ref<engine::SceneObject> bottomImage;
    std::vector<engine::SpritePtr> bgSprites;
    static engine::Ref<DirectMoving> instance;

    void onCreate() override;
    void onFrame() override;

    void SetBackground();
    void UpdateBackground(int index);
};

}  // namespace nebula
