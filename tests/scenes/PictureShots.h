#pragma once
// What the picture tests share: the texts a scene draws, and its picture saved when
// NEBULA_SCENE_SHOTS names a folder (to be looked at; nothing compares the pixels).
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <variant>

#include "platform/backend/headless/OffscreenRenderer.h"
#include "platform/engine/Runtime.h"
#include "platform/render/SceneRenderer.h"
#include "platform/render/Texture.h"

namespace scenetest {

inline std::set<std::string> textsOnScreen(engine::Runtime& rt, engine::SceneRenderer& renderer) {
    std::set<std::string> out;
    for (const auto& command : renderer.build(rt).commands)
        if (const auto* t = std::get_if<engine::DrawText>(&command)) out.insert(t->text);
    return out;
}

inline void saveShot(engine::Runtime& rt, engine::SceneRenderer& renderer, const std::string& name) {
    const char* folder = std::getenv("NEBULA_SCENE_SHOTS");
    if (!folder) return;
    std::string error;
    auto offscreen = engine::OffscreenRenderer::create(540, 960, {}, &error);
    ASSERT_TRUE(offscreen) << error;
    offscreen->draw(renderer.build(rt), rt.service<engine::TextureStore>());
    EXPECT_TRUE(offscreen->savePng(std::string(folder) + "/" + name + ".png"));
}

}  // namespace scenetest
